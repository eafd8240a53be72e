// Windows in the running editor: splitting, moving between and deleting
// windows, and keeping the layout when the terminal changes size.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "e2e/harness.hpp"

namespace {

// Rows of the screen that show a mode line.
std::vector<int> mode_line_rows(const Session &s)
{
    std::vector<int> rows;
    for (int r = 0; r < s.rows(); ++r)
        if (s.row(r).find("VelmoEdit") != std::string::npos) rows.push_back(r);
    return rows;
}

bool mode_lines_are(Session &s, const std::vector<int> &expected)
{
    return s.wait_for([&] { return mode_line_rows(s) == expected; });
}

std::string describe(const Session &s)
{
    std::string out = "mode lines at";
    for (int r : mode_line_rows(s)) out += " " + std::to_string(r);
    return out + "\n" + s.screen();
}

// One step of typing a reply: the keys, and the message line after them.
struct ReplyStep {
    const char *keys;
    const char *shown;
};

// Types each step's keys and checks that the message line, row `row`, shows
// the step's text once the editor is idle; with `cursor_after`, that the
// cursor waits just after it too.
void type_reply_steps(Session &s, int row, std::initializer_list<ReplyStep> steps, bool cursor_after = false)
{
    for (const ReplyStep &step : steps) {
        SCOPED_TRACE(step.keys);
        s.keys(step.keys);
        EXPECT_TRUE(s.wait_for_row(row, step.shown)) << describe(s);
        s.settle();
        EXPECT_EQ(s.row(row), step.shown) << describe(s);
        if (cursor_after) {
            EXPECT_EQ(s.cursor_col(), static_cast<int>(std::string(step.shown).size())) << describe(s);
        }
    }
}

}  // namespace

TEST(WindowE2E, SplitSwitchAndDeleteOthers)
{
    Session s;
    ASSERT_TRUE(mode_lines_are(s, {22})) << describe(s);
    s.keys("first<CR>second");
    ASSERT_TRUE(s.wait_for_row(1, "second"));

    s.keys("^X2");
    ASSERT_TRUE(mode_lines_are(s, {10, 22})) << describe(s);
    // Both windows show the buffer from its first line.
    EXPECT_EQ(s.row(0), "first");
    EXPECT_EQ(s.row(11), "first");
    EXPECT_EQ(s.row(12), "second");
    EXPECT_LT(s.cursor_row(), 10);

    s.keys("^XO");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() > 10 && s.cursor_row() < 22; })) << describe(s);
    s.keys("!");
    // Typing in the lower window shows in both.
    ASSERT_TRUE(s.wait_for_row(12, "second!")) << describe(s);
    EXPECT_TRUE(s.wait_for_row(1, "second!")) << describe(s);

    s.keys("^X1");
    ASSERT_TRUE(mode_lines_are(s, {22})) << describe(s);
    EXPECT_EQ(s.row(1), "second!");
    EXPECT_EQ(s.row(11), "");
}

TEST(WindowE2E, TerminalResizeKeepsTheWindowsTiled)
{
    Session s;
    s.keys("hello^X2");
    ASSERT_TRUE(mode_lines_are(s, {10, 22})) << describe(s);
    ASSERT_EQ(s.row(11), "hello");

    // Fewer rows: the bottom window keeps its top row and loses rows below.
    s.resize(20, 80);
    ASSERT_TRUE(mode_lines_are(s, {10, 18})) << describe(s);

    // Too few rows for the bottom window: it goes, the top one fills the
    // screen. (Cutting the old screen short shows the same mode line, so
    // wait for the message line to take the row that showed "hello".)
    s.resize(12, 80);
    ASSERT_TRUE(s.wait_for([&] { return mode_line_rows(s) == std::vector<int>{10} && s.row(11).empty(); }))
        << describe(s);

    // More rows go to the bottom window.
    s.resize(24, 80);
    ASSERT_TRUE(mode_lines_are(s, {22})) << describe(s);
    s.keys("!");
    EXPECT_TRUE(s.wait_for_row(0, "hello!")) << describe(s);
}

// Sizes that change faster than the screen is redrawn: the last one wins,
// however the signals fall between the waits for keys.
TEST(WindowE2E, RapidResizesEndAtTheLastSize)
{
    Session s;
    s.keys("hello");
    ASSERT_TRUE(s.wait_for_row(0, "hello")) << describe(s);
    for (int i = 0; i < 20; ++i) {
        s.resize(12 + i % 7, 80);
        if (i % 3 == 0) s.settle(5, 50);
    }
    s.resize(24, 80);
    ASSERT_TRUE(mode_lines_are(s, {22})) << describe(s);
    s.keys("!");
    EXPECT_TRUE(s.wait_for_row(0, "hello!")) << describe(s);
}

