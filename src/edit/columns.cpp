// Display columns and the position helpers built on them.
#include "edit/motion.hpp"

#include "core/chars.hpp"
#include "core/line.hpp"

int next_column(int column, int byte)
{
    char c = static_cast<char>(byte);
    return column_after(std::string_view(&c, 1), 0, column);
}

int next_column_at(int column, const Line *line, int32_t offset)
{
    return column_after(std::string_view(line->text, static_cast<size_t>(line->used)), offset, column);
}

int current_column(int leading_only)
{
    const Line *line = current_window->dot_line;
    int column = 0;
    for (int32_t i = 0; i < current_window->dot_offset; ++i) {
        int c = static_cast<unsigned char>(line->text[i]);
        if (leading_only && c != ' ' && c != '\t') break;
        column = next_column(column, c);
    }
    return column;
}

int set_column(int column)
{
    const Line *line = current_window->dot_line;
    int reached = 0;
    int32_t offset = 0;
    while (reached < column && offset < line->used)
        reached = next_column(reached, static_cast<unsigned char>(line->text[offset++]));
    current_window->dot_offset = offset;
    return reached >= column ? TRUE : FALSE;
}

int current_line_number()
{
    long number = 0, count = 0;
    line_position(current_buffer, current_window->dot_line, &number, &count);
    return static_cast<int>(number + 1);
}

int32_t goal_offset(const Line *line)
{
    int column = 0;
    int32_t offset = 0;
    for (; offset < line->used; ++offset) {
        int after = next_column(column, static_cast<unsigned char>(line->text[offset]));
        if (after > goal_column) break;
        column = after;
    }
    return offset;
}

int byte_at_point()
{
    const Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    return offset >= line->used ? '\n' : static_cast<unsigned char>(line->text[offset]);
}


