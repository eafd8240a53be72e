// The editor under the terminal types users have: the first screen,
// scrolling both ways, a split window, mode lines in standout, a resize, a
// terminal put back as it was when the editor leaves, and jumps whose rows are
// moved with the terminal's scroll before they are mended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include <string>

#include "e2e/harness.hpp"

namespace {

struct TerminalCase {
    const char *term;
    bool italic_standout;  // its "so" string is ESC [ 3 m, which the test's emulator shows in italics
    const char *end_string;  // the "te" string sent on leaving; "" when it has none
    bool padded_motion = false;  // a cursor motion carries padding bytes
};

const TerminalCase terminal_cases[] = {
    {"xterm", false, "\x1b[?1049l\x1b[23;0;0t"},
    {"xterm-256color", false, "\x1b[?1049l\x1b[23;0;0t"},
    {"screen", true, "\x1b[?1049l"},
    {"screen-256color", true, "\x1b[?1049l"},
    {"tmux-256color", false, "\x1b[?1049l"},
    {"linux", false, ""},
    {"vt100", false, "", true},
    {"vt220", false, ""},
    {"rxvt-unicode-256color", false, "\x1b[r\x1b[?1049l"},
};

void PrintTo(const TerminalCase &c, std::ostream *os) { *os << c.term; }

std::string numbered_lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

class Terminals : public ::testing::TestWithParam<TerminalCase> {
protected:
    // A session under this terminal type, editing `file` holding `text`.
    SessionOptions editing(const char *file, const std::string &text) const
    {
        SessionOptions o;
        o.env = {{"TERM", GetParam().term}};
        o.args = {file};
        o.files = {{file, text}};
        return o;
    }
    // Every cell of row r is in the terminal's standout.
    bool standout_row(const Session &s, int r) const
    {
        for (int c = 0; c < s.cols(); ++c)
            if (!(GetParam().italic_standout ? s.italic(r, c) : s.reverse(r, c))) return false;
        return true;
    }
    // Rows from..to show the lines first, first + 1, ...
    void expect_lines(const Session &s, int from, int to, int first) const
    {
        for (int r = from; r <= to; ++r)
            EXPECT_EQ(s.row(r), "line " + std::to_string(first + r - from)) << "row " << r << "\n" << s.screen();
    }
};

TEST_P(Terminals, DrawScrollSplitResizeAndLeave)
{
    Session s(editing("lines.txt", numbered_lines(100)));
    // The first screen: 22 rows of text, the mode line, the message line.
    ASSERT_TRUE(s.wait_for_row(21, "line 22")) << s.screen();
    expect_lines(s, 0, 21, 1);
    EXPECT_TRUE(s.row(22).starts_with("-- VelmoEdit 1.4.09: lines.txt")) << s.row(22);
    EXPECT_TRUE(standout_row(s, 22)) << s.screen();
    EXPECT_FALSE(standout_row(s, 21));
    EXPECT_EQ(s.cursor_row(), 0);

    // Scrolling down line by line past the bottom, then back up past the top.
    // Each key waits for its move, so that none is collapsed as typeahead.
    for (int line = 2; line <= 26; ++line) {
        s.send("\x0e");  // ^N
        int row = line <= 22 ? line - 1 : 21;
        ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == row && s.row(row) == "line " + std::to_string(line); }))
            << s.screen();
    }
    expect_lines(s, 0, 21, 5);
    EXPECT_EQ(s.cursor_row(), 21);
    EXPECT_NE(s.output().find("\x1b[1;22r"), std::string::npos) << "the window's rows were scrolled by the terminal";
    for (int line = 25; line >= 1; --line) {
        s.send("\x10");  // ^P
        int row = line >= 5 ? line - 5 : 0;
        ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == row && s.row(row) == "line " + std::to_string(line); }))
            << s.screen();
    }
    expect_lines(s, 0, 21, 1);
    EXPECT_EQ(s.cursor_row(), 0);
    EXPECT_TRUE(standout_row(s, 22));

    // A split: two windows on the file, each with its mode line.
    s.keys("^X2");
    ASSERT_TRUE(s.wait_for([&] { return s.row(10).find("lines.txt") != std::string::npos; })) << s.screen();
    EXPECT_TRUE(standout_row(s, 10)) << s.screen();
    EXPECT_TRUE(standout_row(s, 22)) << s.screen();
    expect_lines(s, 0, 9, 1);
    expect_lines(s, 11, 21, 1);

    // A larger terminal: both windows grow, the mode lines follow.
    s.resize(30, 100);
    ASSERT_TRUE(s.wait_for([&] { return s.row(28).find("lines.txt") != std::string::npos; })) << s.screen();
    EXPECT_TRUE(standout_row(s, 28)) << s.screen();
    EXPECT_EQ(s.row(29), "");
    int upper_mode_line = -1;
    for (int r = 0; r < 28; ++r)
        if (s.row(r).find("VelmoEdit") != std::string::npos) upper_mode_line = r;
    ASSERT_GT(upper_mode_line, 0) << s.screen();
    EXPECT_TRUE(standout_row(s, upper_mode_line)) << s.screen();
    expect_lines(s, 0, upper_mode_line - 1, 1);

    // Leaving: the terminal's modes and its whole-screen scroll region are
    // back, and the end string (leaving the alternate screen) is the last
    // thing sent but a line end.
    size_t before_exit = s.output().size();
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(s.tty_echo());
    EXPECT_TRUE(s.tty_canonical());
    std::string last = s.output().substr(before_exit);
    std::string all = s.output();
    std::smatch region;
    std::string last_region;
    for (auto it = all.cbegin(); std::regex_search(it, all.cend(), region, std::regex("\x1b\\[[0-9]+;[0-9]+r"));
         it = region[0].second)
        last_region = region.str();
    EXPECT_EQ(last_region, "\x1b[1;30r") << "the scroll region is the whole screen again";
    std::string te = GetParam().end_string;
    if (!te.empty()) {
        size_t at = last.rfind(te);
        ASSERT_NE(at, std::string::npos) << testing::PrintToString(last);
        EXPECT_EQ(last.find_first_not_of("\r\n", at + te.size()), std::string::npos)
            << "only a line end follows the end string: " << testing::PrintToString(last.substr(at));
        EXPECT_EQ(s.row(0), "") << "the screen from before the editor is back\n" << s.screen();
    } else {
        EXPECT_EQ(s.cursor_row(), 29) << "the cursor waits on the last row";
    }
}

