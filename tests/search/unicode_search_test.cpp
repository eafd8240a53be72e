// Searching UTF-8 text in characters mode: folding by character with EXACT
// off, MAGIC elements that match whole characters, classes and ranges of code
// points, and matches that never begin or end inside a character.
#include "command/commands.hpp"
#include "core/chars.hpp"
#include "search/search_fixture.hpp"
#include "search/search_state.hpp"

namespace {

struct UnicodeSearchCase {
    const char *pattern;
    const char *text;
    int modes;      // MODE_MAGIC and MODE_EXACT as the case needs
    int start;      // point index before the search
    bool reverse;
    int found_at;   // stream index of the match's first byte, -1 when not found
    int length;     // match_length in bytes
};

#define E_ACUTE_COMBINING "e\xCC\x81"

class UnicodeSearch : public ::testing::Test {
protected:
    void TearDown() override { set_utf8_text(false); }
};

// fresh_search in characters mode.
void fresh_utf8_search(const std::string &text, int modes)
{
    fresh_search(text, modes);
    set_utf8_text(true);
}

void check(const UnicodeSearchCase &c)
{
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text + (c.reverse ? " reverse" : "") +
                 ((c.modes & MODE_EXACT) ? " EXACT" : "") + ((c.modes & MODE_MAGIC) ? " MAGIC" : ""));
    fresh_utf8_search(c.text, c.modes);
    expect_hunt(c.text, c.pattern, c.start, c.reverse, c.found_at, c.length);
}

TEST_F(UnicodeSearch, LiteralPatterns)
{
    const UnicodeSearchCase cases[] = {
        {"É", "café", 0, 0, false, 3, 2},
        {"é", "CAFÉ", 0, 0, false, 3, 2},
        {"CAFÉ", "un café", 0, 0, false, 3, 5},
        {"É", "café", MODE_EXACT, 0, false, -1, 0},
        {"É", "é é", 0, 5, true, 3, 2},
        {"ΣΟΦ", "σοφία", 0, 0, false, 0, 6},
        {"中", "日本中文", 0, 0, false, 6, 3},
        // A lead byte never folds into another: "ĸ" (C4 B8) is not "中" (E4 B8 AD).
        {"\xC4\xB8", "中", 0, 0, false, -1, 0},
        {"e", E_ACUTE_COMBINING " e", 0, 0, false, 4, 1},  // not the base of "é" written as e + accent
        {"e", E_ACUTE_COMBINING " e", MODE_EXACT, 0, false, 4, 1},
        {"x", "a\xC3x", 0, 0, false, 2, 1},
    };
    for (const UnicodeSearchCase &c : cases) check(c);
}

TEST_F(UnicodeSearch, MagicPatterns)
{
    const UnicodeSearchCase cases[] = {
        {"a.c", "a中c", MODE_MAGIC, 0, false, 0, 5},
        {"^.$", "é", MODE_MAGIC, 0, false, 0, 2},
        {"..", "中文", MODE_MAGIC, 0, false, 0, 6},
        {"[à-ÿ]", "abcé", MODE_MAGIC, 0, false, 3, 2},
        {"[à-ÿ]", "ABCÉ", MODE_MAGIC, 0, false, 3, 2},                // EXACT off folds into the range
        {"[à-ÿ]", "ABCÉ", MODE_MAGIC | MODE_EXACT, 0, false, -1, 0},
        {"[α-ω]*", "xαβγ", MODE_MAGIC, 1, false, 1, 6},
        {"[^中]", "中中a", MODE_MAGIC, 0, false, 6, 1},
        {"[中文]*x", "中文中x", MODE_MAGIC, 0, false, 0, 10},
        {"é*", "ééa", MODE_MAGIC, 0, false, 0, 4},
        {"\\É", "é", MODE_MAGIC, 0, false, 0, 2},
        {"中.", "中a中b", MODE_MAGIC, 8, true, 4, 4},
        {"a.", "a\xC3", MODE_MAGIC, 0, false, 0, 2},                  // an invalid byte is one character
        {".", E_ACUTE_COMBINING, MODE_MAGIC, 0, false, -1, 0},       // "." would end inside "e" + accent
        {"..", E_ACUTE_COMBINING, MODE_MAGIC, 0, false, 0, 3},
    };
    for (const UnicodeSearchCase &c : cases) check(c);
}

TEST_F(UnicodeSearch, ReplaceStringFoldsAndKeepsCharactersWhole)
{
    fresh_utf8_search("Été, été, ÉTÉ", 0);
    set_point_index(0);
    type("été\x1bsummer\x1b");
    EXPECT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "summer, summer, summer");
}

}  // namespace
