// The editor variables: views of editor state that macros read and set.
// Each row reads its state as a string and assigns from one; a row without
// an assignment is read-only (assigning does nothing and succeeds).
#include <cstdint>
#include <cstring>

#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "core/version.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "edit/edit_state.hpp"
#include "edit/motion.hpp"
#include "macro/editor_variables.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"

namespace {

using Reader = const char *(*)();
using Assigner = int (*)(const char *value);

// The string a reader returns is not the caller's to free or keep. It may be a literal, the
// editor's own storage, or the static buffer of int_to_value(), which the next numeric read
// overwrites, so it has to be used or copied before another variable is read or set.
struct EditorVariable {
    const char *name;  // without its '$'
    Reader read;       // the value as a string
    Assigner assign;   // null for a read-only variable
};

int number(const char *value) { return velmo::atoi(value); }
// Follows value_to_bool(): a leading "T" or "F" decides, and other text is true when its number is
// not 0.
bool truth(const char *value) { return value_to_bool(value) == TRUE; }

// Moves point to window row `row` (1 for the top line). The distance is held
// to the int range, so a far row moves as far as it can in its direction.
int move_to_window_row(int row)
{
    // The subtraction is done in 64 bits because a row near the lowest int, less the present row,
    // would overflow an int. With point on row 2, asking for row 5 gives 3 and asking for row 1
    // gives -1.
    int64_t lines = int64_t{row} - window_row_of_point();
    if (lines > INT32_MAX) lines = INT32_MAX;
    if (lines < INT32_MIN) lines = INT32_MIN;
    return next_line(TRUE, static_cast<int>(lines));
}

// The byte at point as an unsigned number; a line end reads as 10.
const char *read_curchar()
{
    const Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    // An offset equal to `used` is the end of the line, where the text holds no byte to read. The
    // line end is reported as the number that assign_curchar() turns back into a line break.
    if (offset >= line->used) return int_to_value('\n');
    // Without the cast a byte above 127 would read as negative where char is signed: 0xE9 must
    // give 233, not -23.
    return int_to_value(static_cast<unsigned char>(line->text[offset]));
}

// Replaces the byte at point and leaves point on the new byte.
int assign_curchar(const char *value)
{
    // The value is a byte's number, not the character itself: "65" puts in an A.
    int c = number(value);
    delete_chars(1, FALSE);
    // A line end is made by splitting the line, as lines do not store their newline. Any other
    // number keeps only its low eight bits, so 321 puts in byte 65.
    int status = c == '\n' ? split_line() : insert_chars(1, c & 0xFF);
    // Putting in the byte leaves point after it, hence the step back. The status returned is that
    // of the insertion; the results of the deletion and of this move are not looked at.
    backward_character(FALSE, 1);
    return status;
}

// The first bytes of the kill buffer, at most TEXT_SIZE - 1.
const char *read_kill()
{
    // The string from kill_buffer_text() ends with this function, so its bytes are copied to
    // storage that outlives the call. Each read of the variable overwrites the text of the one
    // before.
    static char text[TEXT_SIZE];
    // The limit leaves room for the NUL written below. The copy has no check of its own and relies
    // on this one.
    std::string head = kill_buffer_text(TEXT_SIZE - 1);
    size_t n = head.size();
    // memcpy also carries over NUL bytes in the killed text, though a reader of the result as a C
    // string stops at the first.
    memcpy(text, head.data(), n);
    text[n] = '\0';
    return text;
}

int assign_buffer_name(const char *value)
{
    // The name is changed in the buffer itself, with the last byte of its array kept for the NUL.
    // No check is made here for another buffer of the same name.
    velmo::strncpy(current_buffer->name, value, BUFFER_NAME_SIZE - 1);
    current_window->flags |= WINDOW_MODE;
    return TRUE;
}

// Restricted mode refuses it, as it refuses change-file-name: a buffer's
// file name would lead a save to any file.
int assign_file_name(const char *value)
{
    // The check comes before the copy, so a refused assignment leaves the old file name in place,
    // and the caller gets the status of the refusal.
    if (restricted) return refuse_restricted();
    velmo::strncpy(current_buffer->file_name, value, FILE_NAME_SIZE - 1);
    current_window->flags |= WINDOW_MODE;
    return TRUE;
}

int assign_tab(const char *value)
{
    int size = number(value);
    // The mask is the tab width less one, which works as a bit mask only for a power of two: 4
    // gives 3 and 8 gives 7. Any other width falls back to 8, so after setting 5 the variable
    // reads 8, and the assignment still succeeds.
    tab_mask = size == 4 || size == 8 ? size - 1 : 7;
    current_window->flags |= WINDOW_HARD;
    return TRUE;
}

int assign_scroll(const char *value)
{
    // Scrolling can only be turned off here. That clears the pointer which the variable's reader
    // tests, and no copy is kept, so a later true value changes nothing, although it returns TRUE
    // as well.
    if (!truth(value)) {
        term.scroll = nullptr;
        display_state.scroll_allowed = FALSE;
    }
    return TRUE;
}

// The number of rows must equal EDITOR_VARIABLE_COUNT: one too many does not compile, and one too
// few leaves a row with a null name that the search would pass to strcmp. "target" works as a
// pair. Reading it saves last_flags, and setting it puts them into this_flags, which
// execute_line() hands to the next command as last_flags. A macro must therefore read it before
// setting it, so that the flags put back are those of the command before the read.
constexpr EditorVariable editor_variables[EDITOR_VARIABLE_COUNT] = {
    {"fillcol", [] { return int_to_value(fill_column); },
     [](const char *v) -> int { fill_column = number(v); return TRUE; }},
    {"pagelen", [] { return int_to_value(term.last_row + 1); },
     [](const char *v) -> int { return change_screen_size(TRUE, number(v)); }},
    {"curcol", [] { return int_to_value(current_column(FALSE)); },
     [](const char *v) -> int { return set_column(number(v)); }},
    {"curline", [] { return int_to_value(current_line_number()); },
     [](const char *v) -> int { return goto_line(TRUE, number(v)); }},
    {"ram", [] { return "0"; }, nullptr},
    {"flicker", [] { return bool_to_value(macro_state.flicker_flag); },
     [](const char *v) -> int { macro_state.flicker_flag = truth(v); return TRUE; }},
    {"curwidth", [] { return int_to_value(term.columns); },
     [](const char *v) -> int { return change_screen_width(TRUE, number(v)); }},
    {"cbufname", [] { return static_cast<const char *>(current_buffer->name); }, assign_buffer_name},
    {"cfname", [] { return static_cast<const char *>(current_buffer->file_name); }, assign_file_name},
    {"sres", [] { return static_cast<const char *>(display_state.screen_resolution); },
     [](const char *v) -> int { return term.set_resolution(v); }},
    {"debug", [] { return bool_to_value(macro_state.macro_debug); },
     [](const char *v) -> int { macro_state.macro_debug = truth(v); return TRUE; }},
    {"status", [] { return bool_to_value(macro_state.command_status); },
     [](const char *v) -> int { macro_state.command_status = truth(v); return TRUE; }},
    {"palette", [] { return static_cast<const char *>(macro_state.palette_string); },
     [](const char *v) -> int { velmo::strncpy(macro_state.palette_string, v, PALETTE_SIZE - 1); set_palette(); return TRUE; }},
    {"asave", [] { return int_to_value(autosave_interval); },
     [](const char *v) -> int { autosave_interval = number(v); return TRUE; }},
    {"acount", [] { return int_to_value(autosave_count); },
     [](const char *v) -> int { autosave_count = number(v); return TRUE; }},
    {"lastkey", [] { return int_to_value(last_key); },
     [](const char *v) -> int { last_key = number(v); return TRUE; }},
    {"curchar", read_curchar, assign_curchar},
    {"discmd", [] { return bool_to_value(display_commands); },
     [](const char *v) -> int { display_commands = truth(v); return TRUE; }},
    {"version", [] { return PROGRAM_VERSION; }, nullptr},
    {"progname", [] { return "VelmoEdit"; }, nullptr},
    {"seed", [] { return int_to_value(macro_state.random_seed); },
     [](const char *v) -> int { macro_state.random_seed = number(v); return TRUE; }},
    {"disinp", [] { return bool_to_value(display_input); },
     [](const char *v) -> int { display_input = truth(v); return TRUE; }},
    {"wline", [] { return int_to_value(current_window->rows); },
     [](const char *v) -> int { return resize_window(TRUE, number(v)); }},
    {"cwline", [] { return int_to_value(window_row_of_point()); },
     [](const char *v) -> int { return move_to_window_row(number(v)); }},
    {"target", [] { macro_state.saved_flags = last_flags; return int_to_value(goal_column); },
     [](const char *v) -> int { goal_column = number(v); this_flags = macro_state.saved_flags; return TRUE; }},
    {"search", [] { return static_cast<const char *>(search_state.search_pattern); },
     [](const char *v) -> int { set_search_pattern(v); return TRUE; }},
    {"replace", [] { return static_cast<const char *>(search_state.replace_pattern); },
     [](const char *v) -> int { velmo::strncpy(search_state.replace_pattern, v, TEXT_SIZE - 1); return TRUE; }},
    {"match", [] { return search_state.match_text != nullptr ? static_cast<const char *>(search_state.match_text) : ""; }, nullptr},
    {"kill", read_kill, nullptr},
    {"cmode", [] { return int_to_value(current_buffer->modes); },
     [](const char *v) -> int { current_buffer->modes = number(v); current_window->flags |= WINDOW_MODE; return TRUE; }},
    {"gmode", [] { return int_to_value(global_modes); },
     [](const char *v) -> int { global_modes = number(v); return TRUE; }},
    {"tpause", [] { return int_to_value(term.pause); },
     [](const char *v) -> int { term.pause = number(v); return TRUE; }},
    {"pending", [] { return bool_to_value(typeahead()); }, nullptr},
    {"lwidth", [] { return int_to_value(current_window->dot_line->used); }, nullptr},
    {"line", [] { return static_cast<const char *>(current_line_text()); },
     [](const char *v) -> int { return replace_current_line(v); }},
    {"gflags", [] { return int_to_value(global_flags); },
     [](const char *v) -> int { global_flags = number(v); return TRUE; }},
    {"rval", [] { return "0"; }, nullptr},
    {"tab", [] { return int_to_value(tab_mask + 1); }, assign_tab},
    {"overlap", [] { return int_to_value(edit_state.page_overlap); },
     [](const char *v) -> int { edit_state.page_overlap = number(v); return TRUE; }},
    {"jump", [] { return int_to_value(display_state.scroll_jump); },
     [](const char *v) -> int { display_state.scroll_jump = number(v); return TRUE; }},
    {"scroll", [] { return bool_to_value(term.scroll != nullptr); }, assign_scroll},
};

}  // namespace

// Names are compared exactly, case included, and without the "$". The row returned is the handle
// for the three functions below, which index the table without a check, so a caller must stop at
// -1.
int find_editor_variable(const char *name)
{
    for (int row = 0; row < EDITOR_VARIABLE_COUNT; ++row)
        if (strcmp(editor_variables[row].name, name) == 0) return row;
    return -1;
}

const char *read_editor_variable(int row) { return editor_variables[row].read(); }

int assign_editor_variable(int row, const char *value)
{
    Assigner assign = editor_variables[row].assign;
    // Rows that run an editor command pass on its status, so an assignment can fail. Rows that
    // only store a value return TRUE whatever the number is.
    return assign != nullptr ? assign(value) : TRUE;
}

// The file-name row is known by its assigner, not by its name or position, so it may be moved or
// renamed freely. Wrapping assign_file_name in a lambda in the table would make this test false
// for it.
bool editor_variable_restricted(int row) { return restricted && editor_variables[row].assign == assign_file_name; }
