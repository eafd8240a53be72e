// The tracked terminal cursor: where the terminal's cursor is, and the
// cheapest way to move it somewhere else.
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

// Moves along the cursor's own text row more cheaply than "cm": a carriage
// return to column 0, or, a few columns to the right, the characters that
// the terminal already shows there (printable ASCII, so no multi-byte
// character is cut). TRUE when it moved.
constexpr int REWRITE_LIMIT = 4;
bool move_within_row(int row, int column)
{
    if (row != display_state.physical_row || row >= term.last_row || display_state.physical_column < 0 ||
        display_state.physical_column >= term.columns)
        return false;
    if (column == 0) {
        term.put_char('\r');
        return true;
    }
    int gap = column - display_state.physical_column;
    if (gap <= 0 || gap > REWRITE_LIMIT || (display_state.virtual_screen[row]->flags & ROW_REVERSE_ON)) return false;
    const Cell *shown = display_state.physical_screen[row]->cells;
    for (int c = display_state.physical_column; c < column; ++c) {
        const Cell &cell = shown[c];
        if (cell.length != 1 || cell.attributes != 0 || cell.bytes[0] < 0x20 || cell.bytes[0] > 0x7E)
            return false;  // plain ASCII only
    }
    for (int c = display_state.physical_column; c < column; ++c)
        term.put_char(static_cast<unsigned char>(shown[c].bytes[0]));
    return true;
}

}  // namespace

void move_cursor(int row, int column)
{
    if (row == display_state.physical_row && column == display_state.physical_column) return;
    if (!move_within_row(row, column)) term.move(row, column);
    display_state.physical_row = row;
    display_state.physical_column = column;
}
