// Running a macro buffer: its lines are command lines mixed with directives
// that steer the order in which lines run. The buffer's lines are copied
// before the run, so a macro may edit or delete its own buffer.
#include <cstring>

#include "buffers/window.hpp"
#include "command/interrupt.hpp"
#include "command/keys.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_run.hpp"
#include "macro/macro_state.hpp"
#include "macro/macro_text.hpp"
#include "macro/trace.hpp"
#include "macro/value.hpp"

namespace {

enum Directive : int { IF, ELSE, ENDIF, GOTO, RETURN, ENDM, WHILE, ENDWHILE, BREAK, FORCE, NO_DIRECTIVE };

// Matched in this order, each as a prefix of the bytes after the '!'.
constexpr const char *directive_words[] = {"if",   "else",  "endif",    "goto",  "return",
                                           "endm", "while", "endwhile", "break", "force"};

Directive match_directive(const char *word)
{
    for (int d = IF; d < NO_DIRECTIVE; ++d)
        if (strncmp(word, directive_words[d], strlen(directive_words[d])) == 0) return static_cast<Directive>(d);
    return NO_DIRECTIVE;
}

// One run of one buffer.
struct Run {
    Buffer *buffer;                   // the buffer being run (may be deleted meanwhile)
    char name[BUFFER_NAME_SIZE];      // its name when the run began
    MacroText text;                   // the copied lines
    int line = 0;                     // index of the current line
};

void append_piece(char *text, const char *piece)
{
    size_t used = strlen(text);
    velmo::strncpy(text + used, piece, TEXT_SIZE - 1 - static_cast<int>(used));
}

// "<<<name:level:line>>>" and a key; FALSE when the user aborts.
int trace_line(const Run &run, const char *line)
{
    char text[TEXT_SIZE] = "<<<";
    append_piece(text, run.name);
    append_piece(text, ":");
    append_piece(text, int_to_value(macro_state.skip_level));
    append_piece(text, ":");
    append_piece(text, line);
    append_piece(text, ">>>");
    int key = show_trace(text);
    if (key == abort_key) {
        message_force("(Macro aborted)");
        return FALSE;
    }
    if (key == meta_key) macro_state.macro_debug = FALSE;
    return TRUE;
}

// Appends `line` as a new last line of the buffer receiving a macro.
int store_line(const char *line)
{
    Buffer *b = macro_state.macro_store_buffer;
    if (b == nullptr || !buffer_in_list(b)) {  // the receiving buffer was deleted: stop storing
        macro_state.storing_macro = FALSE;
        macro_state.macro_store_buffer = nullptr;
        return TRUE;
    }
    int32_t n = static_cast<int32_t>(strlen(line));
    Line *l = allocate_line(n);
    if (l == nullptr) {
        message_write("Out of memory while storing macro");
        return FALSE;
    }
    memcpy(l->text, line, static_cast<size_t>(n));
    undo_forget(b);  // the line is added without the primitives
    forget_line_positions();
    l->next = b->header;
    l->prev = b->header->prev;
    b->header->prev->next = l;
    b->header->prev = l;
    mark_buffer_windows(b, WINDOW_HARD);
    return TRUE;
}

// Puts point of the buffer and its windows at the start of the line that
// failed: the line with the same number now, or the buffer's first line.
void show_failing_line(const Run &run)
{
    Buffer *b = run.buffer;
    if (!buffer_in_list(b)) return;
    Line *target = b->header->next;
    Line *l = b->header->next;
    for (int i = 0; l != b->header; l = l->next, ++i)
        if (i == run.line) {
            target = l;
            break;
        }
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->buffer != b) continue;
        w->dot_line = target;
        w->dot_offset = 0;
        w->flags |= WINDOW_HARD;
    }
    b->dot_line = target;
    b->dot_offset = 0;
}

int jump_to_label(Run &run, const char *operand)
{
    char label[TEXT_SIZE];
    next_token(operand, label, TEXT_SIZE);
    size_t length = strlen(label);
    for (int i = 0; i < run.text.count; ++i) {
        const char *s = run.text.lines[i];
        if (s[0] == '*' && strncmp(s + 1, label, length) == 0) {
            run.line = i + 1;
            return TRUE;
        }
    }
    message_write("%%No such label");
    return FALSE;
}

// The loop partner of the current line, or -1 after the message.
int partner_of(const Run &run)
{
    int partner = run.text.partner[run.line];
    if (partner < 0) message_write("%%Internal While loop error");
    return partner;
}

// Reads a condition from the operand; sets *holds to its truth.
int read_condition(bool *holds)
{
    char value[TEXT_SIZE];
    int status = read_argument(value);
    *holds = value_to_bool(value) == TRUE;
    return status;
}

