// The screen images, writing into the virtual screen, and the tracked cursor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

VideoRow **virtual_screen = nullptr;
VideoRow **physical_screen = nullptr;
int virtual_row = 0;
int virtual_column = 0;
int physical_row = 1000;
int physical_column = 1000;
int cursor_row = 0;
int cursor_column = 0;
int left_bound = 0;
int tab_offset = 0;
int scroll_flags = 0;
int scroll_jump = 1;
int displaying = TRUE;
int pending_rows = 0;
int pending_columns = 0;

namespace {

int allocated_rows = 0;     // rows held by each image
int allocated_columns = 0;  // text bytes held by each row

VideoRow **allocate_image(int rows, int columns)
{
    auto **image = static_cast<VideoRow **>(calloc(rows, sizeof(VideoRow *)));
    if (image == nullptr) return nullptr;
    for (int r = 0; r < rows; ++r) {
        image[r] = static_cast<VideoRow *>(calloc(1, sizeof(VideoRow) + columns));
        if (image[r] == nullptr) return nullptr;
    }
    return image;
}

void blank_images()
{
    for (int r = 0; r < allocated_rows; ++r) {
        virtual_screen[r]->flags = 0;
        memset(virtual_screen[r]->text, ' ', allocated_columns);
        physical_screen[r]->flags = 0;
        memset(physical_screen[r]->text, ' ', allocated_columns);
    }
}

}  // namespace

void screen_init()
{
    term.open();
    term.keyboard_open();
    term.reverse_video(FALSE);
    if (virtual_screen != nullptr) {  // the images are kept for the life of the process
        blank_images();
        return;
    }
    allocated_rows = term.max_rows;
    allocated_columns = term.max_columns;
    virtual_screen = allocate_image(allocated_rows, allocated_columns);
    physical_screen = virtual_screen == nullptr ? nullptr : allocate_image(allocated_rows, allocated_columns);
    if (virtual_screen == nullptr || physical_screen == nullptr) fatal_exit(1);
    blank_images();
}

void screen_tidy()
{
    message_erase();
    move_cursor(term.last_row, 0);
    term.flush();
    term.close();
    term.keyboard_close();
    (void)!write(STDOUT_FILENO, "\r", 1);
}

void reset_screen_state()
{
    virtual_row = virtual_column = 0;
    physical_row = physical_column = 1000;
    cursor_row = cursor_column = 0;
    left_bound = tab_offset = 0;
    scroll_flags = 0;
    scroll_jump = 1;
    displaying = TRUE;
    pending_rows = pending_columns = 0;
    resize_pending = 0;
    resize_held = false;
    hangup_pending = 0;
    resume_pending = 0;
    if (virtual_screen != nullptr) blank_images();
}

namespace {

// Moves along the cursor's own text row more cheaply than "cm": a carriage
// return to column 0, or, a few columns to the right, the characters that
// the terminal already shows there (printable ASCII, so no multi-byte
// character is cut). TRUE when it moved.
constexpr int REWRITE_LIMIT = 4;
bool move_within_row(int row, int column)
{
    if (row != physical_row || row >= term.last_row || physical_column < 0 ||
        physical_column >= term.columns)
        return false;
    if (column == 0) {
        term.put_char('\r');
        return true;
    }
    int gap = column - physical_column;
    if (gap <= 0 || gap > REWRITE_LIMIT || (virtual_screen[row]->flags & ROW_REVERSE_ON)) return false;
    const char *shown = physical_screen[row]->text;
    for (int c = physical_column; c < column; ++c)
        if (shown[c] < 0x20 || shown[c] > 0x7E) return false;  // plain ASCII only
    for (int c = physical_column; c < column; ++c) term.put_char(static_cast<unsigned char>(shown[c]));
    return true;
}

}  // namespace

void move_cursor(int row, int column)
{
    if (row == physical_row && column == physical_column) return;
    if (!move_within_row(row, column)) term.move(row, column);
    physical_row = row;
    physical_column = column;
}

void put_virtual(int c)
{
    VideoRow *row = virtual_screen[virtual_row];
    if (virtual_column >= term.columns) {
        ++virtual_column;
        row->text[term.columns - 1] = '$';
        return;
    }
    if (c < 0x20 || c == 0x7F) {
        if (c == '\t') {
            int stop = tab_mask > 0 ? tab_mask + 1 : 1;
            do put_virtual(' ');
            while (((virtual_column + tab_offset) % stop + stop) % stop != 0);
        } else {
            put_virtual('^');
            put_virtual(c ^ 0x40);
        }
        return;
    }
    if (virtual_column >= 0) row->text[virtual_column] = static_cast<char>(c);
    ++virtual_column;
}

void render_line(int row, int start_column, const Line *line)
{
    virtual_row = row;
    virtual_column = start_column;
    for (int32_t i = 0; i < line->used; ++i) {
        if (virtual_column >= term.columns) {  // the rest would only repeat the '$'
            put_virtual(' ');
            break;
        }
        put_virtual(static_cast<unsigned char>(line->text[i]));
    }
    VideoRow *v = virtual_screen[row];
    for (int column = virtual_column < 0 ? 0 : virtual_column; column < term.columns; ++column) v->text[column] = ' ';
    if (virtual_column < term.columns) virtual_column = term.columns;
}

void mark_mode_lines()
{
    for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_MODE;
}
