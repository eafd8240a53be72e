// Asking the next update to reframe or repaint: redraw-display and
// clear-and-redraw.
#include "buffers/window.hpp"
#include "command/commands.hpp"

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
