// Asking the next update to reframe or repaint: redraw-display,
// clear-and-redraw and the window flags of one buffer's windows.
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "display/screen.hpp"

int redraw_display(int f, int n)
{
    current_window->force_row = f ? n : 0;
    current_window->flags |= WINDOW_FORCE;
    return TRUE;
}

// clear-and-redraw: with an argument only recentre point; without, repaint
// the whole screen.
int refresh(int f, int n)
{
    if (f) {
        current_window->force_row = 0;
        current_window->flags |= WINDOW_FORCE;
    } else {
        screen_garbage = TRUE;
    }
    return TRUE;
}

void mark_buffer_windows(const Buffer *b, int flags)
{
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->buffer == b) w->flags |= flags;
}

void reset_buffer_windows(Buffer *b)
{
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->buffer != b) continue;
        w->top_line = w->dot_line = b->header->next;
        w->dot_offset = 0;
        w->mark_line = nullptr;
        w->mark_offset = 0;
        w->flags |= WINDOW_HARD | WINDOW_MODE;
    }
}

// update-screen: brings the terminal up to date now, even while a macro plays.
int update_screen(int f, int n)
{
    update(TRUE);
    return TRUE;
}
