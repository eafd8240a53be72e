// The screen images and writing into the virtual screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "display/display_state.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

int allocated_rows = 0;  // rows held by each image
int fitted_rows = 0;     // rows 0 to fitted_rows - 1 of both images have
int fitted_columns = 0;  // at least fitted_columns cells

VideoRow **allocate_image(int rows)
{
    auto **image = static_cast<VideoRow **>(calloc(rows, sizeof(VideoRow *)));
    if (image == nullptr) return nullptr;
    for (int r = 0; r < rows; ++r) {
        image[r] = static_cast<VideoRow *>(calloc(1, sizeof(VideoRow)));
        if (image[r] == nullptr) return nullptr;
    }
    return image;
}

void blank_images()
{
    for (int r = 0; r < allocated_rows; ++r) {
        display_state.virtual_screen[r]->flags = 0;
        display_state.virtual_screen[r]->line = nullptr;
        blank_cells(display_state.virtual_screen[r], 0, display_state.virtual_screen[r]->capacity);
        display_state.physical_screen[r]->flags = 0;
        blank_cells(display_state.physical_screen[r], 0, display_state.physical_screen[r]->capacity);
    }
}

[[noreturn]] void out_of_memory() { fatal_exit(1); }

void fit_row(VideoRow *row, int columns)
{
    if (row->capacity >= columns) return;
    auto *cells = static_cast<Cell *>(realloc(row->cells, sizeof(Cell) * static_cast<size_t>(columns)));
    if (cells == nullptr) out_of_memory();
    row->cells = cells;
    blank_cells(row, row->capacity, columns);
    row->capacity = columns;
}

}  // namespace

void fit_screen_images()
{
    if (display_state.virtual_screen == nullptr) return;
    int rows = term.last_row < allocated_rows ? term.last_row : allocated_rows;
    int columns = term.columns < term.max_columns ? term.columns : term.max_columns;
    if (rows <= fitted_rows && columns <= fitted_columns) return;
    for (int r = 0; r < rows; ++r) {
        fit_row(display_state.virtual_screen[r], columns);
        fit_row(display_state.physical_screen[r], columns);
    }
    fitted_rows = rows;
    fitted_columns = columns;
}

void blank_cells(VideoRow *row, int from, int to)
{
    for (int c = from; c < to; ++c) set_plain_cell(row->cells[c], ' ');
}

void rotate_rows(VideoRow **rows, int first, int count, int by)
{
    struct Content {
        Cell *cells;
        int capacity;
        const Line *line;
        int extended;
    };
    Content moved[TERMINAL_MAX_ROWS];
    for (int i = 0; i < count; ++i) {
        const VideoRow *r = rows[first + i];
        moved[i] = Content{r->cells, r->capacity, r->line, r->flags & ROW_EXTENDED};
    }
    for (int i = 0; i < count; ++i) {
        const Content &c = moved[((i - by) % count + count) % count];
        VideoRow *r = rows[first + i];
        r->cells = c.cells;
        r->capacity = c.capacity;
        r->line = c.line;
        r->flags = (r->flags & ~ROW_EXTENDED) | c.extended;
    }
}

std::string row_text(const VideoRow *row, int count)
{
    std::string text;
    for (int c = 0; c < count; ++c) text.append(row->cells[c].bytes, row->cells[c].length);
    return text;
}

void screen_init()
{
    term.open();
    term.keyboard_open();
    term.reverse_video(FALSE);
    if (display_state.virtual_screen != nullptr) {  // the images are kept for the life of the process
        fit_screen_images();
        blank_images();
        return;
    }
    allocated_rows = term.max_rows;
    display_state.virtual_screen = allocate_image(allocated_rows);
    display_state.physical_screen = display_state.virtual_screen == nullptr ? nullptr : allocate_image(allocated_rows);
    if (display_state.virtual_screen == nullptr || display_state.physical_screen == nullptr) out_of_memory();
    fit_screen_images();
    blank_images();
}

void screen_tidy()
{
    message_erase();
    move_cursor(term.last_row, 0);
    term.flush();
    term.close();
    // The write below bypasses the driver's buffer, so it has to follow the flush.
    term.keyboard_close();
    (void)!write(STDOUT_FILENO, "\r", 1);
}

void reset_display_state()
{
    VideoRow **kept_virtual = display_state.virtual_screen;  // the images outlive a reset
    VideoRow **kept_physical = display_state.physical_screen;
    display_state = DisplayState{};
    display_state.virtual_screen = kept_virtual;
    display_state.physical_screen = kept_physical;
    resize_pending = 0;
    hangup_pending = 0;
    resume_pending = 0;
    emergency_mode = 0;
    if (display_state.virtual_screen != nullptr) blank_images();
}

