// Running command files, and the commands that store and run macros,
// procedures, buffers and files.
#include <cstdio>
#include <cstring>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "files/file_commands.hpp"
#include "files/file_search.hpp"
#include "files/trusted_file.hpp"
#include "macro/macro_run.hpp"
#include "macro/macro_state.hpp"

namespace {

// Where a window stands in its buffer.
struct WindowPlace {
    Line *top_line;
    Line *dot_line;
    int32_t dot_offset;
    Line *mark_line;
    int32_t mark_offset;
};

WindowPlace place_of(const Window *w)
{
    return {w->top_line, w->dot_line, w->dot_offset, w->mark_line, w->mark_offset};
}

// The file is read while its buffer is current but the current window still
// shows the previous buffer, and reading runs the read hook: a motion there
// (to the file's first line, say) puts the window's point on a line of the
// file's buffer, which the run would then edit as the window's text and
// which is freed after the run. Such a window goes back where it was.
void keep_window_off(Window *w, const Buffer *file_buffer, const WindowPlace &was)
{
    if (w->buffer == file_buffer) return;
    if (!buffer_holds_line(file_buffer, w->top_line) && !buffer_holds_line(file_buffer, w->dot_line) &&
        (w->mark_line == nullptr || !buffer_holds_line(file_buffer, w->mark_line)))
        return;
    w->top_line = was.top_line;
    w->dot_line = was.dot_line;
    w->dot_offset = was.dot_offset;
    w->mark_line = was.mark_line;
    w->mark_offset = was.mark_offset;
    w->flags |= WINDOW_HARD | WINDOW_MOVE;
}

// A failed run takes its buffer along too: it may hold the text of any
// file that was read as commands. A window the run left on it goes to the
// buffer that was current before, or to another one.
void discard_failed_buffer(Buffer *buffer, Buffer *before)
{
    Buffer *other = before != buffer && buffer_in_list(before) ? before : nullptr;
    for (Buffer *b = buffer_list; other == nullptr && b != nullptr; b = b->next)
        if (b != buffer && b != list_buffer && !(b->flags & BUFFER_INVISIBLE)) other = b;
    if (other == nullptr) other = find_buffer("main", TRUE, 0);
    if (other == nullptr || other == buffer) return;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->buffer != buffer) continue;
        leave_window(w);
        attach_window(w, other);
        w->top_line = w->dot_line;
        w->flags |= WINDOW_HARD | WINDOW_MODE;
    }
    if (current_buffer == buffer) current_buffer = current_window->buffer;
    buffer->flags &= ~BUFFER_CHANGED;  // nothing of it is to be kept
    free_buffer(buffer);
}

}  // namespace

// A path longer than a buffer's file name would be read cut short, which
// names another file; such a path is refused.
int run_file(const char *file_name, const FileIdentity *checked)
{
    if (strlen(file_name) > FILE_NAME_SIZE - 1) {
        message_write("(Command file name too long)");
        return FALSE;
    }
    char name[BUFFER_NAME_SIZE];
    make_buffer_name(name, file_name);
    if (make_unique_name(name) != TRUE) return FALSE;
    Buffer *buffer = find_buffer(name, TRUE, 0);
    if (buffer == nullptr) return FALSE;
    buffer->modes = MODE_VIEW;
    Buffer *saved = current_buffer;
    Window *window = current_window;
    Buffer *shown = window->buffer;
    WindowPlace was = place_of(window);
    current_buffer = buffer;
    int status;
    {
        TrustedRead expect(file_name, checked);
        status = read_into_buffer(file_name, FALSE);
    }
    // A read hook that went to another window or buffer leaves that one
    // current, so the current buffer is the one the current window shows.
    bool moved = current_window != window || window->buffer != shown;
    current_buffer = moved ? current_window->buffer : saved;
    if (!moved) keep_window_off(window, buffer, was);
    if (status == TRUE) status = run_buffer(buffer);
    if (!buffer_in_list(buffer)) return status;
    if (status != TRUE)
        discard_failed_buffer(buffer, saved);
    else if (buffer->window_count == 0)
        free_buffer(buffer);
    return status;
}

