// MAGIC patterns: compiling, matching, the replacement template, compile on
// demand, and the matcher's bounds on pathological input.
#include <cstring>

#include "command/commands.hpp"
#include "search/search_fixture.hpp"
#include "search/search_state.hpp"

namespace {

struct MagicCase {
    const char *pattern;
    const char *text;
    bool exact;
    int start;          // point index before the search
    bool reverse;
    int found_at;       // stream index of the match's first byte, -1 when not found
    int length;         // match_length
};

// Forward searches leave point after the match, reverse ones at its start.
TEST(SearchMagic, PatternTable)
{
    const MagicCase cases[] = {
        {"abc", "xabc", false, 0, false, 1, 3},
        {"\\a", "xa", false, 0, false, 1, 1},
        {"^", "ab\ncd", false, 1, false, 3, 0},   // from mid-line: the next line's start
        {"^", "ab\ncd", false, 3, false, 3, 0},   // from a line start: right there
        {"a$", "ab a\nx", false, 0, false, 3, 1},
        {"a$b", "a a$b", false, 0, false, 2, 3},  // "$" not last: an ordinary byte
        {"x^y", "xy x^y", false, 0, false, 3, 3},
        {"x*y", "y", false, 0, false, 0, 1},
        {"x*y", "axy", false, 0, false, 1, 2},
        {"x*y", "axxxy", false, 0, false, 1, 4},
        {"x*", "xx\nx", false, 0, false, 0, 2},   // a closure stops at the line end
        {"x*\nx", "xx\nx", false, 0, false, 0, 4},
        {"[a-c]", "xyzb", false, 0, false, 3, 1},
        {"[a-c]", "xyzB", false, 0, false, 3, 1},
        {"[a-c]", "xyzB", true, 0, false, -1, 0},
        {"[^a-c]", "abAB\nc", false, 0, false, 4, 1},  // matches the line end
        {"[a-]", "xy-", false, 0, false, 2, 1},
        {"[z-a]", "amz", false, 0, false, 2, 1},
        {"[a-c-e]", "xyd", false, 0, false, 2, 1},
        {"[\\]]", "a]", false, 0, false, 1, 1},
        {"[]x]", "", false, 0, false, -1, 0},
        {".*", "abc\ndef", false, 0, false, 0, 3},
        {"a.c", "a\nc abc", false, 0, false, 4, 3},   // "." never matches a line end
        {"a*aab", "aaaab", false, 0, false, 0, 5},
        {"a**", "aaa*", false, 0, false, 0, 4},       // a closure, then a literal star
        {"ab*c", "xabbc ac", false, 8, true, 6, 2},
        {"ab*c", "xabbc", false, 5, true, 1, 4},
        {"^ab", "ab\nxab\nab", false, 9, true, 7, 2},
        {"b$", "ab\nab", false, 5, true, 4, 1},
        {"\\.", "ab.", false, 0, false, 2, 1},
        {"^", "ab\ncd", false, 4, true, 3, 0},
        {"$", "ab\ncd", false, 4, true, 2, 0},
        {"[^a-z]", "ab\ncd", false, 5, true, 2, 1},
        {"[^a-z]", "ab\ncd", false, 0, false, 2, 1},
        {"x[0-9]", "ab\nx\nx7", false, 0, false, 5, 2},
        {"x[0-9]", "x7\nx\nab", false, 8, true, 0, 2},
        {".*c", "abab\nxxc", false, 0, false, 5, 3},      // a failed closure run is passed over whole
        {"cb*", "cbb x\nbbb", false, 9, true, 0, 3},
        {"cb*", "bbb\ncb", false, 3, true, -1, 0},        // never wraps past the first line
    };
    for (const MagicCase &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text + (c.reverse ? " reverse" : "") +
                     (c.exact ? " EXACT" : ""));
        fresh_search(c.text, MODE_MAGIC | (c.exact ? MODE_EXACT : 0));
        expect_hunt(c.text, c.pattern, c.start, c.reverse, c.found_at, c.length);
    }
}

TEST(SearchMagic, PatternIsMagicOnlyWithAMetacharacterInEffect)
{
    const struct {
        const char *pattern;
        int magic;
    } rows[] = {{"abc", FALSE}, {"\\a", TRUE}, {"a$b", FALSE}, {"*a", FALSE}, {"a*", TRUE},
                {"x^", FALSE},  {"^", TRUE},   {"a\\", FALSE}, {"[a]", TRUE}, {".", TRUE}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.pattern);
        fresh_search("", MODE_MAGIC);
        set_search_pattern(r.pattern);
        ASSERT_EQ(compile_pattern(), TRUE);
        EXPECT_EQ(search_state.pattern_is_magic, r.magic);
    }
}

TEST(SearchMagic, ClassErrorsStopTheSearch)
{
    const struct {
        const char *pattern;
        const char *message;
    } rows[] = {{"[]", "%No characters in character class"},
                {"x[^]", "%No characters in character class"},
                {"[abc", "%Character class not ended"},
                {"[a-", "%Character class not ended"},
                {"[a\\", "%Character class not ended"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.pattern);
        fresh_search("[] [abc ]", MODE_MAGIC);
        type(std::string(r.pattern) + "\x1b");
        EXPECT_EQ(search_forward(FALSE, 1), FALSE);
        EXPECT_EQ(message_line(), r.message);
        EXPECT_EQ(point_index(), 0);
        EXPECT_EQ(search_state.compiled_pattern[0].type, MC_END);
        EXPECT_EQ(hunt_forward(FALSE, 1), FALSE);  // compiles again and fails again
        EXPECT_EQ(message_line(), r.message);
    }
}

