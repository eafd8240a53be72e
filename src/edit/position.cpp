// buffer-position: where point is, in lines, columns and characters.
#include "command/commands.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

namespace {

struct PositionCount {
    long lines_before = 0;  // lines in front of point's line
    long chars_before = 0;  // characters in front of point
    long lines = 0;         // lines in the buffer
    long chars = 0;         // characters in the buffer, a line end counting one
    int byte = 0;           // byte at point; '\n' at a line end, 0 at the end of the buffer
};

PositionCount count_position()
{
    const Window *w = current_window;
    const Line *header = current_buffer->header;
    PositionCount count;
    bool found = false;
    for (const Line *l = header->next; l != header; l = l->next) {
        if (l == w->dot_line) {
            found = true;
            count.lines_before = count.lines;
            count.chars_before = count.chars + w->dot_offset;
            count.byte = byte_at_point();
        }
        ++count.lines;
        count.chars += l->used + 1;
    }
    if (!found) {
        count.lines_before = count.lines;
        count.chars_before = count.chars;
    }
    return count;
}

int end_of_line_column()
{
    int32_t saved = current_window->dot_offset;
    current_window->dot_offset = current_window->dot_line->used;
    int column = current_column(FALSE);
    current_window->dot_offset = saved;
    return column;
}

}  // namespace

int buffer_position(int f, int n)
{
    PositionCount count = count_position();
    long percent = count.chars == 0 ? 0 : count.chars_before * 100 / count.chars;
    const long values[8] = {count.lines_before + 1, count.lines + 1,   current_column(FALSE),
                            end_of_line_column(),   count.chars_before, count.chars,
                            percent,                count.byte};
    message_write("%*Line %d/%d Col %d/%d Char %D/%D (%d%%) char = 0x%x", values);
    return TRUE;
}
