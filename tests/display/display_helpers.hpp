// Helpers shared by the display tests.
#pragma once

#include <cstdlib>
#include <string>

#include "core/globals.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

// What the first `columns` cells of virtual row r show, as bytes.
inline std::string virtual_text(int row) { return row_text(display_state.virtual_screen[row], term.columns); }
inline std::string physical_text(int row) { return row_text(display_state.physical_screen[row], term.columns); }

// Writes ASCII `text` into the cells of `row` from column 0, blanks the rest.
inline void set_row_text(VideoRow *row, const std::string &text)
{
    blank_cells(row, 0, term.columns);
    for (size_t i = 0; i < text.size(); ++i) row->cells[i] = plain_cell(text[i]);
}

// "line 1\nline 2\n..." with n lines.
inline std::string numbered_lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) {
        if (i > 1) text += '\n';
        text += "line " + std::to_string(i);
    }
    return text;
}

// Draws everything the flags ask for, then forgets what was sent.
inline void draw_and_forget()
{
    update(FALSE);
    fake.clear_log();
}

// Splits the screen by hand: the first window keeps rows 0 to upper_rows - 1
// (mode line on upper_rows), a new window showing `buffer` takes the rest.
inline Window *add_lower_window(int upper_rows, Buffer *buffer)
{
    Window *upper = window_list;
    auto *w = static_cast<Window *>(calloc(1, sizeof(Window)));
    w->buffer = buffer;
    w->top_line = w->dot_line = buffer->header->next;
    w->top_row = upper_rows + 1;
    w->rows = term.last_row - 1 - w->top_row;
    w->flags = WINDOW_HARD | WINDOW_MODE;
    ++buffer->window_count;
    upper->rows = upper_rows;
    upper->flags |= WINDOW_HARD | WINDOW_MODE;
    upper->next = w;
    return w;
}