namespace {

// Runs the buffer named `name` n times, looked up afresh before each run so
// that a macro that deletes its own buffer stops cleanly. `missing` is the
// message for a buffer that does not exist.
int run_named_buffer(const char *name, int n, const char *missing)
{
    if (find_buffer(name, FALSE, 0) == nullptr) {
        message_write(missing);
        return FALSE;
    }
    for (int i = 0; i < n; ++i) {
        Buffer *buffer = find_buffer(name, FALSE, 0);
        if (buffer == nullptr) {
            message_write(missing);
            return FALSE;
        }
        int status = run_buffer(buffer);
        if (status != TRUE) return status;
    }
    return TRUE;
}

// Makes the buffer `name` the (emptied) receiver of the lines that follow.
int start_storing(const char *name)
{
    Buffer *buffer = find_buffer(name, TRUE, BUFFER_INVISIBLE);
    if (buffer == nullptr) {
        message_write("Can not create macro");
        return FALSE;
    }
    clear_buffer(buffer);
    macro_state.storing_macro = TRUE;
    macro_state.macro_store_buffer = buffer;
    return TRUE;
}

void numbered_macro_name(char *name, int number) { snprintf(name, BUFFER_NAME_SIZE, "*Macro %02d*", number); }

// "*" + name + "*", cut to a buffer name.
void procedure_buffer_name(char *out, const char *name)
{
    out[0] = '*';
    velmo::strncpy(out + 1, name, BUFFER_NAME_SIZE - 3);
    size_t used = strlen(out);
    out[used] = '*';
    out[used + 1] = '\0';
}

}  // namespace

int store_macro(int f, int n)
{
    if (!f) {
        message_write("No macro specified");
        return FALSE;
    }
    if (n < 1 || n > MACRO_COUNT) {
        message_write("Macro number out of range");
        return FALSE;
    }
    char name[BUFFER_NAME_SIZE];
    numbered_macro_name(name, n);
    return start_storing(name);
}

int store_procedure(int f, int n)
{
    if (f) return store_macro(f, n);
    char name[BUFFER_NAME_SIZE];
    int status = reply("Procedure name: ", name, BUFFER_NAME_SIZE - 2);
    if (status != TRUE) return status;
    char buffer_name[BUFFER_NAME_SIZE];
    procedure_buffer_name(buffer_name, name);
    return start_storing(buffer_name);
}

int execute_procedure(int f, int n)
{
    char name[BUFFER_NAME_SIZE];
    int status = reply("Execute procedure: ", name, BUFFER_NAME_SIZE);
    if (status != TRUE) return status;
    char buffer_name[BUFFER_NAME_SIZE];
    procedure_buffer_name(buffer_name, name);
    return run_named_buffer(buffer_name, n, "No such procedure");
}

int execute_buffer(int f, int n)
{
    char name[BUFFER_NAME_SIZE];
    int status = reply("Execute buffer: ", name, BUFFER_NAME_SIZE);
    if (status != TRUE) return status;
    return run_named_buffer(name, n, "No such buffer");
}

int execute_file(int f, int n)
{
    if (restricted) return refuse_restricted();
    char file_name[TEXT_SIZE - 1];
    int status = reply("File to execute: ", file_name, TEXT_SIZE - 1);
    if (status != TRUE) return status;
    char why[2 * TEXT_SIZE];
    FileIdentity checked;
    const char *found = find_command_file(file_name, FALSE, why, sizeof why, &checked);
    if (why[0] != '\0') message_write("%s", why);
    if (found == nullptr) return FALSE;
    char path[TEXT_SIZE];
    velmo::strncpy(path, found, TEXT_SIZE - 1);  // the search's buffer is reused by nested runs
    for (int i = 0; i < n; ++i) {
        status = run_file(path, &checked);
        if (status != TRUE) return status;
    }
    return TRUE;
}

namespace {

int execute_numbered_macro(int number, int n)
{
    char name[BUFFER_NAME_SIZE];
    numbered_macro_name(name, number);
    return run_named_buffer(name, n, "Macro not defined");
}

}  // namespace

#define NUMBERED_MACRO(k) \
    int execute_macro_##k(int, int n) { return execute_numbered_macro(k, n); }
#define TEN_MACROS(t)                                                                               \
    NUMBERED_MACRO(t##0) NUMBERED_MACRO(t##1) NUMBERED_MACRO(t##2) NUMBERED_MACRO(t##3)             \
    NUMBERED_MACRO(t##4) NUMBERED_MACRO(t##5) NUMBERED_MACRO(t##6) NUMBERED_MACRO(t##7)             \
    NUMBERED_MACRO(t##8) NUMBERED_MACRO(t##9)

NUMBERED_MACRO(1) NUMBERED_MACRO(2) NUMBERED_MACRO(3) NUMBERED_MACRO(4) NUMBERED_MACRO(5)
NUMBERED_MACRO(6) NUMBERED_MACRO(7) NUMBERED_MACRO(8) NUMBERED_MACRO(9)
TEN_MACROS(1) TEN_MACROS(2) TEN_MACROS(3)
NUMBERED_MACRO(40)
