// Finding a file in a buffer of its own: find-file, view-file and
// find_file_buffer.
#include <cstring>
#include <string>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "files/file_commands.hpp"

namespace {

Buffer *buffer_of_file(const char *file_name)
{
    for (Buffer *b = buffer_list; b != nullptr; b = b->next)
        if (!(b->flags & BUFFER_INVISIBLE) && strcmp(b->file_name, file_name) == 0) return b;
    return nullptr;
}

// Switches to the buffer that holds the file already, point in mid-window.
int show_old_buffer(Buffer *b)
{
    switch_buffer(b);
    Window *w = current_window;
    w->top_line = lines_back(b, w->dot_line, w->rows / 2);
    w->flags |= WINDOW_HARD | WINDOW_MODE;
    run_hook(HOOK_BUFFER);
    message_write("(Old buffer)");
    return TRUE;
}

// Picks the buffer for a new file: one named after it, or another name the
// user gives while that name is taken. An empty answer takes the buffer of
// the file's own name. Sets *b to that buffer, or null for a new one named
// `name`; the result is TRUE or ABORT.
int choose_buffer(const char *file_name, char *name, Buffer **b)
{
    *b = nullptr;
    make_buffer_name(name, file_name);
    while (find_buffer(name, FALSE, 0) != nullptr) {
        int s = reply("Buffer name: ", name, BUFFER_NAME_SIZE);
        if (s == ABORT) return ABORT;
        // An empty name from a command line that has run out of arguments
        // counts as the empty answer, so the question cannot repeat forever.
        if (s == FALSE || name[0] == '\0') {
            make_buffer_name(name, file_name);
            *b = find_buffer(name, FALSE, 0);
            break;
        }
    }
    return TRUE;
}


}  // namespace

int find_file_buffer(const char *file_name, int lock)
{
    std::string file(file_name, strnlen(file_name, FILE_NAME_SIZE - 1));
    Buffer *b = buffer_of_file(file.c_str());
    if (b != nullptr) return show_old_buffer(b);
    char name[BUFFER_NAME_SIZE];
    if (choose_buffer(file.c_str(), name, &b) == ABORT) return ABORT;
    if (b == nullptr) b = find_buffer(name, TRUE, 0);
    if (b == nullptr) {
        message_write("Cannot create buffer");
        return FALSE;
    }
    enter_buffer(b);
    int s = read_into_buffer(file.c_str(), lock);
    b->active = 1;
    run_hook(HOOK_BUFFER);
    return s;
}

int find_file(int f, int n)
{
    if (restricted) return refuse_restricted();
    char name[FILE_NAME_SIZE];
    int s = reply("Find file: ", name, FILE_NAME_SIZE);
    if (s != TRUE) return s;
    return find_file_buffer(name, TRUE);
}

int view_file(int f, int n)
{
    if (restricted) return refuse_restricted();
    char name[FILE_NAME_SIZE];
    int s = reply("View file: ", name, FILE_NAME_SIZE);
    if (s != TRUE) return s;
    s = find_file_buffer(name, FALSE);
    if (s != FALSE) {
        current_window->buffer->modes |= MODE_VIEW;
        for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_MODE;
    }
    return s;
}
