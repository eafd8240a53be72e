// The help command: the help file, shown read-only in a window of its own.
#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "files/file_commands.hpp"
#include "files/file_search.hpp"
#include "files/restricted_files.hpp"

namespace {

int buffer_count()
{
    int n = 0;
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next) ++n;
    return n;
}

}  // namespace

// The help buffer is hidden from the buffer list, but a buffer the user was
// already editing under that name or file stays listed: hidden, its changes
// would be left unsaved without a question at exit.
int help(int f, int n)
{
    Buffer *shown = find_buffer(HELP_FILE_NAME, FALSE, 0);
    char path[TEXT_SIZE] = "";
    if (shown == nullptr) {
        const char *found = find_file_fitting(HELP_FILE_NAME, FILE_NAME_SIZE);
        if (found == nullptr) {
            message_write("(Help file is not online)");
            return FALSE;
        }
        velmo::strncpy(path, found, TEXT_SIZE - 1);
        permit_file(path, FileUse::read);  // found by the editor itself: read even in restricted mode
    }
    if (split_current_window(FALSE, 1) != TRUE) return FALSE;
    bool users_buffer;
    if (shown != nullptr) {
        users_buffer = !(shown->flags & BUFFER_INVISIBLE);
        switch_buffer(shown);
    } else {
        int before = buffer_count();
        if (find_file_buffer(path, FALSE) != TRUE) return FALSE;
        users_buffer = buffer_count() == before;  // an old buffer of the file was shown
    }
    current_buffer->modes |= MODE_VIEW;
    if (!users_buffer) current_buffer->flags |= BUFFER_INVISIBLE;
    mark_mode_lines();
    return TRUE;
}
