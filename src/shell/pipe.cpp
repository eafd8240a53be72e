// pipe-command and filter-buffer: a command's output captured in a buffer.
#include <cstring>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "files/file_commands.hpp"
#include "shell/shell.hpp"

namespace {

constexpr int COMMAND_LINE_SIZE = 256;
constexpr const char *PIPE_BUFFER = "command";

// Takes the old "command" buffer and the window showing it away.
int drop_old_output_buffer()
{
    Buffer *old = find_buffer(PIPE_BUFFER, FALSE, 0);
    if (old == nullptr) return TRUE;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->buffer != old) continue;
        if (w == current_window)
            delete_window(FALSE, 1);
        else
            delete_other_windows(FALSE, 1);
        break;
    }
    return free_buffer(old) == TRUE ? TRUE : FALSE;
}

// Shows the output in a new buffer "command" in the current window, as
// finding a file of that name would: the buffer is made current, the output
// read into it, then the buffer hook runs. The buffer keeps the file name
// "command", since the private file it was read from goes away at once.
int show_output(const TempFile &output)
{
    if (split_current_window(FALSE, 1) != TRUE) return FALSE;
    Buffer *b = find_buffer(PIPE_BUFFER, TRUE, 0);
    if (b == nullptr) {
        message_write("Cannot create buffer");
        return FALSE;
    }
    enter_buffer(b);
    int status = read_into_buffer(output.path.c_str(), FALSE);
    velmo::strncpy(b->file_name, PIPE_BUFFER, FILE_NAME_SIZE - 1);
    b->active = 1;
    run_hook(HOOK_BUFFER);
    if (status == FALSE) return FALSE;
    current_window->buffer->modes |= MODE_VIEW;
    mark_mode_lines();
    return TRUE;
}

}  // namespace

int pipe_command(int f, int n)
{
    if (restricted) return refuse_restricted();
    char line[COMMAND_LINE_SIZE];
    int status = reply("@", line, COMMAND_LINE_SIZE);
    if (status != TRUE) return status;
    if (drop_old_output_buffer() != TRUE) return FALSE;
    TempFile output;
    if (!output.ok()) {
        message_write("(Cannot create a temporary file)");
        return FALSE;
    }
    // Redrawn at once, so that a message from reading the output stays.
    run_with_terminal(shell_group(line) + " >" + shell_quote(output.path),
                      ChildRun{.redraw_now = true, .interruptible = true});
    return show_output(output);
}

int filter_buffer(int f, int n)
{
    if (restricted) return refuse_restricted();
    if (in_view_mode()) return refuse_in_view_mode();
    char line[COMMAND_LINE_SIZE];
    int status = reply("#", line, COMMAND_LINE_SIZE);
    if (status != TRUE) return status;
    TempFile input, output;
    if (!input.ok() || !output.ok()) {
        message_write("(Cannot write filter file)");
        return FALSE;
    }
    UndoStepScope step;
    Buffer *filtered = current_buffer;
    // The output replaces the text; undo takes the whole filter back.
    UndoKeptText kept = undo_keep_text(filtered);
    char saved_name[FILE_NAME_SIZE];
    memcpy(saved_name, current_buffer->file_name, FILE_NAME_SIZE);
    FileStamp saved_stamp = current_buffer->disk;  // the output read in is not the buffer's file
    velmo::strncpy(current_buffer->file_name, input.path.c_str(), FILE_NAME_SIZE - 1);
    status = write_buffer(input.path.c_str());
    memcpy(current_buffer->file_name, saved_name, FILE_NAME_SIZE);
    if (status != TRUE) {
        undo_replaced_text(filtered, kept);
        if (status == ABORT) return ABORT;  // the abort key stopped the write, which said so
        message_write("(Cannot write filter file)");
        return FALSE;
    }
    term.put_char('\n');
    // Redrawn at once, so that a question or a message from reading the
    // output is not wiped by a later full redraw.
    run_with_terminal(shell_group(line) + " <" + shell_quote(input.path) + " >" + shell_quote(output.path),
                      ChildRun{.redraw_now = true, .interruptible = true});
    // A smaller terminal may have taken the buffer's window away.
    if (current_buffer != filtered) enter_buffer(filtered);
    status = read_into_buffer(output.path.c_str(), FALSE);
    undo_replaced_text(filtered, kept);
    memcpy(current_buffer->file_name, saved_name, FILE_NAME_SIZE);
    current_buffer->disk = saved_stamp;
    if (status == FALSE) {
        message_write("(Execution failed)");
        return TRUE;
    }
    current_buffer->flags |= BUFFER_CHANGED;
    mark_mode_lines();
    return TRUE;
}
