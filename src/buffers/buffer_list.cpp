// list-buffers: the table of buffers, built as the text of "*List*" and
// shown in a window of its own.
#include <cstdio>
#include <cstring>
#include <string>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"

namespace {

constexpr int SIZE_COLUMNS = 7;      // width of the size column, widened for larger sizes
constexpr int FILE_COLUMN = 36;    // where the file name starts (with the standard width)
constexpr size_t LIST_LINE_MAX = 127;

// Bytes of text in `b`, each line counting its newline.
long long buffer_size(const Buffer *b)
{
    long long size = 0;
    for (const Line *l = b->header->next; l != b->header; l = l->next) size += l->used + 1;
    return size;
}

bool listed(const Buffer *b, int all) { return all || !(b->flags & BUFFER_INVISIBLE); }

// Columns the size field needs so that no size loses digits.
int size_width(int all)
{
    int width = SIZE_COLUMNS;
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next) {
        if (!listed(b, all)) continue;
        int digits = snprintf(nullptr, 0, "%lld", buffer_size(b));
        if (digits > width) width = digits;
    }
    return width;
}

std::string mode_characters(int modes)
{
    std::string text;
    for (int i = 0; i < MODE_COUNT; ++i) text += (modes & (1 << i)) ? mode_letters[i] : '.';
    return text;
}

// Appends a line holding `text` to list_buffer; its saved point goes to the
// first line added.
bool add_list_line(const std::string &text)
{
    Buffer *b = list_buffer;
    Line *line = allocate_line(static_cast<int32_t>(text.size()));
    if (line == nullptr) return false;
    memcpy(line->text, text.data(), text.size());
    undo_forget(b);  // the line is added without the primitives
    forget_line_positions();
    line->next = b->header;
    line->prev = b->header->prev;
    b->header->prev->next = line;
    b->header->prev = line;
    if (b->dot_line == b->header) b->dot_line = line;
    return true;
}

std::string buffer_row(const Buffer *b, int width)
{
    std::string row;
    row += b->active ? '@' : ' ';
    row += (b->flags & BUFFER_CHANGED) ? '*' : ' ';
    row += (b->flags & BUFFER_TRUNCATED) ? '#' : ' ';
    row += ' ';
    row += mode_characters(b->modes);
    char size[32];
    snprintf(size, sizeof size, " %*lld ", width, buffer_size(b));
    row += size;
    row += b->name;
    if (b->file_name[0] != '\0') {
        size_t file_column = FILE_COLUMN + static_cast<size_t>(width - SIZE_COLUMNS);
        if (row.size() < file_column) row.append(file_column - row.size(), ' ');
        row += b->file_name;
    }
    if (row.size() > LIST_LINE_MAX) row.resize(LIST_LINE_MAX);
    return row;
}

bool add_headings(int width)
{
    std::string pad(static_cast<size_t>(width - SIZE_COLUMNS), ' ');
    return add_list_line("ACT MODES        " + pad + "Size Buffer        File") &&
           add_list_line("--- -----        " + pad + "---- ------        ----") &&
           add_list_line("    " + mode_characters(global_modes) + "         " + pad + "Global Modes");
}

// Makes `w` show list_buffer, leaving the buffer it showed.
void show_list_in(Window *w)
{
    leave_window(w);
    w->buffer = list_buffer;
    ++list_buffer->window_count;
}

}  // namespace

// The list's own text is replaced without a question (clear_buffer asks
// none for an invisible buffer). A file read into the list's buffer made it
// visible: its changes are the user's, and are not discarded unasked.
int make_buffer_list(int all)
{
    int s = clear_buffer(list_buffer);
    if (s != TRUE) return s;
    list_buffer->file_name[0] = '\0';
    int width = size_width(all);
    if (!add_headings(width)) return FALSE;
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next)
        if (listed(b, all) && !add_list_line(buffer_row(b, width))) return FALSE;
    return TRUE;
}

Window *popup_window()
{
    if (window_list->next == nullptr && split_current_window(FALSE, 0) != TRUE) return nullptr;
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w != current_window) return w;
    return nullptr;
}

int list_buffers(int f, int n)
{
    int s = make_buffer_list(f);
    if (s != TRUE) return s;
    if (list_buffer->window_count == 0) {
        Window *w = popup_window();
        if (w == nullptr) return FALSE;
        show_list_in(w);
    }
    reset_buffer_windows(list_buffer);
    return TRUE;
}
