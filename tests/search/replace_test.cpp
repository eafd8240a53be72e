// replace-string and query-replace-string: counts, the query answers, the
// one-step undo, empty matches, and a large replacement.

#include "command/commands.hpp"
#include "search/search_fixture.hpp"
#include "search/search_state.hpp"

namespace {

TEST(SearchReplace, ReplacesEveryMatchAfterPoint)
{
    fresh_search("foo bar foo\nfoofoo");
    set_point_index(1);
    type("foo\x1bx\x1b");
    EXPECT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "foo bar x\nxx");
    EXPECT_EQ(message_line(), "3 substitutions");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
}

TEST(SearchReplace, CountsAndRefusals)
{
    fresh_search("a a a");
    type("a\x1b" "b\x1b");
    EXPECT_EQ(replace_string(TRUE, 2), TRUE);
    EXPECT_EQ(buffer_text(), "b b a");

    fresh_search("a a a");
    type("a\x1b" "b\x1b");
    EXPECT_EQ(replace_string(TRUE, 0), TRUE);
    EXPECT_EQ(buffer_text(), "a a a");
    EXPECT_EQ(message_line(), "0 substitutions");

    fresh_search("a a a");
    type("a\x1b" "b\x1b");
    EXPECT_EQ(replace_string(TRUE, -1), FALSE);
    EXPECT_EQ(fake.input.size(), 4u);  // no prompt was read

    fresh_search("a a a", MODE_VIEW);
    type("a\x1b" "b\x1b");
    EXPECT_EQ(replace_string(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "a a a");
}

TEST(SearchReplace, EmptyReplacementDeletesEachMatch)
{
    fresh_search("xaxbx\nx");
    type("x\x1b\x1b");
    EXPECT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "ab\n");
    EXPECT_EQ(message_line(), "4 substitutions");
}

TEST(SearchReplace, PatternEndingInALineEndStopsOnTheLastLine)
{
    fresh_search("abc\nabc");
    type("c\r\x1bX\x1b");
    EXPECT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "abXabX");
    EXPECT_EQ(message_line(), "2 substitutions");
}

struct QueryCase {
    const char *text;
    const char *pattern;
    const char *replacement;
    const char *answers;
    int result;
    const char *after;
    int point;           // point index at the end
    const char *message; // message line at the end
};

TEST(SearchReplace, QueryAnswers)
{
    const QueryCase cases[] = {
        {"aaaa", "aa", "b", "ny", TRUE, "aba", 2, "1 substitutions"},
        {"a a a a", "a", "b", "nyny", TRUE, "a b a b", 7, "2 substitutions"},
        {"a a a a", "a", "b", "n!", TRUE, "a b b b", 7, "3 substitutions"},
        {"a a a", "a", "b", "YN ", TRUE, "b a b", 5, "2 substitutions"},
        {"a a a", "a", "b", "y\x07", FALSE, "b a a", 2, "Aborted!"},
        {"xa a a", "a", "b", "yy.", FALSE, "xb b a", 0, "Aborted!"},
        {"a a", "a", "bb", "yu\x07", FALSE, "a a", 0, "Aborted!"},  // undo: back at the first a
        {"a a", "a", "bb", "yuyy", TRUE, "bb bb", 5, "2 substitutions"},
        {"a a", "a", "b", "uyy", TRUE, "b b", 3, "2 substitutions"},  // nothing to undo yet
        {"a a a", "a", "b", "yyunn", TRUE, "b a a", 5, "1 substitutions"},
        {"a a", "a", "b", "?zyy", TRUE, "b b", 3, "2 substitutions"},
        // An undo asked at a match on the last line makes the restored text,
        // on an earlier line, the current match: the match on the last line
        // still comes next.
        {"abc\nabc", "c\r", "X", "yuyy", TRUE, "abXabX", 6, "2 substitutions"},
        {"abc\nabc", "c\r", "X", "yuny", TRUE, "abc\nabX", 7, "1 substitutions"},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " answers " + c.answers);
        fresh_search(c.text);
        type(std::string(c.pattern) + "\x1b" + c.replacement + "\x1b" + c.answers);
        EXPECT_EQ(query_replace_string(FALSE, 1), c.result);
        EXPECT_EQ(buffer_text(), c.after);
        EXPECT_EQ(point_index(), c.point);
        EXPECT_EQ(message_line(), c.message);
        EXPECT_EQ(fake.input_exhausted, 0);
    }
}

TEST(SearchReplace, QuestionAndHelpAreShown)
{
    fresh_search("a%b");
    type("%\x1b\t\x1b?\x07");
    EXPECT_EQ(query_replace_string(FALSE, 1), FALSE);
    EXPECT_NE(fake.output.find("Replace '%' with '^I'? "), std::string::npos);
    EXPECT_NE(fake.output.find("(Y)es, (N)o, (!)Do rest, (U)ndo last, (^G)Abort, (.)Abort back, (?)Help: "),
              std::string::npos);
}

TEST(SearchReplace, UndoBeepsWhenThereIsNothingToUndo)
{
    fresh_search("a a");
    type("a\x1b" "b\x1b" "yuu\x07");
    fake.beeps = 0;
    EXPECT_EQ(query_replace_string(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "a a");
    EXPECT_EQ(fake.beeps, 1);  // the second u only
}

TEST(SearchReplace, MagicUndoRestoresTheMatch)
{
    fresh_search("x foo foo", MODE_MAGIC);
    type("f.o\x1b<&>\x1byu\x07");
    EXPECT_EQ(query_replace_string(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "x foo foo");
    EXPECT_EQ(point_index(), 2);
    EXPECT_STREQ(search_state.match_text, "foo");
}

// A MAGIC pattern that can match the empty string still ends: after an empty
// match the loop steps one character on.
TEST(SearchReplace, EmptyMatchesDoNotLoopForever)
{
    const struct {
        const char *pattern;
        const char *text;
        const char *after;
    } rows[] = {
        {"x*", "ab", "-a-b"},
        {"x*", "axxb\nc", "-a--b-\n-c"},
        {"^", "ab\ncd\n", "> ab\n> cd\n"},
        {"$", "ab\ncd", "ab;\ncd"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.pattern);
        fresh_search(r.text, MODE_MAGIC);
        type(std::string(r.pattern) + "\x1b" + (r.pattern[0] == '^' ? "> " : r.pattern[0] == '$' ? ";" : "-") +
             "\x1b");
        EXPECT_EQ(replace_string(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), r.after);
    }
    fresh_search("ab", MODE_MAGIC);
    type("x*\x1b-\x1b" "nyn");
    EXPECT_EQ(query_replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "a-b");
}

// 100,000 replacements in a buffer of 100,000 lines (a scan that restarted
// from the top each time would not finish within the test's time limit).
TEST(SearchReplace, ManyReplacementsInALargeBuffer)
{
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "some foo text\n";
    fresh_search(text);
    type("foo\x1b" "bar\x1b");
    EXPECT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(message_line(), "100000 substitutions");
    EXPECT_EQ(buffer_text().substr(0, 27), "some bar text\nsome bar text");
}

}  // namespace
