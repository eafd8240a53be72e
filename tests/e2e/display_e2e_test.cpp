// What the terminal shows while point scrolls a window line by line, and that
// the scroll region kept between scrolls is the whole screen again at exit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

std::string numbered_lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(DisplayE2E, ScrollingLineByLineShowsTheRightLinesAndExitRestoresTheRegion)
{
    SessionOptions o;
    o.args = {"lines.txt"};
    o.files = {{"lines.txt", numbered_lines(100)}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "line 1")) << s.screen();
    s.keys_one_by_one(std::string(30, '\x0e'), 20);  // ^N thirty times
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 21; })) << s.screen();
    for (int r = 0; r < 22; ++r) EXPECT_EQ(s.row(r), "line " + std::to_string(10 + r)) << s.screen();
    EXPECT_TRUE(s.row_reverse(22));
    s.keys_one_by_one("\x10\x10", 20);  // ^P twice: no scroll, the window stays
    EXPECT_EQ(s.row(0), "line 10");
    size_t partial = s.output().rfind("\x1b[1;22r");
    ASSERT_NE(partial, std::string::npos);  // the window's band was scrolled
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status));
    EXPECT_EQ(status, 0);
    EXPECT_NE(s.output().find("\x1b[1;24r", partial), std::string::npos);
}

}  // namespace
