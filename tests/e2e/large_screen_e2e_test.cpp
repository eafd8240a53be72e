// Terminals wider or taller than 127: the whole screen is used, from the
// start and after a resize, and the size variables follow it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

std::string long_lines(int n, int width)
{
    std::string text;
    for (int i = 1; i <= n; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        while (static_cast<int>(line.size()) < width) line += static_cast<char>('a' + line.size() % 26);
        text += line + "\n";
    }
    return text;
}

TEST(LargeScreenE2E, StartAt200By60UsesEveryRowAndColumn)
{
    SessionOptions o;
    o.rows = 60;
    o.cols = 200;
    o.args = {"t.txt"};
    o.files = {{"t.txt", long_lines(100, 199)}, {".velmorc", "set %w $curwidth\nset %p $pagelen\n"}};
    Session s(o);
    std::string first = long_lines(1, 199);
    first.pop_back();
    ASSERT_TRUE(s.wait_for_row(0, first)) << s.screen();
    ASSERT_TRUE(s.wait_for([&] { return s.row_reverse(58) && s.row(58).size() == 200u; })) << s.row(58);
    EXPECT_TRUE(s.row(57).rfind("line 58 ", 0) == 0) << s.row(57);
    EXPECT_TRUE(s.row_reverse(58));
    EXPECT_EQ(s.row(58).size(), 200u);
    // The size variables say so.
    s.keys("M-Xexecute-command-line<CR>");
    ASSERT_TRUE(s.wait_for_text(":")) << s.screen();
    s.keys("insert-string &cat $curwidth &cat \"x\" $pagelen<CR>");
    ASSERT_TRUE(s.wait_for([&] { return s.row(0).rfind("200x60", 0) == 0; })) << s.screen();
}

TEST(LargeScreenE2E, ResizeFromTwoByTenTo300By100)
{
    SessionOptions o;
    o.args = {"t.txt"};
    o.files = {{"t.txt", long_lines(200, 299)}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("line 1 ")) << s.screen();
    s.resize(2, 10);
    s.settle();
    s.resize(100, 300);
    std::string first = long_lines(1, 299);
    first.pop_back();
    ASSERT_TRUE(s.wait_for_row(0, first)) << s.row(0);
    ASSERT_TRUE(s.wait_for([&] { return s.row_reverse(98) && s.row(98).size() == 300u; })) << s.row(98);
    EXPECT_TRUE(s.row(97).rfind("line 98 ", 0) == 0) << s.row(97);
    EXPECT_TRUE(s.row_reverse(98));
    EXPECT_EQ(s.row(98).size(), 300u);
    // Point at the end of a line of 299 columns, the last column: the line
    // is shifted by the margin and step of a 300-column screen.
    s.keys("^E");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 28 && s.row(0).rfind("$", 0) == 0; }))
        << s.cursor_col() << "\n" << s.row(0);
    // change-screen-width and change-screen-size take the large sizes.
    s.keys("^U250M-Xchange-screen-width<CR>");
    ASSERT_TRUE(s.wait_for([&] { return s.row(98).size() == 250u; })) << s.row(98);
    s.keys("^U1001M-Xchange-screen-width<CR>");
    ASSERT_TRUE(s.wait_for_row(99, "%Screen width out of range")) << s.row(99);
}

}  // namespace
