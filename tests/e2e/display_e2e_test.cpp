// What the terminal shows while point scrolls a window line by line, that
// the scroll region kept between scrolls is the whole screen again at exit,
// and that what the updates leave on the screen is what a repaint shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.hpp"

namespace {

std::string numbered_lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// Rows 0 to rows - 1 as text, each followed by its video mode per column
// ('R' reverse, '.' plain), so that a bar missing some reverse cells shows.
std::vector<std::string> rows_with_video(const Session &s, int rows)
{
    std::vector<std::string> shown;
    for (int r = 0; r < rows; ++r) {
        std::string row = s.row(r) + " | ";
        for (int c = 0; c < s.cols(); ++c) row += s.reverse(r, c) ? 'R' : '.';
        shown.push_back(row);
    }
    return shown;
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

// Each script leaves the screen as the updates drew it; change-screen-width
// to the same width then redraws every window and mode line from scratch,
// and the screen must not change.
TEST(DisplayE2E, WhatTheUpdatesLeaveIsWhatARepaintShows)
{
    struct Case {
        const char *what;
        const char *keys;
        int window_rows;  // rows that belong to the windows when the script ends
    } cases[] = {
        {"a new line at the top of the lower of two windows on one buffer", "^X2^XO<CR>", 23},
        {"move-window-down in a window at the top of a long buffer", "^U5^X^N", 23},
        {"lines added at the end while the other window stands further down",
         "x^X2^U30^X^N^XOM->^U10<CR>", 23},
        {"a screen made too short for the current window",
         "^X2^U1^X2^XBother<CR>^U-1^XO^U12M-^D", 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.args = {"lines.txt"};
        o.files = {{"lines.txt", numbered_lines(100)}};
        Session s(o);
        ASSERT_TRUE(s.wait_for_row(0, "line 1")) << s.screen();
        s.keys(c.keys);
        s.settle(100);
        std::vector<std::string> drawn = rows_with_video(s, c.window_rows);
        s.keys("^U80M-^T");
        s.settle(100);
        EXPECT_EQ(drawn, rows_with_video(s, c.window_rows)) << s.screen();
    }
}

}  // namespace
