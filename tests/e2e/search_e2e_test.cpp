// Searching and replacing in the running editor.
#include <gtest/gtest.h>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;

SessionOptions with_file(const std::string &name, const std::string &text)
{
    SessionOptions o;
    o.files = {{name, text}};
    o.args = {name};
    return o;
}

}  // namespace

TEST(SearchE2E, SearchForwardWithAPatternSpanningLines)
{
    Session s(with_file("notes.txt", "alpha\nbeta gamma\nalpha\nbetween\n"));
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
    s.keys("^Sa<CR>bet");
    ASSERT_TRUE(s.wait_for_text("a<NL>bet")) << s.screen();  // Return shows as <NL> in the answer
    s.keys("<ESC>");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 1 && s.cursor_col() == 3; })) << s.screen();
    s.keys("^S");  // the default is offered and taken
    ASSERT_TRUE(s.wait_for_text("Search (a<NL>bet)<Meta>:")) << s.screen();
    s.keys("<ESC>");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 3 && s.cursor_col() == 3; })) << s.screen();
    s.keys("^S<ESC>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "Not found")) << s.screen();
}

TEST(SearchE2E, ReplaceStringOverAFileAndSave)
{
    Session s(with_file("list.txt", "foo bar foo\nfoo\nfood\n"));
    ASSERT_TRUE(s.wait_for_row(0, "foo bar foo")) << s.screen();
    s.keys("M-Rfoo<ESC>");
    ASSERT_TRUE(s.wait_for_text("with ()<Meta>:")) << s.screen();
    s.keys("baz<ESC>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "4 substitutions")) << s.screen();
    ASSERT_TRUE(s.wait_for_row(0, "baz bar baz")) << s.screen();
    EXPECT_EQ(s.row(1), "baz");
    EXPECT_EQ(s.row(2), "bazd");
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for([&] { return s.output().find("(Wrote 3 lines)") != std::string::npos; })) << s.screen();
    EXPECT_EQ(s.read_file("list.txt"), "baz bar baz\nbaz\nbazd\n");
}

TEST(SearchE2E, QueryReplaceAnswersYesNoAndDoRest)
{
    Session s(with_file("q.txt", "a1 a2 a3 a4 a5\n"));
    ASSERT_TRUE(s.wait_for_row(0, "a1 a2 a3 a4 a5")) << s.screen();
    s.keys("M-^Ra<ESC>b<ESC>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "Replace 'a' with 'b'?")) << s.screen();
    // The question is written first, then the forced update puts the cursor at the match.
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 0 && s.cursor_col() == 0; })) << s.screen();
    s.keys_one_by_one("y");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 3; })) << s.screen();
    s.keys_one_by_one("n");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 6; })) << s.screen();
    s.keys("!");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "4 substitutions")) << s.screen();
    ASSERT_TRUE(s.wait_for_row(0, "b1 a2 b3 b4 b5")) << s.screen();
}

TEST(SearchE2E, IncrementalSearchHandsTheEndingKeyToTheLoop)
{
    Session s(with_file("i.txt", "alpha beta gamma\n"));
    ASSERT_TRUE(s.wait_for_row(0, "alpha beta gamma")) << s.screen();
    s.keys("^XSbe");
    ASSERT_TRUE(s.wait_for_text("ISearch:  ()<Meta>: be")) << s.screen();
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 0 && s.cursor_col() == 8; })) << s.screen();
    s.keys("^F");  // ends the search, then runs as forward-character
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 0 && s.cursor_col() == 9; })) << s.screen();
    s.keys("x");
    ASSERT_TRUE(s.wait_for_row(0, "alpha betxa gamma")) << s.screen();
}

TEST(SearchE2E, KeyboardMacroReplaysTheKeyThatEndedTheSearchOnce)
{
    Session s(with_file("m.txt", "alpha beta beta beta\n"));
    ASSERT_TRUE(s.wait_for_row(0, "alpha beta beta beta")) << s.screen();
    s.keys_one_by_one("^X(^XSbe^F^X)");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 0 && s.cursor_col() == 9; })) << s.screen();
    s.keys_one_by_one("^XE");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 0 && s.cursor_col() == 14; })) << s.screen();
    s.settle();
    EXPECT_EQ(s.cursor_col(), 14) << s.screen();
}

// A cursor key pressed to leave the search runs as that key: its escape ends
// the search and the rest of its sequence is not typed into the text. The
// same holds when a keyboard macro replays it.
TEST(SearchE2E, ACursorKeyEndsTheSearchAndMoves)
{
    Session s(with_file("c.txt", "one\ntwo\nthree\n"));
    ASSERT_TRUE(s.wait_for_row(2, "three")) << s.screen();
    s.keys_one_by_one("^X(^XSthr");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 2 && s.cursor_col() == 3; })) << s.screen();
    s.keys("<UP>");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 1 && s.cursor_col() == 3; })) << s.screen();
    s.keys_one_by_one("^X)^XE");
    s.settle();
    EXPECT_EQ(s.row(0), "one");
    EXPECT_EQ(s.row(1), "two");
    EXPECT_EQ(s.row(2), "three");
    EXPECT_EQ(s.cursor_row(), 1) << s.screen();
}

// An incremental search that reaches its limit of keys ends there; the keys
// typed after that run as commands, even when they look like the rest of a
// cursor key's sequence (no escape was typed to end the search).
TEST(SearchE2E, IncrementalSearchEndsAtItsKeyLimit)
{
    Session s(with_file("k.txt", "abc\nxyz\n"));
    ASSERT_TRUE(s.wait_for_row(1, "xyz")) << s.screen();
    std::string repeats;
    for (int i = 0; i < 254; ++i) repeats += "^S";
    s.keys("^XSb" + repeats + "[B");
    ASSERT_TRUE(s.wait_for_row(0, "ab[Bc")) << s.screen();
    s.settle();
    EXPECT_EQ(s.row(0), "ab[Bc");
    EXPECT_EQ(s.row(1), "xyz");
    EXPECT_EQ(s.cursor_row(), 0);
}
