// A file of ten million lines is read whole, and line numbers work at its far
// end: the read report, goto-line, $curline, buffer-position and the mode
// line's position.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "command/commands.hpp"
#include "display/screen.hpp"
#include "files/file_commands.hpp"
#include "files/temp_dir.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_state.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

constexpr long LINES = 10000000;

std::string message_line() { return fake.row(fake.rows - 1); }

std::string value_of(const char *expression)
{
    macro_state.command_cursor = expression;
    char value[TEXT_SIZE];
    EXPECT_EQ(read_argument(value), TRUE);
    macro_state.command_cursor = nullptr;
    return value;
}

// Empty lines, but every millionth holds its own number, so that a landing
// can be checked.
std::string ten_million_lines()
{
    std::string text;
    text.reserve(LINES + 100);
    for (long i = 1; i <= LINES; ++i) {
        if (i % 1000000 == 0) text += std::to_string(i);
        text += '\n';
    }
    return text;
}

std::string point_line_text()
{
    return std::string(current_window->dot_line->text, static_cast<size_t>(current_window->dot_line->used));
}

TEST(ManyLines, TenMillionLinesAreReadAndNumbered)
{
    fresh_editor();
    TempDir dir;
    put_file(dir.file("huge"), ten_million_lines());
    auto started = std::chrono::steady_clock::now();

    ASSERT_EQ(read_into_buffer(dir.file("huge").c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(Read 10000000 lines)");
    EXPECT_EQ(current_buffer->flags & BUFFER_TRUNCATED, 0);

    ASSERT_EQ(execute_line("goto-line 9000000"), TRUE);
    EXPECT_EQ(point_line_text(), "9000000");
    EXPECT_EQ(value_of("$curline"), "9000000");
    ASSERT_EQ(execute_line("set $curline 10000000"), TRUE);
    EXPECT_EQ(point_line_text(), "10000000");
    EXPECT_EQ(value_of("$curline"), "10000000");
    EXPECT_EQ(execute_line("goto-line 10000001"), TRUE);  // past the end: the end of the buffer
    EXPECT_EQ(value_of("$curline"), "10000001");

    ASSERT_EQ(execute_line("goto-line 5000001"), TRUE);
    buffer_position(FALSE, 1);
    EXPECT_EQ(message_line().substr(0, 26), "Line 5000001/10000001 Col ");
    update(TRUE);
    EXPECT_NE(fake.row(fake.rows - 2).find(" 49% "), std::string::npos) << fake.row(fake.rows - 2);

    // Numbering follows the line the windows are on, not all the lines
    // before it each time: moving a line at a time stays quick.
    for (int i = 0; i < 1000; ++i) {
        next_line(FALSE, 1);
        update(FALSE);
        value_of("$curline");
    }
    EXPECT_EQ(value_of("$curline"), "5001001");
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 30.0);
}

}  // namespace