// A size change while a question or a reply is on the message line paints it
// again, and what is typed next goes on after it, not over the text.
TEST(WindowE2E, AResizeKeepsTheQuestionOrReplyOnTheMessageLine)
{
    struct Case {
        const char *keys;   // typed before the resize
        const char *shown;  // the message line before and after it
        const char *more;   // typed after it
        const char *then;   // the message line then
        const char *text;   // the first row all along
    } cases[] = {
        {"^X^Fab", "Find file: ab", "c", "Find file: abc", ""},
        {"x^X^C", "Modified buffers exist. Leave anyway (y/n)?", "n", "", "x"},
        {"M-xset-f", ": set-f", "<DEL>", ": set-", ""},
        {"xabc M-<^XSab", "ISearch:  ()<Meta>: ab", "c", "ISearch:  ()<Meta>: abc", "xabc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        Session s;
        s.keys(c.keys);
        ASSERT_TRUE(s.wait_for_row(23, c.shown)) << describe(s);
        s.resize(20, 70);
        ASSERT_TRUE(mode_lines_are(s, {18})) << describe(s);
        EXPECT_TRUE(s.wait_for_row(19, c.shown)) << describe(s);
        s.keys(c.more);
        EXPECT_TRUE(s.wait_for_row(19, c.then)) << describe(s);
        EXPECT_EQ(s.row(0), c.text) << describe(s);
    }
}

// A reply cut short when the screen narrows: erasing takes the characters off
// from the cut and never eats into the prompt; what is typed past the cut
// stays in the reply but does not show until the text is erased back to it.
TEST(WindowE2E, ErasingAReplyCutByANarrowerScreenKeepsThePrompt)
{
    SessionOptions o;
    o.rows = 10;
    o.cols = 40;
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("^XBabcdefghijklmn");
    ASSERT_TRUE(s.wait_for_row(9, "Use buffer: abcdefghijklmn")) << describe(s);
    s.resize(10, 20);
    ASSERT_TRUE(s.wait_for_row(9, "Use buffer: abcdefg")) << describe(s);
    type_reply_steps(s, 9,
                     {
                         {"p", "Use buffer: abcdefg"},
                         {"<BS><BS><BS><BS><BS><BS><BS><BS>", "Use buffer: abcdefg"},  // p and n to h, past the cut
                         {"<BS><BS>", "Use buffer: abcde"},
                         {"<BS><BS><BS><BS><BS>", "Use buffer:"},
                         {"<BS>xyz", "Use buffer: xyz"},
                     });
    EXPECT_EQ(s.cursor_col(), 15);
    s.keys("<CR>");
    s.resize(10, 40);
    EXPECT_TRUE(s.wait_for([&] { return s.screen().find("VelmoEdit 1.4.09: xyz") != std::string::npos; }))
        << describe(s);
}

// A reply that ran past a narrow screen shows whole once the screen has grown
// wider and the next character is typed.
TEST(WindowE2E, TypingAfterTheScreenWidensShowsTheWholeReply)
{
    SessionOptions o;
    o.rows = 10;
    o.cols = 20;
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("^XBabcdefghijklmn");
    ASSERT_TRUE(s.wait_for_row(9, "Use buffer: abcdefg")) << describe(s);
    s.resize(10, 40);
    ASSERT_TRUE(s.wait_for_row(9, "Use buffer: abcdefg")) << describe(s);
    type_reply_steps(s, 9,
                     {
                         {"o", "Use buffer: abcdefghijklmno"},
                         {"<BS><BS>", "Use buffer: abcdefghijklm"},
                     },
                     true);
}

// A question or message cut short by a narrow screen shows whole again when
// the screen grows back, so the (y/n) of a question can be read and answered.
TEST(WindowE2E, AQuestionOrMessageCutByANarrowScreenShowsWholeWhenItWidens)
{
    struct Case {
        const char *keys;  // typed on the wide screen
        const char *full;  // the message line then, and again after narrowing and widening
        int narrow;        // the columns of the narrow screen
        const char *cut;   // the message line on the narrow screen
        bool question;     // the cursor waits after the text
    } cases[] = {
        {"x^X^C", "Modified buffers exist. Leave anyway (y/n)?", 29, "Modified buffers exist. Leav", true},
        {"^X)", "%Macro not active", 12, "%Macro not", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        Session s;
        s.keys(c.keys);
        ASSERT_TRUE(s.wait_for_row(23, c.full)) << describe(s);
        s.resize(24, c.narrow);
        ASSERT_TRUE(s.wait_for_row(23, c.cut)) << describe(s);
        s.resize(24, 80);
        EXPECT_TRUE(s.wait_for_row(23, c.full)) << describe(s);
        if (c.question) {
            EXPECT_EQ(s.cursor_col(), static_cast<int>(std::string(c.full).size()) + 1) << describe(s);
        }
    }
    Session s;
    s.keys("x^X^C");
    ASSERT_TRUE(s.wait_for_row(23, cases[0].full)) << describe(s);
    s.resize(24, 29);
    ASSERT_TRUE(s.wait_for_row(23, cases[0].cut)) << describe(s);
    s.resize(24, 80);
    ASSERT_TRUE(s.wait_for_row(23, cases[0].full)) << describe(s);
    s.keys("y");  // the answer still reaches the question
    int status = -1;
    EXPECT_TRUE(s.wait_exit(&status)) << describe(s);
    EXPECT_EQ(status, 0);
}