namespace {

// Stores `cell` in column `column` of `row`. A wide character that the new
// cell cuts in half loses its other half too, which becomes a space, so no
// half of a wide character is ever left on the screen.
void store_cell(VideoRow *row, int column, const Cell &cell)
{
    Cell *cells = row->cells;
    if (cells[column].width == 0 && column > 0 && cells[column - 1].width == 2) cells[column - 1] = plain_cell(' ');
    if (cells[column].width == 2 && column + 1 < term.columns) cells[column + 1] = plain_cell(' ');
    cells[column] = cell;
}

// The row continues past the right edge: '$' in the last column.
void mark_right_edge(VideoRow *row) { store_cell(row, term.columns - 1, plain_cell('$')); }

// One cell of width 1 at virtual_column.
void put_cell(const Cell &cell)
{
    VideoRow *row = display_state.virtual_screen[display_state.virtual_row];
    if (display_state.virtual_column >= term.columns) {
        ++display_state.virtual_column;
        mark_right_edge(row);
        return;
    }
    if (display_state.virtual_column >= 0) store_cell(row, display_state.virtual_column, cell);
    ++display_state.virtual_column;
}

// A character of two columns: whole, or not at all. Cut by the right edge it
// leaves the '$'; cut by the left edge (a shifted line) a space.
void put_wide(const Cell &cell)
{
    VideoRow *row = display_state.virtual_screen[display_state.virtual_row];
    int column = display_state.virtual_column;
    display_state.virtual_column += 2;
    if (column >= term.columns - 1) {
        mark_right_edge(row);
        return;
    }
    if (column == -1) {
        store_cell(row, 0, plain_cell(' '));
        return;
    }
    if (column < -1) return;
    store_cell(row, column, cell);
    if (row->cells[column + 1].width == 2 && column + 2 < term.columns) row->cells[column + 2] = plain_cell(' ');
    row->cells[column + 1] = Cell{{}, 0, 0, 0, 0};
}

// The bytes of a lead byte's code point (1 for a byte that leads none).
int code_point_length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

// A cell holding the shown form; a cluster too long for a cell keeps its
// base and the marks that fit.
Cell cell_of(const char *shown, int length, int width)
{
    Cell cell{{}, 0, static_cast<unsigned char>(width), 0, 0};
    int n = 0;
    while (n < length) {
        int step = core_state.utf8_text ? code_point_length(static_cast<unsigned char>(shown[n])) : 1;
        if (n + step > length || n + step > CELL_BYTES) break;
        n += step;
    }
    memcpy(cell.bytes, shown, static_cast<size_t>(n));
    cell.length = static_cast<unsigned char>(n);
    return cell;
}

}  // namespace

int32_t put_virtual_char(std::string_view text, int32_t offset)
{
    if (offset < static_cast<int32_t>(text.size()) && plain_ascii_at(text, offset)) {
        put_cell(plain_cell(text[offset]));
        return offset + 1;
    }
    CharInfo info = char_at(text, offset);
    if (info.length == 0) return offset;
    if (info.kind == CHAR_PLAIN && info.length <= CELL_BYTES && !shown_after_space(info.code)) {
        // Shown as its own bytes, and they all fit in the cell: no need to
        // build the shown form.
        Cell cell{{}, static_cast<unsigned char>(info.length), static_cast<unsigned char>(info.width), 0, 0};
        memcpy(cell.bytes, text.data() + offset, static_cast<size_t>(info.length));
        if (info.width == 2)
            put_wide(cell);
        else
            put_cell(cell);
        return offset + info.length;
    }
    char shown[SHOWN_MAX];
    int length = shown_form(text, offset, shown);
    switch (info.kind) {
    case CHAR_TAB: {
        int stop = tab_mask > 0 ? tab_mask + 1 : 1;
        do put_cell(plain_cell(' '));
        while (((display_state.virtual_column + display_state.tab_offset) % stop + stop) % stop != 0);
        break;
    }
    case CHAR_CONTROL:
    case CHAR_C1:
    case CHAR_INVALID: {
        unsigned char attributes = info.kind == CHAR_INVALID && display_state.reverse_exists ? CELL_REVERSE : 0;
        for (int i = 0; i < length; ++i) {
            Cell cell = plain_cell(shown[i]);
            cell.attributes = attributes;
            put_cell(cell);
        }
        break;
    }
    case CHAR_PLAIN:
        if (info.width == 2)
            put_wide(cell_of(shown, length, 2));
        else
            put_cell(cell_of(shown, length, 1));
        break;
    }
    return offset + info.length;
}

