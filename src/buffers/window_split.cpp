// split-current-window: two windows on the current buffer in the rows of one.
#include <cstdlib>

#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"

namespace {

// Lines from the window's top line to its point line, counted no further
// than `limit` (a point below the window counts as `limit`).
int point_row(const Window *w, int limit)
{
    // The limit also ends the walk when the point is above the top line.
    int d = 0;
    for (const Line *l = w->top_line; l != w->dot_line && d < limit; l = l->next) ++d;
    return d;
}

// The copy has no top line, rows or place in window_list yet; the caller sets these. The buffer's
// window count is raised here, to be dropped again by leave_window.
Window *new_window_like(const Window *w)
{
    auto *nw = static_cast<Window *>(calloc(1, sizeof(Window)));
    if (nw == nullptr) return nullptr;
    nw->buffer = w->buffer;
    ++nw->buffer->window_count;
    nw->dot_line = w->dot_line;
    nw->dot_offset = w->dot_offset;
    nw->mark_line = w->mark_line;
    nw->mark_offset = w->mark_offset;
    return nw;
}

}  // namespace

int split_current_window(int f, int n)
{
    Window *w = current_window;
    // Three rows are the least that split: one text row for each window and one for the new mode
    // line.
    if (w->rows <= 2) {
        message_write("Cannot split a %d line window", w->rows);
        return FALSE;
    }
    Window *nw = new_window_like(w);
    if (nw == nullptr) {
        message_write("(OUT OF MEMORY)");
        return FALSE;
    }
    // One row goes to the upper window's mode line: 10 rows give 4 above and 5 below.
    const int upper = (w->rows - 1) / 2;
    const int lower = w->rows - upper - 1;
    const int d = point_row(w, w->rows);
    Line *top = w->top_line;
    const Buffer *b = w->buffer;

    // Without an argument the current window keeps the half that holds the point. With one, 1
    // keeps it above and other values put it below.
    if ((!f && d <= upper) || (f && n == 1)) {
        // The point is on the row that becomes the mode line, so the text moves up by one. With
        // upper 4, row 4 becomes row 3, the last one still visible.
        if (d == upper) top = lines_forward(b, top, 1);
        w->rows = upper;
        nw->next = w->next;
        w->next = nw;
        nw->top_row = w->top_row + upper + 1;
        nw->rows = lower;
    } else {
        Window *before = window_before(w);
        if (before == nullptr)
            window_list = nw;
        else
            before->next = nw;
        nw->next = w;
        nw->top_row = w->top_row;
        nw->rows = upper;
        w->top_row += upper + 1;
        w->rows = lower;
        // The top line advances by as many lines as the window moved down, so its text stays in
        // place on the screen. Both windows then start from this line.
        top = lines_forward(b, top, upper + 1);
    }
    w->top_line = nw->top_line = top;
    w->flags |= WINDOW_HARD | WINDOW_MODE;
    nw->flags |= WINDOW_HARD | WINDOW_MODE;
    return TRUE;
}
