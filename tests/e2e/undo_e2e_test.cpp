// Undo and redo in the running editor: typing and killing taken back and
// made again, the changed mark following, and the file saved as undone.
#include <gtest/gtest.h>

#include "e2e/harness.hpp"

namespace {

// The mode line of the only window: its row shows the change marker "*".
bool marked_changed(const Session &s) { return s.row(s.rows() - 2).find('*') != std::string::npos; }

}  // namespace

TEST(UndoE2E, TypingKillingUndoingAndSaving)
{
    SessionOptions o;
    o.args = {"notes.txt"};
    o.files = {{"notes.txt", "first line\nsecond line\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "first line")) << s.screen();
    EXPECT_TRUE(s.wait_for([&] { return !marked_changed(s); })) << s.screen();
    s.keys("^E and more");
    ASSERT_TRUE(s.wait_for_row(0, "first line and more")) << s.screen();
    EXPECT_TRUE(s.wait_for([&] { return marked_changed(s); })) << s.screen();
    s.keys("^N^A");
    s.keys_one_by_one("^K");
    ASSERT_TRUE(s.wait_for_row(1, "")) << s.screen();
    // ^_ takes back the kill, then the typing a word at a time.
    s.keys_one_by_one("^_");
    ASSERT_TRUE(s.wait_for_row(1, "second line")) << s.screen();
    s.keys_one_by_one("^_");
    ASSERT_TRUE(s.wait_for_row(0, "first line and")) << s.screen();
    EXPECT_EQ(s.cursor_row(), 0);
    s.keys_one_by_one("^XU");
    ASSERT_TRUE(s.wait_for_row(0, "first line")) << s.screen();
    ASSERT_TRUE(s.wait_for([&] { return !marked_changed(s); })) << s.screen();
    s.keys_one_by_one("^_");
    ASSERT_TRUE(s.wait_for_text("(Nothing to undo)")) << s.screen();
    // Redo the typing of " and", then save: the file holds what is shown.
    s.keys_one_by_one("M-_");
    ASSERT_TRUE(s.wait_for_row(0, "first line and")) << s.screen();
    EXPECT_TRUE(s.wait_for([&] { return marked_changed(s); })) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 2 lines)")) << s.screen();
    EXPECT_EQ(s.read_file("notes.txt"), "first line and\nsecond line\n");
    EXPECT_TRUE(s.wait_for([&] { return !marked_changed(s); })) << s.screen();
    // Undo after the save marks the buffer changed again; redo comes back
    // to the saved text and clears the mark.
    s.keys_one_by_one("^_");
    ASSERT_TRUE(s.wait_for_row(0, "first line")) << s.screen();
    EXPECT_TRUE(s.wait_for([&] { return marked_changed(s); })) << s.screen();
    s.keys_one_by_one("M-_");
    ASSERT_TRUE(s.wait_for_row(0, "first line and")) << s.screen();
    ASSERT_TRUE(s.wait_for([&] { return !marked_changed(s); })) << s.screen();
}

TEST(UndoE2E, UndoIsListedByDescribeKeyAndApropos)
{
    Session s;
    s.keys("^X?^_");
    ASSERT_TRUE(s.wait_for_text("^_ undo")) << s.screen();
    s.keys("M-Aundo<CR>");
    ASSERT_TRUE(s.wait_for_text("^XU")) << s.screen();
}
