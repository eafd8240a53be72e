// Showing a buffer in the current window.
#include <cstring>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/loop.hpp"

int (*read_buffer_file)(const char *name, int lock) = [](const char *, int) -> int { return FALSE; };

namespace {

// The file named for a buffer that has not been shown yet goes in now.
void read_unread_file(Buffer *b)
{
    char name[FILE_NAME_SIZE];
    velmo::strncpy(name, b->file_name, FILE_NAME_SIZE - 1);
    read_buffer_file(name, TRUE);
    b->dot_line = b->header->next;
    b->dot_offset = 0;
    b->active = 1;
    b->modes |= global_modes;
}

}  // namespace

void attach_window(Window *w, Buffer *b)
{
    w->buffer = b;
    if (b->window_count++ == 0) {
        w->dot_line = b->dot_line;
        w->dot_offset = b->dot_offset;
        w->mark_line = b->mark_line;
        w->mark_offset = b->mark_offset;
        return;
    }
    for (Window *other = window_list; other != nullptr; other = other->next) {
        if (other == w || other->buffer != b) continue;
        w->dot_line = other->dot_line;
        w->dot_offset = other->dot_offset;
        w->mark_line = other->mark_line;
        w->mark_offset = other->mark_offset;
        return;
    }
}

// The window shows b before an unread file goes in, so that a read hook that
// switches buffers leaves b as it would leave any shown buffer.
int switch_buffer(Buffer *b)
{
    Window *w = current_window;
    leave_window(w);
    current_buffer = b;
    attach_window(w, b);
    if (!b->active) read_unread_file(b);
    if (w->buffer == b) {
        w->top_line = b->header;
        w->force_row = 0;
        w->flags |= WINDOW_FORCE | WINDOW_HARD | WINDOW_MODE;
    }
    run_hook(HOOK_BUFFER);
    return TRUE;
}

void enter_buffer(Buffer *b)
{
    Window *w = current_window;
    leave_window(w);
    current_buffer = b;
    attach_window(w, b);
    w->top_line = w->dot_line;
    w->flags |= WINDOW_HARD | WINDOW_MODE;
}