void put_virtual_text(std::string_view text)
{
    for (int32_t offset = 0; offset < static_cast<int32_t>(text.size());) offset = put_virtual_char(text, offset);
}

void put_virtual(int c)
{
    char byte = static_cast<char>(c);
    put_virtual_char(std::string_view(&byte, 1), 0);
}

namespace {

// The common case, quickly: a run of plain ASCII characters from `offset`,
// stored from virtual_column (which is not negative) up to the right edge.
// A cell that holds no part of a wide character is simply replaced. Returns
// the offset after the characters stored.
int32_t put_ascii_run(VideoRow *row, std::string_view text, int32_t offset)
{
    int column = display_state.virtual_column;
    const int room = term.columns - column;
    int32_t run = plain_ascii_run(text, offset, room);  // no further than the right edge
    if (run == 0) run = 1;  // plain_ascii_at said the character is one
    Cell *cells = row->cells + column;
    const char *bytes = text.data() + offset;
    for (int32_t k = 0; k < run; ++k) {
        if (cells[k].width == 1)
            set_plain_cell(cells[k], bytes[k]);
        else
            store_cell(row, column + k, plain_cell(bytes[k]));
    }
    display_state.virtual_column = column + run;
    return offset + run;
}

}  // namespace

void render_line(int row, int start_column, const Line *line)
{
    fit_screen_images();
    display_state.virtual_screen[row]->line = line;
    display_state.virtual_screen[row]->flags &= ~ROW_MODE_LINE;
    display_state.virtual_row = row;
    display_state.virtual_column = start_column;
    std::string_view text(line->text, static_cast<size_t>(line->used));
    for (int32_t i = 0; i < line->used;) {
        if (display_state.virtual_column >= term.columns) {  // the rest would only repeat the '$'
            put_virtual(' ');
            break;
        }
        if (display_state.virtual_column < -1) {  // left of a shifted row nothing is stored
            int32_t run = plain_ascii_run(text, i, -1 - display_state.virtual_column);
            if (run > 0) {
                display_state.virtual_column += run;
                i += run;
                continue;
            }
        }
        if (display_state.virtual_column >= 0 && plain_ascii_at(text, i)) {
            i = put_ascii_run(display_state.virtual_screen[row], text, i);
            continue;
        }
        if (plain_ascii_at(text, i)) {
            ++display_state.virtual_column;  // the column left of a shifted row's first
            ++i;
            continue;
        }
        int width = 0;
        int32_t length = core_state.utf8_text ? simple_char_at(text, i, &width) : 0;
        if (length > 0) {
            // The common case beyond ASCII: one code point in one cell.
            Cell cell{{}, static_cast<unsigned char>(length), static_cast<unsigned char>(width), 0, 0};
            cell.bytes[0] = text[i];  // one to four bytes, copied without a call
            if (length > 1) cell.bytes[1] = text[i + 1];
            if (length > 2) cell.bytes[2] = text[i + 2];
            if (length > 3) cell.bytes[3] = text[i + 3];
            if (width == 1 && display_state.virtual_column >= 0 && display_state.virtual_column < term.columns) {
                Cell &shown = display_state.virtual_screen[row]->cells[display_state.virtual_column];
                if (shown.width == 1)
                    shown = cell;
                else
                    store_cell(display_state.virtual_screen[row], display_state.virtual_column, cell);
                ++display_state.virtual_column;
            } else if (width == 1) {
                put_cell(cell);
            } else {
                put_wide(cell);
            }
            i += length;
            continue;
        }
        i = put_virtual_char(text, i);
    }
    VideoRow *v = display_state.virtual_screen[row];
    int from = display_state.virtual_column < 0 ? 0 : display_state.virtual_column;
    if (from < term.columns) {
        // A wide character cut by the end of the text cannot be: it ended
        // there. Only the blanks after it are written.
        Cell *cells = v->cells;
        const int columns = term.columns;
        for (int column = from; column < columns; ++column) {
            if (cells[column].width == 1)
                set_plain_cell(cells[column], ' ');
            else
                store_cell(v, column, plain_cell(' '));
        }
    }
    if (display_state.virtual_column < term.columns) display_state.virtual_column = term.columns;
}

void mark_left_edge(VideoRow *row) { store_cell(row, 0, plain_cell('$')); }

void mark_mode_lines()
{
    for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_MODE;
}
