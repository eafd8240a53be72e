// The literal scanner, case folding, the search commands and their prompt.
#include <climits>
#include <cstring>

#include "command/commands.hpp"
#include "search/search_fixture.hpp"
#include "search/search_state.hpp"

namespace {

struct ScanCase {
    const char *text;
    int start;            // point index before the search
    const char *pattern;  // as typed
    bool reverse;
    bool exact;
    bool found;
    int point;            // point index afterwards
};

TEST(SearchLiteral, HuntTable)
{
    const ScanCase cases[] = {
        {"abc abc", 0, "abc", false, false, true, 3},   // a match at point is found
        {"abc abc", 3, "abc", false, false, true, 7},   // repeating goes on from the end
        {"abc abc", 7, "abc", true, false, true, 4},    // reverse: point at the a
        {"abc abc", 4, "abc", true, false, true, 0},    // and the one before, not the same
        {"abc abc", 2, "abc", true, false, false, 2},   // only matches ending at or before point
        {"{X}", 0, "[x]", false, false, true, 3},       // brackets fold like letters
        {"{X}", 0, "[x]", false, true, false, 0},       // but not with EXACT
        {"xABCx", 0, "abc", false, false, true, 4},
        {"xABCx", 0, "abc", false, true, false, 0},
        {"^", 0, "~", false, false, false, 0},          // ~ is not folded
        {"\xC0", 0, "\xE0", false, false, true, 1},     // 0xE0-0xFC fold to 0xC0-0xDC
        {"\xFF", 0, "\xDF", false, false, false, 0},    // 0xFF is not folded
        {"abc", 0, "c\n", false, false, true, 4},       // a final line end matches the last line's end
        {"ab\ncd", 0, "b\nc", false, false, true, 4},   // patterns span lines
        {"ab\ncd", 5, "b\nc", true, false, true, 1},
        {"a", 2, "a", false, false, false, 2},          // nothing after the end of the buffer
        {"ab\nab", 0, "b\n\na", false, false, false, 0},// nor across it
        {"ab\nab", 3, "\na", true, false, false, 3},  // must end at or before point
        {"ab\nab", 5, "\na", true, false, true, 2},
        {"ab", 2, "\nab", true, false, false, 2},       // no line end before the first line
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + (c.reverse ? " reverse" : "") +
                     (c.exact ? " EXACT" : ""));
        fresh_search(c.text, c.exact ? MODE_EXACT : 0);
        set_search_pattern(c.pattern);
        set_point_index(c.start);
        int result = c.reverse ? hunt_backward(FALSE, 1) : hunt_forward(FALSE, 1);
        EXPECT_EQ(result, c.found ? TRUE : FALSE);
        EXPECT_EQ(point_index(), c.point);
        if (!c.found) {
            EXPECT_EQ(message_line(), "Not found");
        } else {
            ASSERT_NE(search_state.match_text, nullptr);
            EXPECT_EQ(strlen(search_state.match_text), strlen(c.pattern));
        }
    }
}

// The forward scan tests several bytes at a time: a match is found at every
// place within and across those steps, in either case, past decoys that
// share only the first byte, and never at a byte beyond the line's end.
TEST(SearchLiteral, ForwardScanFindsTheFirstMatchAtEveryOffset)
{
    for (int exact = 0; exact < 2; ++exact) {
        for (int at = 0; at < 40; ++at) {
            SCOPED_TRACE(std::to_string(at) + (exact ? " EXACT" : ""));
            std::string line(48, 'a');
            for (int i = 0; i < at; i += 3) line[i] = 'z';  // decoys: z not followed by q
            line.replace(at, 2, exact ? "Zq" : "zQ");
            fresh_search(line + "\nZq", exact ? MODE_EXACT : 0);
            set_search_pattern("Zq");
            ASSERT_EQ(hunt_forward(FALSE, 1), TRUE);
            EXPECT_EQ(point_index(), at + 2);
        }
    }
    fresh_search(std::string(20, 'a') + "z\nqzq");  // the line end stops a match
    set_search_pattern("zq");
    ASSERT_EQ(hunt_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 25);
}

TEST(SearchLiteral, MatchTextHoldsTheMatchInBothDirections)
{
    fresh_search("xAb\nCy");
    set_search_pattern("ab\nc");
    ASSERT_EQ(hunt_forward(FALSE, 1), TRUE);
    EXPECT_STREQ(search_state.match_text, "Ab\nC");
    EXPECT_EQ(search_state.match_length, 4);
    set_point_index(7);
    ASSERT_EQ(hunt_backward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 1);
    EXPECT_STREQ(search_state.match_text, "Ab\nC");
}

TEST(SearchLiteral, CountedSearchStopsAtTheLastMatchFound)
{
    fresh_search("ab ab");
    set_search_pattern("ab");
    EXPECT_EQ(hunt_forward(TRUE, 3), FALSE);
    EXPECT_EQ(point_index(), 5);
    EXPECT_EQ(message_line(), "Not found");
    EXPECT_EQ(hunt_forward(TRUE, -2), TRUE);  // negative: backward
    EXPECT_EQ(point_index(), 0);
}

