// A user's journeys through the editor: each one types what a person would
// and checks the text on disk or on screen at the end.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;

SessionOptions editing(const std::string &name, const std::string &text)
{
    SessionOptions o;
    o.files = {{name, text}};
    o.args = {name};
    return o;
}

}  // namespace

// Open, edit, replace, save, leave; a second session reads the saved text.
TEST(UserJourney, EditReplaceSaveAndReopen)
{
    std::string dir_text;
    {
        Session s(editing("notes.txt", "the cat sat\nThe dog\n"));
        ASSERT_TRUE(s.wait_for_row(0, "the cat sat")) << s.screen();
        s.keys("M->new lineM-<");
        ASSERT_TRUE(s.wait_for_row(2, "new line")) << s.screen();
        s.keys("M-Rthe<ESC>a<ESC>");
        ASSERT_TRUE(s.wait_for_row(0, "a cat sat")) << s.screen();
        ASSERT_TRUE(s.wait_for_row(1, "a dog")) << s.screen();  // not EXACT: The matches too
        s.keys("^X^S");
        ASSERT_TRUE(s.wait_for_text("(Wrote 3 lines)")) << s.screen();
        EXPECT_EQ(s.read_file("notes.txt"), "a cat sat\na dog\nnew line\n");
        s.keys("^X^C");
        int status = -1;
        ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
        EXPECT_EQ(status, 0);
        dir_text = s.read_file("notes.txt");
    }
    Session again(editing("notes.txt", dir_text));
    EXPECT_TRUE(again.wait_for_row(0, "a cat sat")) << again.screen();
    EXPECT_TRUE(again.wait_for_row(2, "new line")) << again.screen();
}

// Query-replace: y replaces, n skips, ! does the rest.
TEST(UserJourney, QueryReplaceAnswers)
{
    Session s(editing("q.txt", "a a a a\n"));
    ASSERT_TRUE(s.wait_for_row(0, "a a a a")) << s.screen();
    s.keys("M-^Ra<ESC>b<ESC>");
    ASSERT_TRUE(s.wait_for_text("Replace 'a' with 'b'?")) << s.screen();
    s.keys_one_by_one("yn!");
    ASSERT_TRUE(s.wait_for_row(0, "b a b b")) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("q.txt"), "b a b b\n");
}

// Two windows on one buffer: text typed in one shows in both, and the
// other window keeps its own point.
TEST(UserJourney, SplitWindowsEditOneBuffer)
{
    Session s(editing("w.txt", "first\nsecond\n"));
    ASSERT_TRUE(s.wait_for_row(0, "first")) << s.screen();
    s.keys("^X2");
    ASSERT_TRUE(s.wait_for_text("w.txt")) << s.screen();
    s.settle();
    int lower_top = -1;
    for (int r = 1; r < MESSAGE_ROW; ++r)
        if (s.row(r) == "first") lower_top = r;
    ASSERT_GT(lower_top, 0) << s.screen();
    s.keys("^XO^N^Eend");  // in the lower window, at the end of line 2
    ASSERT_TRUE(s.wait_for_row(lower_top + 1, "secondend")) << s.screen();
    EXPECT_TRUE(s.wait_for_row(1, "secondend")) << s.screen();
    s.keys("^XOtop ");  // back in the upper window, still at its start
    ASSERT_TRUE(s.wait_for_row(0, "top first")) << s.screen();
    EXPECT_TRUE(s.wait_for_row(lower_top, "top first")) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 2 lines)")) << s.screen();
    EXPECT_EQ(s.read_file("w.txt"), "top first\nsecondend\n");
}

// A keyboard macro recorded once and replayed with a count.
TEST(UserJourney, RecordAndReplayKeyboardMacro)
{
    Session s(editing("m.txt", "one\ntwo\nthree\nfour\n"));
    ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
    s.keys("^X(");
    ASSERT_TRUE(s.wait_for_text("(Start macro)")) << s.screen();
    s.keys("- ^N^A^X)");
    ASSERT_TRUE(s.wait_for_text("(End macro)")) << s.screen();
    s.keys("^U3^XE");
    ASSERT_TRUE(s.wait_for_row(3, "- four")) << s.screen();
    EXPECT_EQ(s.row(0), "- one");
    EXPECT_EQ(s.row(1), "- two");
    EXPECT_EQ(s.row(2), "- three");
}

// The start-up file of the guide: its settings, modes and bindings are in
// force, and a procedure it stores runs by name.
TEST(UserJourney, StartupFileFromTheGuide)
{
    SessionOptions o = editing("r.txt", "x\n");
    o.files.push_back({".velmorc",
                       "; my start-up file\n"
                       "set $fillcol 72\n"
                       "add-global-mode WRAP\n"
                       "bind-to-key save-file FN1\n"
                       "bind-to-key next-window M-O\n"
                       "store-procedure greet\n"
                       "    write-message \"Hello\"\n"
                       "!endm\n"});
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("(Wrap)")) << s.screen();
    s.keys("^X?M-o");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, ": describe-key M-O next-window")) << s.screen();
    s.keys("^X?^[[1~");  // Home, as tmux and the Linux console send it
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, ": describe-key FN1 save-file")) << s.screen();
    s.keys("M-^Egreet<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "Hello")) << s.screen();
}
