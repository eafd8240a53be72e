// Word wrap in the running editor: in WRAP mode, typing past the fill column
// moves the last word to a new line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.hpp"

// Filling while typing and on request: each case sets the fill column, turns
// modes on, types and runs its keys, then shows the rows it expects.
TEST(WordE2E, WrapAndFillLayTheWordsOut)
{
    struct Case {
        const char *name;
        const char *setup;  // keys sent first; the mode line must then show `mode`
        const char *mode;
        const char *keys;
        std::vector<std::string> rows;  // rows 0, 1, ... afterwards
        int cursor_row, cursor_col;     // -1: not checked
    };
    const Case cases[] = {
        {"wrap mode breaks lines while typing", "^U30^XF^XMwrap<CR>", "Wrap",
         "the quick brown fox jumps over the lazy dog again and again and once more",
         {"the quick brown fox jumps over", "the lazy dog again and again", "and once more"}, 2, 13},
        {"fill-paragraph refills the paragraph", "^U20^XF", "VelmoEdit",
         "The quick brown<CR>fox jumps. Over<CR>the lazy dog" "M-q",
         {"The quick brown fox", "jumps.  Over the", "lazy dog"}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.keys(c.setup);
        ASSERT_TRUE(s.wait_for_text(c.mode)) << s.screen();
        s.keys(c.keys);
        auto shown = [&] {
            for (size_t r = 0; r < c.rows.size(); ++r)
                if (s.row(static_cast<int>(r)) != c.rows[r]) return false;
            return true;
        };
        EXPECT_TRUE(s.wait_for(shown)) << s.screen();
        if (c.cursor_row >= 0) {
            EXPECT_EQ(s.cursor_row(), c.cursor_row);
            EXPECT_EQ(s.cursor_col(), c.cursor_col);
        }
    }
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