TEST(SearchLiteral, HuntWithoutPattern)
{
    fresh_search("abc");
    EXPECT_EQ(hunt_forward(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "No pattern set");
    EXPECT_EQ(hunt_backward(FALSE, 1), FALSE);
    EXPECT_EQ(point_index(), 0);
}

TEST(SearchLiteral, PromptShowsTheDefaultAndAnEmptyAnswerTakesIt)
{
    fresh_search("one two one two");
    type("two\x1b");
    EXPECT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 7);
    type("\x1b");
    EXPECT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 15);
    EXPECT_NE(fake.output.find("Search (two)<Meta>: "), std::string::npos);
    type("\x1b");
    EXPECT_EQ(search_reverse(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 12);
    EXPECT_STREQ(search_state.reversed_pattern, "owt");
    set_search_pattern("5%\t");
    fake.clear_log();
    type("\x07");
    EXPECT_EQ(search_forward(FALSE, 1), ABORT);
    EXPECT_NE(fake.output.find("Search (5%^I)<Meta>: "), std::string::npos) << fake.output;  // one "%"
}

TEST(SearchLiteral, ReturnInTheAnswerMakesAMultiLinePattern)
{
    fresh_search("ab\ncd\n");
    type("b\rc\x1b");
    EXPECT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_STREQ(search_state.search_pattern, "b\nc");
    EXPECT_EQ(point_index(), 4);
}

TEST(SearchLiteral, EmptyAnswerWithNothingRememberedFails)
{
    fresh_search("abc");
    type("\x1b");
    EXPECT_EQ(search_forward(FALSE, 1), FALSE);
    type("\x07");
    EXPECT_EQ(search_forward(FALSE, 1), ABORT);
}

TEST(SearchLiteral, NegativeArgumentsTurnTheDirection)
{
    fresh_search("ab ab");
    set_point_index(5);
    type("ab\x1b");
    EXPECT_EQ(search_forward(TRUE, -1), TRUE);  // runs search-reverse
    EXPECT_EQ(point_index(), 3);
    type("\x1b");
    EXPECT_EQ(search_reverse(TRUE, -1), TRUE);  // forward again
    EXPECT_EQ(point_index(), 5);
}

// The most negative count turns the direction like any other: every match
// that way is found, then "Not found". It must not bounce between the two
// commands for ever.
TEST(SearchLiteral, MostNegativeCount)
{
    const struct {
        int (*command)(int, int);
        bool prompts;
        int start;
        int point;
    } rows[] = {
        {search_forward, true, 5, 0}, {search_reverse, true, 0, 5},
        {hunt_forward, false, 5, 0},  {hunt_backward, false, 0, 5},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.start);
        fresh_search("ab ab");
        set_search_pattern("ab");
        set_point_index(r.start);
        if (r.prompts) type("\x1b");
        EXPECT_EQ(r.command(TRUE, INT_MIN), FALSE);
        EXPECT_EQ(point_index(), r.point);
        EXPECT_EQ(message_line(), "Not found");
    }
}

TEST(SearchLiteral, ExpandForDisplay)
{
    struct Row {
        std::string text;
        int room;
        const char *shown;
        int fit;
    };
    const Row rows[] = {
        {std::string(70, 'x'), 64, nullptr, FALSE},
        {"a\nb", 64, "a<NL>b", TRUE},
        {"5%", 64, "5%%", TRUE},
        {"\t\x7f\x01", 64, "^I^?^A", TRUE},
        {"abcdef", 6, "abc$", FALSE},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        char out[TEXT_SIZE + 4];
        EXPECT_EQ(expand_for_display(r.text.c_str(), out, r.room), r.fit);
        std::string expected = r.shown != nullptr ? r.shown : std::string(61, 'x') + "$";
        EXPECT_EQ(std::string(out), expected);
    }
}

TEST(SearchLiteral, ReverseCopy)
{
    char out[TEXT_SIZE];
    reverse_copy(out, "ab\nc");
    EXPECT_STREQ(out, "c\nba");
    reverse_copy(out, "");
    EXPECT_STREQ(out, "");
}

// A missing word in a 25 MB buffer of 400,000 lines is not found either way,
// with and without case folding (its speed is benchmarked).
TEST(SearchLiteral, LargeBufferScanFindsNothingBothWays)
{
    std::string line = "the quick brown fox jumps over the lazy dog, again and again!";
    std::string text;
    text.reserve(26'000'000);
    while (text.size() < 25'000'000) text += line + "\n";
    for (int modes : {0, int{MODE_EXACT}}) {
        SCOPED_TRACE(modes);
        fresh_search(text, modes);
        set_search_pattern("quixotic");
        EXPECT_EQ(hunt_forward(FALSE, 1), FALSE);
        set_point_index(static_cast<int>(text.size()));
        EXPECT_EQ(hunt_backward(FALSE, 1), FALSE);
    }
}

}  // namespace
