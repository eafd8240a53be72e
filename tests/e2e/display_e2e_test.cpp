// What the terminal shows while point scrolls a window line by line, that
// the scroll region kept between scrolls is the whole screen again at exit,
// and that what the updates leave on the screen is what a repaint shows.
#include <gtest/gtest.h>

#include <cstdio>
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

std::string repeated(const std::string &keys, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += keys;
    return all;
}

// Lines of every kind a moved row may carry: wide characters and combining
// marks, some of them at the right edge so that they cross it, tabs, and
// lines longer than the screen.
std::string mixed_lines(int n)
{
    const char *kinds[] = {
        "plain %d",
        "wide %d \xE6\x9D\xB1\xE4\xBA\xAC and more",
        "e\xCC\x81 combining %d a\xCC\x88\xCC\x81",
        "%d\ttab\tstops",
        "%d long ................................................................ \xE6\x9D\xB1|",
        "%d edge ..................................................................\xE6\x9D\xB1\xE4\xBA\xAC",
    };
    std::string text;
    char line[200];
    for (int i = 1; i <= n; ++i) {
        snprintf(line, sizeof line, kinds[i % 6], i);
        text += line;
        text += '\n';
    }
    return text;
}

// The window follows point one line at a time, or by pages, one key at a
// time so that each key gets its own update: the rows kept from one view to
// the next, and the mode line left as it was, are what a repaint shows.
TEST(DisplayE2E, ScrolledWindowsShowWhatARepaintShows)
{
    struct Case {
        const char *what;
        std::string keys;
        bool utf8;
        int window_rows;
    } cases[] = {
        {"down by one", repeated("^N", 30), false, 23},
        {"up by one from the end", "M->" + repeated("^P", 30), false, 23},
        {"down and up by pages", "^V^V^VM-VM-V^N^P", false, 23},
        {"move-window-down and -up by one", repeated("^U1^X^N", 4) + repeated("^U1^X^P", 2), false, 23},
        {"wide characters and marks crossing rows, down and back up",
         repeated("^N", 30) + repeated("^P", 30), true, 23},
        {"wide characters and marks under bytes mode", repeated("^N", 30), false, 23},
        {"a shifted long line moving with point", "^N^N^N^N^E" + repeated("^N", 30), true, 23},
        {"two windows on one buffer", "^X2" + repeated("^N", 14) + "^XO" + repeated("^N", 16) + "x" +
                                          repeated("^N", 3), false, 23},
        {"typing between scrolls", repeated("^N", 24) + "ab<CR>" + repeated("^N", 3) + "^K" + repeated("^P", 30),
         true, 23},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.args = {"lines.txt"};
        o.files = {{"lines.txt", mixed_lines(120)}};
        o.utf8 = c.utf8;
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("plain 6")) << s.screen();
        s.keys_one_by_one(c.keys, 15);
        s.settle(100);
        std::vector<std::string> drawn = rows_with_video(s, c.window_rows);
        s.keys("^U80M-^T");
        s.settle(100);
        EXPECT_EQ(drawn, rows_with_video(s, c.window_rows)) << s.screen();
    }
}

}  // namespace