// Carries out one directive whose operand command_cursor points at. Moves
// run.line to the line that runs next. *done is set by "!return".
int run_directive(Run &run, Directive directive, bool *done)
{
    bool active = macro_state.skip_level == 0;
    bool holds = false;
    int status = TRUE;
    int partner;
    ++run.line;
    switch (directive) {
    case IF:
        if (!active) ++macro_state.skip_level;
        else if ((status = read_condition(&holds)) == TRUE && !holds) macro_state.skip_level = 1;
        return status;
    case ELSE:
        if (macro_state.skip_level <= 1) macro_state.skip_level = 1 - macro_state.skip_level;
        return TRUE;
    case ENDIF:
        if (!active) --macro_state.skip_level;
        return TRUE;
    case GOTO: return active ? jump_to_label(run, macro_state.command_cursor) : TRUE;
    case RETURN:
        *done = active;
        return TRUE;
    case WHILE:
        if (active && (status = read_condition(&holds)) != TRUE) return status;
        if (active && holds) return TRUE;
        --run.line;
        if ((partner = partner_of(run)) < 0) return FALSE;
        run.line = partner + 1;
        return TRUE;
    case ENDWHILE:
        if (!active) {
            --macro_state.skip_level;
            return TRUE;
        }
        --run.line;
        if ((partner = partner_of(run)) < 0) return FALSE;
        run.line = partner;
        return TRUE;
    case BREAK:
        if (!active) return TRUE;
        --run.line;
        if ((partner = partner_of(run)) < 0) return FALSE;
        run.line = partner + 1;
        return TRUE;
    case FORCE:
        if (active) execute_line(macro_state.command_cursor);
        return TRUE;
    default: return TRUE;
    }
}

// The operand of a directive: after the directive word.
const char *operand_of(const char *line)
{
    while (*line != '\0' && *line != ' ' && *line != '\t') ++line;
    return line;
}

// A macro can loop for ever; the abort key typed while it runs stops it, and
// a hang-up or resize is acted on. The terminal is looked at once every few
// hundred lines, so this costs nothing that shows.
bool abort_typed()
{
    static unsigned lines_run = 0;
    if (++lines_run % 256 != 0) return false;
    handle_pending_signals();
    // Keys typed before the abort key do not hide it; they go with it.
    return pending_interruption() == Interruption::abort_key;
}

// Runs the line at run.line, whose text past its blanks is `s`, and moves
// run.line on; sets *done when the line ends the run.
int run_line(Run &run, const char *s, bool *done)
{
    Directive directive = NO_DIRECTIVE;
    if (*s == '!') {
        directive = match_directive(s + 1);
        if (directive == NO_DIRECTIVE) {
            message_write("%%Unknown Directive");
            return FALSE;
        }
        if (directive == ENDM) {
            macro_state.storing_macro = FALSE;
            macro_state.macro_store_buffer = nullptr;
            ++run.line;
            return TRUE;
        }
    }
    if (macro_state.storing_macro) {
        if (store_line(s) != TRUE) return FALSE;
        ++run.line;
        return TRUE;
    }
    if (*s == '*') {
        ++run.line;
        return TRUE;
    }
    if (directive != NO_DIRECTIVE) {
        macro_state.command_cursor = operand_of(s);
        return run_directive(run, directive, done);
    }
    int status = execute_line(s);
    if (status != TRUE) {
        show_failing_line(run);
        return status;
    }
    ++run.line;
    return TRUE;
}

// Set when a run went past MAX_RUN_DEPTH, until the outermost run ends: a
// hook (which drops the result of its run) must not let the runs around it
// go on, or a hook that sets itself off twice would branch without end.
bool unwinding = false;

// Runs the copied lines; the result of the run.
int run_lines(Run &run)
{
    macro_state.skip_level = 0;
    this_flags = last_flags;
    while (run.line < run.text.count) {
        if (unwinding) return FALSE;
        if (abort_typed()) {
            term.beep();
            message_write("(Macro aborted)");
            return ABORT;
        }
        const char *s = skip_blanks(run.text.lines[run.line]);
        if (*s == '\0' || *s == ';') {
            ++run.line;
            continue;
        }
        if (macro_state.macro_debug && trace_line(run, s) == FALSE) return FALSE;
        bool done = false;
        int status = run_line(run, s, &done);
        if (status != TRUE) return status;
        if (done) return TRUE;
    }
    return TRUE;
}

}  // namespace

bool buffer_in_list(const Buffer *buffer)
{
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next)
        if (b == buffer) return true;
    return false;
}

namespace {

// Runs of buffers in progress, one inside the other.
int run_depth = 0;

int run_buffer_once(Buffer *buffer)
{
    Run run;
    run.buffer = buffer;
    velmo::strncpy(run.name, buffer->name, BUFFER_NAME_SIZE - 1);
    if (copy_macro_text(buffer, &run.text) != TRUE) {
        message_write("%%Out of Memory during macro execution");
        return FALSE;
    }
    if (scan_loops(&run.text, run.name) != TRUE) return FALSE;
    const char *saved_cursor = macro_state.command_cursor;
    int status = run_lines(run);
    macro_state.command_cursor = saved_cursor;
    macro_state.skip_level = 0;
    return status;
}

}  // namespace

// A macro that runs itself without end would exhaust the stack; a run nested
// deeper than MAX_RUN_DEPTH fails instead, and so does every run around it.
int run_buffer(Buffer *buffer)
{
    if (unwinding) return FALSE;
    if (run_depth >= MAX_RUN_DEPTH) {
        message_write("%%Macros nested too deeply");
        unwinding = true;
        return FALSE;
    }
    ++run_depth;
    UndoStepScope step;  // whatever the run changes is taken back at once
    int status = run_buffer_once(buffer);
    --run_depth;
    if (unwinding) status = FALSE;
    if (run_depth == 0) unwinding = false;
    return status;
}
