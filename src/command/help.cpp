// The help command: the help file, shown read-only in a window of its own.
#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "files/file_commands.hpp"

int help(int f, int n)
{
    Buffer *shown = find_buffer(HELP_FILE_NAME, FALSE, 0);
    char path[TEXT_SIZE] = "";
    if (shown == nullptr) {
        const char *found = find_file_on_path(HELP_FILE_NAME, FALSE);
        if (found == nullptr) {
            message_write("(Help file is not online)");
            return FALSE;
        }
        velmo::strncpy(path, found, TEXT_SIZE - 1);
    }
    if (split_current_window(FALSE, 1) != TRUE) return FALSE;
    if (shown != nullptr)
        switch_buffer(shown);
    else if (find_file_buffer(path, FALSE) != TRUE)
        return FALSE;
    current_buffer->modes |= MODE_VIEW;
    current_buffer->flags |= BUFFER_INVISIBLE;
    mark_mode_lines();
    return TRUE;
}
