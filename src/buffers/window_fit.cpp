// Fitting the window layout to a screen whose height changed.
#include "buffers/window.hpp"
#include "display/terminal.hpp"

void fit_windows_to_screen()
{
    // A window needs its first text row above the bottom mode line, which
    // sits on row last_row - 1. The top window always stays.
    const int last_text_row = term.last_row - 2;
    Window *w = window_list;
    while (w->next != nullptr) {
        Window *below = w->next;
        if (below->top_row <= last_text_row) {
            w = below;
            continue;
        }
        if (below == current_window) {  // the top window takes over, and its mode line shows it
            current_window = window_list;
            current_buffer = window_list->buffer;
            window_list->flags |= WINDOW_MODE;
        }
        free_window(below);
    }
    const int rows = term.last_row - 1 - w->top_row;
    w->rows = rows < 1 ? 1 : rows;
    w->flags |= WINDOW_HARD | WINDOW_MODE;
}
