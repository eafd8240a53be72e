// Display columns and the position helpers built on them.
#include "edit/motion.hpp"

#include "core/chars.hpp"
#include "core/line.hpp"

int next_column(int column, int byte)
{
    // The view needs an address to refer to, so the byte is copied into a local char and measured
    // as a text one byte long.
    char c = static_cast<char>(byte);
    return column_after(std::string_view(&c, 1), 0, column);
}

int next_column_at(int column, const Line *line, int32_t offset)
{
    return column_after(std::string_view(line->text, static_cast<size_t>(line->used)), offset, column);
}

int current_column(int leading_only)
{
    std::string_view text = line_view(current_window->dot_line);
    const int32_t point = current_window->dot_offset;
    const std::string_view before = text.substr(0, static_cast<size_t>(point));
    int column = 0;
    for (int32_t i = 0; i < point;) {
        // The run is sought in `before`, not `text`, so it cannot carry the count past point. With
        // leading_only no runs are taken, because each byte has to be tested for being a blank.
        int32_t run = leading_only ? 0 : plain_ascii_run(before, i);
        if (run > 0) {  // one column a character
            column += run;
            i += run;
            continue;
        }
        int c = static_cast<unsigned char>(text[i]);
        if (leading_only && c != ' ' && c != '\t') break;
        column = column_after(text, i, column);
        i = next_char_offset(text, i);
    }
    return column;
}

int set_column(int column)
{
    std::string_view text = line_view(current_window->dot_line);
    const auto end = static_cast<int32_t>(text.size());
    int reached = 0;
    int32_t offset = 0;
    while (reached < column && offset < end) {
        // The last argument caps the run at the columns still wanted: for column 10 with 4
        // reached, at most 6 characters are skipped at once.
        int32_t run = plain_ascii_run(text, offset, column - reached);
        if (run > 0) {  // one column a character
            reached += run;
            offset += run;
            continue;
        }
        // A tab or a wide character can pass the target. With tab stops every 8 columns, asking
        // for column 5 on a line that starts with a tab reaches 8, leaves point after the tab and
        // returns TRUE.
        reached = column_after(text, offset, reached);
        offset = next_char_offset(text, offset);
    }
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
    // goal_column is taken when a run of line motions starts, so crossing a short line does not
    // lose the column.
    return offset_at_column(line_view(line), goal_column);
}

int byte_at_point()
{
    const Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    // The cast keeps bytes from 128 up from coming back as negative numbers.
    return offset >= line->used ? '\n' : static_cast<unsigned char>(line->text[offset]);
}


