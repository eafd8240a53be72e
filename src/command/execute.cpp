// Running one key: the bound command, or the insertion of a typed character.
#include <climits>

#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/paste.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "edit/cmode.hpp"
#include "edit/motion.hpp"

namespace {

bool is_printable(int c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFE); }

bool has_mode(const Buffer *b, int mode) { return (b->modes & mode) != 0; }

// A space typed past the fill column in WRAP mode wraps the word first.
bool wants_wrap(int c, int n)
{
    const Buffer *b = current_window->buffer;
    return c == ' ' && has_mode(b, MODE_WRAP) && fill_column > 0 && n >= 0 &&
           current_column(FALSE) > fill_column && !has_mode(b, MODE_VIEW);
}

// In OVER mode a typed character replaces the byte at point, except that a
// tab is only replaced at the last column of its tab stop.
bool replaces_point()
{
    const Window *w = current_window;
    if (w->dot_offset >= w->dot_line->used) return false;
    char at = line_byte(w->dot_line, w->dot_offset);
    return at != '\t' || w->dot_offset % 8 == 7;
}

int insert_typed(int c, int n)
{
    if (has_mode(current_buffer, MODE_CMODE)) {
        if (c == '}') return insert_closing_brace(n, c);
        if (c == '#') return insert_pound();
    }
    return insert_chars(n, c);
}

// Counts a typed character towards the automatic save of an ASAVE buffer.
void count_for_autosave()
{
    if (autosave_count != INT_MIN) --autosave_count;  // $acount may hold any number
    if (autosave_count != 0) return;
    update(TRUE);
    save_file(FALSE, 0);
    autosave_count = autosave_interval;
}

int self_insert(int c, int n)
{
    this_flags = 0;
    Buffer *b = current_buffer;
    if (in_view_mode()) {
        last_flags = 0;
        return refuse_in_view_mode();
    }
    // The replaced byte goes only once the insertion has succeeded, so a
    // refused insertion leaves the text as it was. The byte is then the one
    // just after the inserted text.
    bool replace = has_mode(b, MODE_OVER) && replaces_point();
    if (n == 1) undo_typing(c);
    int status = insert_typed(c, n);
    if (replace && status == TRUE) delete_chars(1, FALSE);
    if (has_mode(b, MODE_CMODE) && (c == '}' || c == ')' || c == ']')) flash_matching_fence(c);
    if (has_mode(b, MODE_ASAVE)) count_for_autosave();
    last_flags = this_flags;
    return status;
}

}  // namespace

int execute_key(int c, int f, int n)
{
    if (c == PASTE_KEY) return paste_from_terminal();
    if (CommandFunction command = find_binding(c)) {
        this_flags = 0;
        int status = command(f, n);
        last_flags = this_flags;
        return status;
    }
    if (wants_wrap(c, n)) run_hook(HOOK_WRAP);
    if (!is_printable(c)) {
        term.beep();
        message_write("(Key not bound)");
        last_flags = 0;
        return FALSE;
    }
    if (n <= 0) {
        last_flags = 0;
        return n == 0 ? TRUE : FALSE;
    }
    return self_insert(c, n);
}

int run_hook(int key)
{
    return execute_key(key, FALSE, 1);
}

int refuse_restricted()
{
    term.beep();
    message_write("(That command is RESTRICTED)");
    return FALSE;
}
