// Scrolling a window's view: move-window-up, move-window-down, and paging the
// next window with scroll-next-up and scroll-next-down.
#include "buffers/window.hpp"
#include "command/commands.hpp"

namespace {

// True when the point line is on one of the window's rows; the walk ends
// after the header line, which itself is a row.
bool point_shown(const Window *w)
{
    const Line *l = w->top_line;
    for (int row = 0; row < w->rows; ++row) {
        if (l == w->dot_line) return true;
        if (l == w->buffer->header) return false;
        l = l->next;
    }
    return false;
}

// Pages the window below the current one (the top window after the last) by
// `page`, then comes back to the window above that one.
int scroll_next(int (*page)(int, int), int f, int n)
{
    Window *next = current_window->next != nullptr ? current_window->next : window_list;
    switch_window(next, true);
    int status = page(f, n);
    Window *back = window_before(current_window);
    switch_window(back != nullptr ? back : last_window(), true);
    return status;
}

}  // namespace

int move_window_up(int f, int n)
{
    Window *w = current_window;
    if (n >= 0)
        w->top_line = lines_back(w->buffer, w->top_line, n);
    else
        w->top_line = lines_forward(w->buffer, w->top_line, negate_count(n));
    w->flags |= WINDOW_HARD;
    if (point_shown(w)) return TRUE;
    w->dot_line = lines_forward(w->buffer, w->top_line, w->rows / 2);
    w->dot_offset = 0;
    return TRUE;
}

int move_window_down(int f, int n) { return move_window_up(f, negate_count(n)); }

int scroll_next_up(int f, int n) { return scroll_next(previous_page, f, n); }

int scroll_next_down(int f, int n) { return scroll_next(next_page, f, n); }
