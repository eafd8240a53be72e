// Editing in the running editor: numeric arguments, kill and yank, the ends
// of the buffer, and a closing brace typed in CMODE.
#include <gtest/gtest.h>

#include "e2e/harness.hpp"

// Types keys into a running editor and checks the text and cursor on its screen. Each test starts
// its own Session, and waits for one expected row or cursor position before reading the others,
// because the screen changes some time after the keys are sent.
TEST(EditE2E, UniversalArgumentRepeatsACharacter)
{
    Session s;
    s.keys("^U4x");
    ASSERT_TRUE(s.wait_for_row(0, "xxxx")) << s.screen();
    // Each further ^U multiplies by four, so two give 16, and the cursor ends at 4 + 16 = 20.
    s.keys("^U^Uy");
    ASSERT_TRUE(s.wait_for_row(0, "xxxx" + std::string(16, 'y'))) << s.screen();
    EXPECT_EQ(s.cursor_col(), 20);
}

TEST(EditE2E, KillTwiceThenYankRestoresTheLine)
{
    Session s;
    s.keys("one<CR>two<CR>three");
    ASSERT_TRUE(s.wait_for_row(2, "three")) << s.screen();
    s.keys("M-<");
    // The first ^K takes the text "one" and the second its line end. Both kills add up, so a
    // single yank brings back the whole line.
    s.keys_one_by_one("^K^K");
    ASSERT_TRUE(s.wait_for_row(0, "two")) << s.screen();
    EXPECT_EQ(s.row(1), "three");
    s.keys("^Y");
    ASSERT_TRUE(s.wait_for_row(1, "two")) << s.screen();
    EXPECT_EQ(s.row(0), "one");
    EXPECT_EQ(s.cursor_row(), 1);
    EXPECT_EQ(s.cursor_col(), 0);
    // Yanking does not use up the killed text, so it can be inserted again.
    s.keys("^Y");
    ASSERT_TRUE(s.wait_for_row(2, "two")) << s.screen();
    EXPECT_EQ(s.row(1), "one");
}

TEST(EditE2E, BeginningAndEndOfFile)
{
    Session s;
    s.keys("alpha<CR>beta<CR>gamma");
    ASSERT_TRUE(s.wait_for_row(2, "gamma")) << s.screen();
    s.keys("M-<");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 0 && s.cursor_col() == 0; })) << s.screen();
    s.keys("M->");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 3 && s.cursor_col() == 0; })) << s.screen();
    s.keys("!");  // typing at the end of the buffer starts a new last line
    ASSERT_TRUE(s.wait_for_row(3, "!")) << s.screen();
}

TEST(EditE2E, ClosingBraceInCmodeLinesUpWithItsOpener)
{
    Session s;
    s.keys("^XMcmode<CR>");
    ASSERT_TRUE(s.wait_for_text("Cmode")) << s.screen();
    s.keys("<TAB>if (x) {<CR>");
    // The new line takes the opener's indent of 8 plus one more tab stop, 16.
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 1 && s.cursor_col() == 16; })) << s.screen();
    s.keys("y;<CR>}");
    ASSERT_TRUE(s.wait_for_row(2, "        }")) << s.screen();
    EXPECT_EQ(s.row(1), "                y;");
    s.settle();
    // The brace moved back from column 16 to 8, which leaves the cursor at 9.
    EXPECT_EQ(s.cursor_row(), 2);
    EXPECT_EQ(s.cursor_col(), 9);
}

// insert-string with a line break in a new, empty buffer keeps the first
// line on the top row, as typing the same text does.
TEST(EditE2E, InsertStringWithALineBreakKeepsTheFirstLineInView)
{
    struct Case {
        const char *what;
        const char *keys;
        const char *first;
        const char *second;
    } cases[] = {
        {"reply with Return", "M-xinsert-string<CR>ab<CR>cd<ESC>", "ab", "cd"},
        {"command line", "M-xexecute-command-line<CR>insert-string a~nb<CR>", "a", "b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.keys(c.keys);
        ASSERT_TRUE(s.wait_for_row(1, c.second)) << s.screen();
        EXPECT_EQ(s.row(0), c.first) << s.screen();
        s.keys("^L");
        s.settle();
        EXPECT_EQ(s.row(0), c.first) << s.screen();
        EXPECT_EQ(s.row(22).find("Bot"), std::string::npos) << s.screen();
    }
}
