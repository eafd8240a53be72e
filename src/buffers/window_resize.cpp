// Moving the boundary between neighbouring windows: grow-window,
// shrink-window and resize-window.
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"

namespace {

// The window whose rows the current one trades with: the one below, or the
// one above for the bottom window. Null after "Only one window".
Window *trading_neighbour()
{
    if (window_list->next == nullptr) {
        message_write("Only one window");
        return nullptr;
    }
    return current_window->next != nullptr ? current_window->next : window_before(current_window);
}

// Moves n rows from `giver` to `taker`, its neighbour above or below; the
// text of each stays where it was on the screen.
void move_rows(Window *taker, Window *giver, int n)
{
    if (giver == taker->next) {
        giver->top_line = lines_forward(giver->buffer, giver->top_line, n);
        giver->top_row += n;
    } else {
        taker->top_line = lines_back(taker->buffer, taker->top_line, n);
        taker->top_row -= n;
    }
    taker->rows += n;
    giver->rows -= n;
    taker->flags |= WINDOW_INSERTS | WINDOW_HARD | WINDOW_MODE;
    giver->flags |= WINDOW_KILLS | WINDOW_HARD | WINDOW_MODE;
}

// Moves n rows between the current window and its neighbour: to the current
// window when it grows, from it when it shrinks. The giver keeps at least one
// row, or nothing moves and the result is FALSE after a message.
int trade_rows(int n, bool grow)
{
    Window *neighbour = trading_neighbour();
    if (neighbour == nullptr) return FALSE;
    Window *taker = grow ? current_window : neighbour;
    Window *giver = grow ? neighbour : current_window;
    if (n >= giver->rows) {
        message_write("Impossible change");
        return FALSE;
    }
    move_rows(taker, giver, n);
    return TRUE;
}

}  // namespace

int grow_window(int f, int n)
{
    if (n < 0) return shrink_window(f, negate_count(n));
    return trade_rows(n, true);
}

int shrink_window(int f, int n)
{
    if (n < 0) return grow_window(f, negate_count(n));
    return trade_rows(n, false);
}

int resize_window(int f, int n)
{
    if (!f || n == current_window->rows) return TRUE;
    long delta = static_cast<long>(n) - current_window->rows;
    if (delta < -2147483647L) delta = -2147483647L;
    if (delta > 2147483647L) delta = 2147483647L;
    return grow_window(TRUE, static_cast<int>(delta));
}
