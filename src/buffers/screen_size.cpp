// change-screen-size and change-screen-width: how many rows and columns of
// the terminal the editor uses.
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

// n is the number of screen rows, message line included.
int change_screen_size(int f, int n)
{
    if (!f) n = term.max_rows + 1;
    if (n < TERMINAL_MIN_ROWS || n > term.max_rows + 1) {
        message_write("%%Screen size out of range");
        return FALSE;
    }
    if (n - 1 == term.last_row) return TRUE;
    term.last_row = n - 1;
    fit_windows_to_screen();
    screen_garbage = TRUE;
    return TRUE;
}

int change_screen_width(int f, int n)
{
    if (!f) n = term.max_columns;
    if (n < TERMINAL_MIN_COLUMNS || n > term.max_columns) {
        message_write("%%Screen width out of range");
        return FALSE;
    }
    term.columns = n;
    term.margin = n / 10;
    term.scroll_size = n - 2 * term.margin;
    for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_HARD | WINDOW_MODE | WINDOW_MOVE;
    screen_garbage = TRUE;
    return TRUE;
}

namespace {

// A new terminal size reaches the window layout through the display's hook.
const bool layout_follows_screen_size = [] {
    resize_layout = [](int rows, int columns) {
        change_screen_size(TRUE, rows);  // the display caps the size at what the images hold
        change_screen_width(TRUE, columns);
    };
    return true;
}();

}  // namespace
