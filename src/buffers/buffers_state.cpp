// The buffers state record and its reset.
#include "buffers/buffers_state.hpp"

#include <cstdlib>

#include "core/line_arena.hpp"
#include "core/undo.hpp"

// Tears down windows first, then each buffer's lines, header, undo data and record, reading every
// next link before its node is freed.
BuffersState buffers_state;

void reset_buffers_state()
{
    for (Window *w = window_list; w != nullptr;) {
        Window *next = w->next;
        free(w);
        w = next;
    }
    for (Buffer *b = buffer_list; b != nullptr;) {
        Buffer *next = b->next;
        for (Line *l = b->header->next; l != b->header;) {
            Line *nl = l->next;
            free_line_memory(l);
            l = nl;
        }
        free(b->header);
        undo_release(b);
        free(b);
        b = next;
    }
    // Drops saved_window, which may still point at a window freed above.
    buffers_state = BuffersState{};
}