// Lines in a pattern that repeats every seven lines, each with its number:
// after a jump the rows on screen nearly show the wanted ones a row away, so
// the update moves them with the terminal's scroll and mends them.
std::string patterned_line(int i)
{
    static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};
    std::string text = std::to_string(100000 + i);
    for (int k = 0; k < 5; ++k) text += std::string(" ") + words[(i + k) % 7];
    return text;
}

std::string patterned_lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += patterned_line(i) + "\n";
    return text;
}

TEST_P(Terminals, JumpsInPatternedTextShowTheRightRows)
{
    Session s(editing("pattern.txt", patterned_lines(3000)));
    ASSERT_TRUE(s.wait_for_row(21, patterned_line(22))) << s.screen();
    // Every text row shows the line that follows the one above it, and the
    // cursor's row shows `line`.
    auto shows_around = [&](int line) {
        int top = std::atoi(s.row(0).substr(0, 6).c_str()) - 100000;
        if (top < 1) return false;
        for (int r = 0; r < 22; ++r)
            if (s.row(r) != patterned_line(top + r)) return false;
        return s.row(s.cursor_row()).starts_with(std::to_string(100000 + line));
    };
    // Each jump sends well under half of what the first screen took (under
    // it, where each cursor motion carries padding). Rewriting the rows
    // where they stand takes about as much as the first screen.
    const size_t first_screen = s.output().size();
    const size_t most = GetParam().padded_motion ? first_screen : first_screen / 2;
    size_t before = first_screen;
    s.send(std::string(1999, '\x0e'));  // ^N 1,999 times in one write
    ASSERT_TRUE(s.wait_for([&] { return shows_around(2000); })) << s.screen();
    EXPECT_TRUE(standout_row(s, 22)) << s.screen();
    EXPECT_LT(s.output().size() - before, most);
    before = s.output().size();
    s.send(std::string(1500, '\x10'));  // ^P 1,500 times
    ASSERT_TRUE(s.wait_for([&] { return shows_around(500); })) << s.screen();
    EXPECT_TRUE(standout_row(s, 22)) << s.screen();
    EXPECT_LT(s.output().size() - before, most);
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTerminal, Terminals, ::testing::ValuesIn(terminal_cases),
                         [](const ::testing::TestParamInfo<TerminalCase> &info) {
                             std::string name = info.param.term;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