TEST(SearchMagic, UnknownElementKind)
{
    fresh_search("a");
    PatternElement odd{9 | MC_CLOSURE, 0, nullptr};
    EXPECT_EQ(element_matches('a', odd), FALSE);
    EXPECT_EQ(message_line(), "mceq: what is 265?");
}

TEST(SearchMagic, ClassFoldsLettersWithoutExact)
{
    fresh_search("", MODE_MAGIC);
    set_search_pattern("[^x\xE9]");
    ASSERT_EQ(compile_pattern(), TRUE);
    const PatternElement &e = search_state.compiled_pattern[0];
    EXPECT_EQ(element_matches('X', e), FALSE);
    EXPECT_EQ(element_matches('\xC9', e), FALSE);
    EXPECT_EQ(element_matches('y', e), TRUE);
    EXPECT_EQ(element_matches('\n', e), TRUE);
    current_buffer->modes |= MODE_EXACT;
    EXPECT_EQ(element_matches('X', e), TRUE);
}

struct ReplacementCase {
    const char *replacement;
    const char *text;
    const char *pattern;
    const char *result;
};

TEST(SearchMagic, ReplacementTable)
{
    const ReplacementCase cases[] = {
        {"<&>", "a foo b", "foo", "a <foo> b"},
        {"\\&", "a foo b", "foo", "a & b"},
        {"a\\", "a foo b", "foo", "a a\\ b"},
        {"\\n", "a foo b", "foo", "a n b"},
        {"\\\\", "a foo b", "foo", "a \\ b"},
        {"[&&]", "x12y", "[0-9]*", "x[1212]y"},
        {"&", "ab\ncd", "b\nc", "ab\ncd"},
        {"plain", "a foo b", "f.o", "a plain b"},
    };
    for (const ReplacementCase &c : cases) {
        SCOPED_TRACE(std::string(c.replacement) + " for " + c.pattern);
        fresh_search(c.text, MODE_MAGIC);
        set_point_index(1);
        type(std::string(c.pattern) + "\x1b" + c.replacement + "\x1b");
        EXPECT_EQ(replace_string(TRUE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.result);
        EXPECT_EQ(message_line(), "1 substitutions");
    }
}

// The compiled forms follow the texts they came from: a pattern set as
// $search is set, one typed in a buffer without MAGIC, and a replacement set
// directly are all compiled before a MAGIC search or replacement uses them.
TEST(SearchMagic, StaleCompiledFormsAreRebuilt)
{
    fresh_search("abc a.c", MODE_MAGIC);
    type("x*c\x1b");
    ASSERT_EQ(search_forward(FALSE, 1), TRUE);
    set_point_index(0);
    set_search_pattern("a.c");  // as $search does
    type("\x1b");               // take the default
    EXPECT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 3);

    fresh_search("abc a.c");
    type("a.c\x1b");  // typed without MAGIC: a literal search
    ASSERT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 7);
    current_buffer->modes |= MODE_MAGIC;
    set_point_index(0);
    EXPECT_EQ(hunt_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 3);
    set_point_index(0);
    type("\x1b");
    EXPECT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 3);

    fresh_search("ab ab", MODE_MAGIC);
    type("b\x1b<&>\x1b");
    ASSERT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "a<b> a<b>");
    strcpy(search_state.replace_pattern, "[&]");  // as $replace does
    set_point_index(0);
    type("<b>\x1b\x1b");
    ASSERT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "a[<b>] a[<b>]");
}

// A MAGIC pattern that is not found in a 25 MB buffer of 400,000 lines is
// scanned both ways, whatever its first element (its speed is benchmarked).
TEST(SearchMagic, LargeBufferScanFindsNothingBothWays)
{
    std::string line = "the quick brown fox jumps over the lazy dog, again and again!";
    std::string text;
    text.reserve(26'000'000);
    while (text.size() < 25'000'000) text += line + "\n";
    fresh_search(text, MODE_MAGIC);
    for (const char *pattern : {".*quixotic", "[a-z]*!x", "x[0-9]", "^foo", "foo$", "q.ixotic"}) {
        SCOPED_TRACE(pattern);
        set_search_pattern(pattern);
        set_point_index(0);
        EXPECT_EQ(hunt_forward(FALSE, 1), FALSE);
        set_point_index(static_cast<int>(text.size()));
        EXPECT_EQ(hunt_backward(FALSE, 1), FALSE);
    }
}

// No recursion grows with the text: closures loop, and repeated attempts on
// one long line do not redo the same backtracking.
TEST(SearchMagic, PathologicalPatternsOnLongLines)
{
    const struct {
        const char *pattern;
        std::string line;
    } rows[] = {
        {"a*a*a*a*a*a*a*a*a*a*b", std::string(20000, 'a')},
        {".*.*.*x", std::string(1 << 20, 'y')},
        {"[a-z]*[0-9]*[a-z]*!", std::string(200000, 'q')},
        {"a*b*a*b*c", std::string(50000, 'a') + std::string(50000, 'b')},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.pattern);
        fresh_search(r.line + "\n" + r.line, MODE_MAGIC);
        set_search_pattern(r.pattern);
        // Backtracking that redid the same work would not finish within the
        // test's time limit.
        EXPECT_EQ(hunt_forward(FALSE, 1), FALSE);
        set_point_index(static_cast<int>(2 * r.line.size() + 1));
        EXPECT_EQ(hunt_backward(FALSE, 1), FALSE);
    }
    fresh_search(std::string(100000, 'a') + "b", MODE_MAGIC);
    set_search_pattern("a*a*a*a*b");
    EXPECT_EQ(hunt_forward(FALSE, 1), TRUE);
    EXPECT_EQ(search_state.match_length, 100001);
}

}  // namespace
