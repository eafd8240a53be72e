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
