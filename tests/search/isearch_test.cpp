// Incremental search: typing, rubout replay, repeat keys, the keys that end
// the search, and the echo on the message line.
#include <climits>

#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "display/terminal.hpp"
#include "search/search_fixture.hpp"
#include "search/search_state.hpp"

namespace {

struct IsearchCase {
    const char *text;
    int start;           // point index before the command
    const char *old;     // search_pattern before the command
    const char *keys;    // typed, ending with ESC unless the case ends otherwise
    bool reverse;        // reverse-incremental-search
    int point;           // point index afterwards
    const char *string;  // search_pattern afterwards
};

TEST(SearchIncremental, KeyTable)
{
    const IsearchCase cases[] = {
        {"xabcx", 0, "", "abc\x1b", false, 4, "abc"},
        {"xabcx", 0, "", "abc\x7f\x1b", false, 3, "ab"},        // rubout replays "ab"
        {"xabcx", 0, "", "abc\b\b\x1b", false, 2, "a"},
        {"xabcx", 0, "", "azc\x7f\x7f" "b\x1b", false, 3, "ab"}, // matching resumes
        {"xabcx", 0, "", "\x7f", false, 0, ""},                  // rubout alone ends the search
        {"ab ab ab", 0, "ab", "\x13\x1b", false, 2, "ab"},      // ^S first: the old pattern
        {"ab ab ab", 0, "ab", "\x13\x13\x1b", false, 5, "ab"},
        {"ab ab ab", 0, "ab", "\x18\x13\x7f\x1b", false, 2, "ab"},
        {"xabcx", 0, "", "\x13" "ab\x1b", false, 3, "ab"},      // ^S with no old pattern: no failure
        {"ab ab ab", 0, "", "ab\x13\x13\x1b", false, 8, "ab"},  // ^S after typing: the next one
        {"ab ab ab", 0, "", "ab\x13\x12\x1b", false, 3, "ab"},  // ^R: backward from point
        {"ab ab ab", 0, "", "ab\x13\x12\x12\x1b", false, 0, "ab"},
        {"ab ab ab", 8, "ab", "\x12\x1b", false, 3, "ab"},      // ^R first: back one, then the old pattern
        {"ab ab ab", 8, "", "ab\x1b", true, 6, "ab"},
        {"ab ab ab", 8, "", "ab\x12\x1b", true, 3, "ab"},
        {"ab\ncd", 0, "", "b\rc\x1b", false, 4, "b\nc"},         // Return adds a line end
        {"a\tb", 0, "", "\tb\x1b", false, 3, "\tb"},
        {"a\x01" "b", 0, "", "\x11\x01" "b\x1b", false, 3, "\x01" "b"},  // ^Q quotes
        {"a\x01" "b", 0, "", "a\x11\x01\x7f\x1b", false, 1, "a"},      // a rubout drops the quote too
        {"a\x01" "b", 0, "", "\x16\x01\x7f\x1b", false, 0, ""},
        {"a\x7f" "b", 0, "", "a\x11\x7f\x7f\x1b", false, 1, "a"},      // a quoted rubout, then a rubout
        {"a\x7f" "b", 0, "", "a\x11\x7f" "b\x1b", false, 3, "a\x7f" "b"},
        {"aXb", 0, "", "x\x1b", false, 2, "x"},                  // folding as in searches
    };
    for (const IsearchCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " keys " + c.keys);
        fresh_search(c.text);
        set_search_pattern(c.old);
        set_point_index(c.start);
        type(c.keys);
        EXPECT_EQ(c.reverse ? reverse_incremental_search(FALSE, 1) : incremental_search(FALSE, 1), FALSE);
        EXPECT_EQ(point_index(), c.point);
        EXPECT_STREQ(search_state.search_pattern, c.string);
        EXPECT_EQ(fake.input_exhausted, 0);
        EXPECT_TRUE(fake.input.empty());
    }
}

// A count of 0 searches the way the command names, the most negative count
// the other way, each with a consistent direction: in xab ab typing a and b
// must stay on the first ab, not jump to the second.
TEST(SearchIncremental, ZeroAndMostNegativeCounts)
{
    const struct {
        bool reverse;
        int n;
        int start;
        int point;
    } rows[] = {
        {false, 0, 0, 3},       {false, INT_MIN, 6, 4}, {true, 0, 6, 4},
        {true, INT_MIN, 0, 3},  {false, -1, 6, 4},      {true, -1, 0, 3},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.reverse ? "reverse " : "forward ") + std::to_string(r.n));
        fresh_search("xab ab");
        set_point_index(r.start);
        type("ab\x1b");
        EXPECT_EQ(r.reverse ? reverse_incremental_search(TRUE, r.n) : incremental_search(TRUE, r.n), FALSE);
        EXPECT_EQ(point_index(), r.point);
    }
}

TEST(SearchIncremental, AbortPutsPointBack)
{
    fresh_search("xabcx abc");
    set_point_index(1);
    type("bc\x07");
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_EQ(point_index(), 1);
    EXPECT_EQ(message_line(), "(search failed)");
    EXPECT_STREQ(search_state.search_pattern, "bc");  // the string stays

    fresh_search("ab ab");
    set_point_index(5);
    type("ab\x07");
    EXPECT_EQ(reverse_incremental_search(FALSE, 1), FALSE);
    EXPECT_EQ(point_index(), 5);
}

