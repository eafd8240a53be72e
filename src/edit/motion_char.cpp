// forward-character and backward-character: a line end counts as one character.
#include "command/commands.hpp"
#include "edit/motion.hpp"

namespace {

// Moves point one character at a time through lines linked in a ring that the buffer's header
// closes. Each command loops over a one-character step and passes a negative count to the other; a
// failed step returns FALSE but keeps the progress made before it.
bool step_forward()
{
    Window *w = current_window;
    if (w->dot_offset < w->dot_line->used) {
        ++w->dot_offset;
        return true;
    }
    // Point may rest on the header, past the last line's end; only a further step fails.
    if (w->dot_line == current_buffer->header) return false;
    w->dot_line = w->dot_line->next;
    w->dot_offset = 0;
    w->flags |= WINDOW_MOVE;
    return true;
}

bool step_backward()
{
    Window *w = current_window;
    if (w->dot_offset > 0) {
        --w->dot_offset;
        return true;
    }
    if (w->dot_line->prev == current_buffer->header) return false;
    w->dot_line = w->dot_line->prev;
    w->dot_offset = w->dot_line->used;
    w->flags |= WINDOW_MOVE;
    return true;
}

}  // namespace

int forward_character(int f, int n)
{
    if (n < 0) return backward_character(f, negate_count(n));
    while (n-- > 0)
        if (!step_forward()) return FALSE;
    return TRUE;
}

int backward_character(int f, int n)
{
    if (n < 0) return forward_character(f, negate_count(n));
    while (n-- > 0)
        if (!step_backward()) return FALSE;
    return TRUE;
}
