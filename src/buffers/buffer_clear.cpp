// Emptying and deleting buffers.
#include <cstdlib>

#include "buffers/buffer.hpp"
#include "command/prompt.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"

int clear_buffer(Buffer *b)
{
    if ((b->flags & BUFFER_CHANGED) && !(b->flags & BUFFER_INVISIBLE)) {
        int s = ask_yes_no("Discard changes");
        if (s != TRUE) return s;
    }
    b->flags &= ~BUFFER_CHANGED;
    undo_forget(b);  // an emptied buffer starts its history afresh
    while (b->header->next != b->header) free_line(b->header->next);
    b->dot_line = b->header;
    b->dot_offset = 0;
    b->mark_line = nullptr;
    b->mark_offset = 0;
    return TRUE;
}

int free_buffer(Buffer *b)
{
    if (b == list_buffer) return FALSE;  // list-buffers keeps using it
    // The current buffer counts as shown even while it is between windows
    // (its file being read on its first display).
    if (b->window_count != 0 || b == current_buffer) {
        message_write("Buffer is being displayed");
        return FALSE;
    }
    int s = clear_buffer(b);
    if (s != TRUE) return s;
    free(b->header);
    undo_release(b);
    forget_line_positions_of(b);
    buffer_freed(b);
    Buffer **link = &buffer_list;
    while (*link != nullptr && *link != b) link = &(*link)->next;
    if (*link != nullptr) *link = b->next;
    free(b);
    return TRUE;
}

void (*buffer_freed)(const Buffer *b) = [](const Buffer *) {};

bool changed_buffers_exist()
{
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next)
        if ((b->flags & (BUFFER_CHANGED | BUFFER_INVISIBLE)) == BUFFER_CHANGED) return true;
    return false;
}