TEST(SearchIncremental, ControlKeyIsHandedToTheCommandLoop)
{
    fresh_search("xabcx");
    int (*own_get_char)() = term.get_char;
    type("ab\x06q");
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_EQ(point_index(), 3);
    EXPECT_EQ(term.get_char, own_get_char);  // the terminal is left alone
    EXPECT_EQ(get_raw_key(), 6);  // the next read gives the key back once
    EXPECT_EQ(get_raw_key(), 'q');

    fresh_search("xabcx");
    type("a\x0e");
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_TRUE(raw_key_waiting());
    EXPECT_EQ(get_raw_key(), 0x0e);
    EXPECT_FALSE(raw_key_waiting());

    fresh_search("xabcx");
    type("a\x1b");  // the meta key ends the search and hands back nothing
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_FALSE(raw_key_waiting());
}

// The key that ends a search is kept once in a keyboard macro being recorded,
// and a replay hands it to the command loop from the macro, in order.
TEST(SearchIncremental, HandedBackKeyInAKeyboardMacro)
{
    fresh_search("xabcx");
    int (*own_get_char)() = term.get_char;
    command_state.keyboard_macro_state = MACRO_RECORD;
    command_state.keyboard_macro_next = command_state.keyboard_macro_end = command_state.keyboard_macro;
    type("ab\x06");
    incremental_search(FALSE, 1);
    EXPECT_EQ(get_raw_key(), 6);  // as the command loop reads it
    EXPECT_EQ(command_state.keyboard_macro_end - command_state.keyboard_macro, 3);
    EXPECT_EQ(command_state.keyboard_macro[2], 6);
    command_state.keyboard_macro_state = MACRO_STOP;

    set_point_index(0);
    command_state.keyboard_macro_state = MACRO_PLAY;
    command_state.keyboard_macro_next = command_state.keyboard_macro;
    command_state.keyboard_macro_repeat = 1;
    incremental_search(FALSE, 1);
    EXPECT_EQ(point_index(), 3);
    EXPECT_EQ(term.get_char, own_get_char);
    EXPECT_EQ(get_raw_key(), 6);  // from the macro
    EXPECT_EQ(command_state.keyboard_macro_next, command_state.keyboard_macro_end);
    command_state.keyboard_macro_state = MACRO_STOP;
}

TEST(SearchIncremental, BeepsOnceTheStringFails)
{
    fresh_search("xabcx");
    type("abzz");
    fake.beeps = 0;
    type("\x7f\x7f" "c\x1b");
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_EQ(point_index(), 4);
    EXPECT_GE(fake.beeps, 2);
}

TEST(SearchIncremental, LaterSearchesUseTheString)
{
    fresh_search("ab xy ab xy", MODE_MAGIC);
    set_search_pattern("a.");
    ASSERT_EQ(compile_pattern(), TRUE);
    type("xy\x1b");
    incremental_search(FALSE, 1);
    EXPECT_EQ(point_index(), 5);
    EXPECT_STREQ(search_state.reversed_pattern, "yx");
    EXPECT_EQ(search_state.match_length, 2);
    type("\x1b");
    EXPECT_EQ(search_forward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 11);
    EXPECT_EQ(hunt_backward(FALSE, 1), TRUE);
    EXPECT_EQ(point_index(), 9);
}

TEST(SearchIncremental, PromptAndEcho)
{
    fresh_search("a\tb\nc");
    set_search_pattern("\t%");
    type("\x7f");
    incremental_search(FALSE, 1);
    EXPECT_NE(fake.output.find("ISearch:  (^I%)<Meta>: "), std::string::npos);

    fresh_search("a\tb\nc");
    type("\tb\r\x1b");
    incremental_search(FALSE, 1);
    EXPECT_NE(fake.output.find("<TAB>b<NL>"), std::string::npos);
}

TEST(SearchIncremental, EchoWidthsAndTheLastColumn)
{
    fresh_search("");
    const struct {
        int ch;
        int width;
    } rows[] = {{'x', 1}, {'\n', 4}, {'\t', 5}, {127, 2}, {1, 2}, {0xE9, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.ch);
        EXPECT_EQ(echochar(r.ch, 10), 10 + r.width);
    }
    fake.clear_log();
    EXPECT_EQ(echochar('\t', term.columns - 3), term.columns + 2);
    EXPECT_EQ(fake.output, "<T");  // nothing goes into the last column
    EXPECT_EQ(fake.bottom_right_writes, 0);
}

TEST(SearchIncremental, StringTooLong)
{
    fresh_search(std::string(200, 'a'));
    type(std::string(128, 'a'));
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_EQ(std::string(search_state.search_pattern), std::string(127, 'a'));
    EXPECT_EQ(point_index(), 127);
}

// The search ends at its limits with a message that stays shown: the end
// of the command does not erase it.
TEST(SearchIncremental, LimitMessagesStayShown)
{
    const struct {
        std::string keys;
        const char *message;
    } rows[] = {
        {std::string(128, 'a'), "? Search string too long"},
        {"a" + std::string(254, '\x13'), "? command too long"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.message);
        fresh_search(std::string(200, 'a'));
        type(r.keys);
        EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
        EXPECT_EQ(message_line(), r.message);
        EXPECT_TRUE(fake.input.empty());
        EXPECT_FALSE(raw_key_waiting());  // nothing is handed back
    }

    // The limit reached where a quoted key was due adds nothing to the string.
    fresh_search("ab");
    type("a" + std::string(253, '\x13') + "\x11" "b");
    EXPECT_EQ(incremental_search(FALSE, 1), FALSE);
    EXPECT_STREQ(search_state.search_pattern, "a");
    EXPECT_EQ(message_line(), "? command too long");
    EXPECT_EQ(fake.input.size(), 1u);
}

}  // namespace
