// Word wrap in the running editor: in WRAP mode, typing past the fill column
// moves the last word to a new line.
#include <gtest/gtest.h>

#include "e2e/harness.hpp"

TEST(WordE2E, WrapModeBreaksLinesWhileTyping)
{
    Session s;
    s.keys("^U30^XF");
    s.keys("^XMwrap<CR>");
    ASSERT_TRUE(s.wait_for_text("Wrap")) << s.screen();
    s.keys("the quick brown fox jumps over the lazy dog again and again and once more");
    ASSERT_TRUE(s.wait_for_row(2, "and once more")) << s.screen();
    EXPECT_EQ(s.row(0), "the quick brown fox jumps over");
    EXPECT_EQ(s.row(1), "the lazy dog again and again");
    EXPECT_EQ(s.cursor_row(), 2);
    EXPECT_EQ(s.cursor_col(), 13);
}

TEST(WordE2E, FillParagraphRefillsTheParagraph)
{
    Session s;
    s.keys("^U20^XF");
    s.keys("The quick brown<CR>fox jumps. Over<CR>the lazy dog");
    ASSERT_TRUE(s.wait_for_row(2, "the lazy dog")) << s.screen();
    s.keys("M-q");
    ASSERT_TRUE(s.wait_for_row(1, "jumps.  Over the")) << s.screen();
    EXPECT_EQ(s.row(0), "The quick brown fox");
    EXPECT_EQ(s.row(2), "lazy dog");
}

// A line with no blank to break at: the keys typed in the middle of it still
// land at the cursor, and the line breaks there rather than at its end.
TEST(WordE2E, WrapModeMidLineWithoutABlankKeepsTheCursorsPlace)
{
    struct Case {
        const char *key;
        const char *row0, *row1, *row2;
        int cursor_row, cursor_col;
    };
    const Case cases[] = {
        {" ", "abcdefghijkl", " mnop", "", 1, 1},
        {"<CR>", "abcdefghijkl", "", "mnop", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Session s;
        s.keys("^U10^XF");
        s.keys("^XMwrap<CR>");
        ASSERT_TRUE(s.wait_for_text("Wrap")) << s.screen();
        s.keys("abcdefghijklmnop");
        ASSERT_TRUE(s.wait_for_row(0, "abcdefghijklmnop")) << s.screen();
        s.keys_one_by_one("^B^B^B^B");
        ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 12; })) << s.screen();
        s.keys(c.key);
        s.keys("^L");
        s.settle();
        EXPECT_EQ(s.row(0), c.row0) << s.screen();
        EXPECT_EQ(s.row(1), c.row1) << s.screen();
        EXPECT_EQ(s.row(2), c.row2) << s.screen();
        EXPECT_EQ(s.cursor_row(), c.cursor_row);
        EXPECT_EQ(s.cursor_col(), c.cursor_col);
    }
}
