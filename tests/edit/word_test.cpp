// Word and paragraph commands: motion, case, killing, wrapping, filling,
// justifying and counting, each as a table of texts and expected results.
#include <gtest/gtest.h>

#include <string>

#include "command/commands.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "display/terminal.hpp"
#include "edit/edit_state.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string kill_text() { return kill_buffer_text(); }

std::string message_line() { return fake.row(term.last_row); }

// Runs a command the way the main loop does, so kills accumulate only
// between killing commands.
int run_command(int (*command)(int, int), int f, int n)
{
    // Killing commands record themselves in this_flags and look in last_flags to see whether the
    // command before was a kill too. Clearing one and copying it to the other after the call is
    // what links two commands; a command called directly skips this.
    this_flags = 0;
    int status = command(f, n);
    last_flags = this_flags;
    return status;
}

// SetUp is also called by hand in the loops below. The framework runs it once per test, not once
// per row, and each row needs an editor without the text, modes and flags of the last.
class WordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor(24, 80);
        // With both flags cleared, the first kill of a case starts a new kill instead of adding to
        // an old one.
        last_flags = this_flags = 0;
    }
};

// Lines count from 1 and offsets from 0. The line after the last one is the end-of-buffer
// position, so point past the single line "one" is {2, 0}.
struct Position {
    int line, offset;
    bool operator==(const Position &) const = default;
};

// The test framework prints values with this operator when a comparison fails; without it a
// Position would show up as raw bytes.
std::ostream &operator<<(std::ostream &out, const Position &p)
{
    return out << "(" << p.line << ", " << p.offset << ")";
}

Position point() { return {point_line_number(), current_window->dot_offset}; }

TEST(WordChar, ClassifiesBytesUnderTheCLocale)
{
    // This is a plain TEST with no fixture to set the mode, and the expected classes hold for
    // single bytes only.
    set_utf8_text(false);
    auto in_word = [](int c) {
        char byte = static_cast<char>(c);
        return char_in_word(std::string_view(&byte, 1), 0);
    };
    for (int c : {0x41, 0x5A, 0x5B, 0x5C, 0x5D, 0x61, 0x7A, 0x7B, 0x7C, 0x7D, 0x30, 0x39, 0xC0, 0xE9, 0xFF})
        EXPECT_TRUE(in_word(c)) << c;
    for (int c : {0x2D, 0x20, 0x09, 0x2E, 0x5F, 0x5E, 0x60, 0x7E, 0x40, 0x7F, 0x80, 0xBF, 0x00})
        EXPECT_FALSE(in_word(c)) << c;
}

TEST_F(WordTest, WordMotion)
{
    struct Case {
        const char *text;
        Position start;
        int (*command)(int, int);
        int n;
        int result;
        Position expected;
    };
    // next_word goes to the start of the next word and crosses line ends. If there is none it
    // returns FALSE but has still moved to the end of the buffer. previous_word inside a word goes
    // to the start of that word. Reaching a word at the very start of the buffer counts as running
    // out of text, so two steps back in "one two" end at {1, 0} with FALSE. A negative count
    // reverses the direction, and zero does nothing and succeeds.
    const Case cases[] = {
        {"x-y", {1, 0}, next_word, 1, TRUE, {1, 2}},
        {"a[b c", {1, 0}, next_word, 1, TRUE, {1, 4}},
        {"a{b c", {1, 0}, next_word, 1, TRUE, {1, 4}},
        {"one two\n  three", {1, 0}, next_word, 2, TRUE, {2, 2}},
        {"one", {1, 0}, next_word, 1, FALSE, {2, 0}},
        {"one two", {1, 0}, next_word, 0, TRUE, {1, 0}},
        {"one two three", {1, 13}, previous_word, 1, TRUE, {1, 8}},
        {"one two three", {1, 10}, previous_word, 1, TRUE, {1, 8}},
        {"one two three", {1, 13}, previous_word, 2, TRUE, {1, 4}},
        {"one two", {1, 7}, previous_word, 2, FALSE, {1, 0}},
        {"one\n\ntwo", {3, 0}, previous_word, 1, FALSE, {1, 0}},
        {"one two three", {1, 13}, next_word, -2, TRUE, {1, 4}},
        {"one two three", {1, 0}, previous_word, -1, TRUE, {1, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        set_text(c.text);
        set_point(c.start.line, c.start.offset);
        EXPECT_EQ(c.command(TRUE, c.n), c.result);
        EXPECT_EQ(point(), c.expected);
        // Motion must not change the text, whatever it returns.
        EXPECT_EQ(buffer_text(), c.text);
    }
}

TEST_F(WordTest, WordCase)
{
    struct Case {
        const char *text;
        int (*command)(int, int);
        int n;
        int result;
        const char *expected;
        Position after;
    };
    // Case changes here go byte by byte: 0x7B pairs with 0x5B, 0xE9 with 0xC9 and 0xF7 with 0xD7,
    // while 0xFD stays. Blanks before a word are skipped, and point ends right behind the last
    // word changed. A negative count is refused outright. A count past the last word changes what
    // there is, then fails with point at the end of the buffer.
    const Case cases[] = {
        {"\x7B\xE9z", case_word_upper, 1, TRUE, "\x5B\xC9Z", {1, 3}},
        {"\x5B\xC9Z", case_word_lower, 1, TRUE, "\x7B\xE9z", {1, 3}},
        {"\xF7\xFD\xDD", case_word_upper, 1, TRUE, "\xD7\xFD\xDD", {1, 3}},
        {"hELLO world", case_word_capitalize, 1, TRUE, "Hello world", {1, 5}},
        {"hELLO wORLD", case_word_capitalize, 2, TRUE, "Hello World", {1, 11}},
        {"x-y z", case_word_upper, 2, TRUE, "X-Y z", {1, 3}},
        {"  one\ntwo", case_word_upper, 2, TRUE, "  ONE\nTWO", {2, 3}},
        {"one", case_word_upper, -1, FALSE, "one", {1, 0}},
        {"one", case_word_upper, 2, FALSE, "ONE", {2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        SetUp();
        set_text(c.text);
        EXPECT_EQ(c.command(TRUE, c.n), c.result);
        EXPECT_EQ(buffer_text(), c.expected);
        EXPECT_EQ(point(), c.after);
        // The changed flag has to be set exactly when the text differs, also in the row that fails
        // after changing its one word.
        EXPECT_EQ((current_buffer->flags & BUFFER_CHANGED) != 0, std::string(c.text) != c.expected);
    }
}

TEST_F(WordTest, CaseOfWordsWithNoLettersChangesNothing)
{
    // Digits make up words, so the count of 2 is met and the command succeeds. As no byte changes,
    // the buffer must not be marked as changed.
    set_text("123 456");
    EXPECT_EQ(case_word_upper(TRUE, 2), TRUE);
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
}

TEST_F(WordTest, WordCommandsRefuseInViewMode)
{
    int (*const commands[])(int, int) = {case_word_upper,  case_word_lower, case_word_capitalize,
                                         delete_next_word, delete_previous_word, fill_paragraph,
                                         justify_paragraph, wrap_word};
    for (auto command : commands) {
        SetUp();
        set_text("hello world");
        // Point is between two words, so the word commands have text on either side to work on,
        // and a refusal has to come from view mode.
        set_point(1, 5);
        // Set after the text is in place, so that filling the buffer does not depend on the mode.
        current_buffer->modes |= MODE_VIEW;
        EXPECT_EQ(command(FALSE, 1), FALSE);
        EXPECT_EQ(buffer_text(), "hello world");
        EXPECT_EQ(point(), (Position{1, 5}));
    }
}

TEST_F(WordTest, DeleteNextWord)
{
    struct Case {
        const char *text;
        Position start;
        int n;
        int result;
        const char *expected;
        const char *killed;  // prefix of the kill buffer
    };
    // A count of 1 kills through to the start of the next word, blanks and line ends included; 0
    // kills the word alone and leaves the blank behind it. The last word is killed up to the end
    // of the text. If no word follows point, the command fails and leaves even trailing blanks in
    // place. Negative counts are refused.
    const Case cases[] = {
        {"hello world", {1, 0}, 1, TRUE, "world", "hello "},
        {"hello world", {1, 0}, 0, TRUE, " world", "hello"},
        {"hello world", {1, 2}, 1, TRUE, "heworld", "llo "},
        {"  hello world", {1, 0}, 1, TRUE, "world", "  hello "},
        {"one\n  two three", {1, 0}, 1, TRUE, "two three", "one\n  "},
        {"one two three", {1, 0}, 2, TRUE, "three", "one two "},
        {"one\n\ntwo", {1, 3}, 1, TRUE, "one", "\n\ntwo"},
        {"hello world", {1, 11}, 1, FALSE, "hello world", ""},
        {"hello world  ", {1, 11}, 1, FALSE, "hello world  ", ""},
        {"hello world", {1, 6}, 1, TRUE, "hello ", "world"},
        {"hello", {1, 0}, -1, FALSE, "hello", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + std::string(" n=") + std::to_string(c.n));
        SetUp();
        set_text(c.text);
        set_point(c.start.line, c.start.offset);
        EXPECT_EQ(run_command(delete_next_word, TRUE, c.n), c.result);
        EXPECT_EQ(buffer_text(), c.expected);
        // Compares only as many bytes as `killed` has, so the kill buffer may hold more behind
        // them.
        EXPECT_EQ(kill_text().substr(0, std::string(c.killed).size()), c.killed);
        // Text is removed from point onward, so point itself must not move when the command
        // succeeds.
        if (c.result == TRUE) {
            EXPECT_EQ(point(), c.start);
        }
    }
}

TEST_F(WordTest, DeletePreviousWord)
{
    struct Case {
        const char *text;
        Position start;
        int n;
        int result;
        const char *expected;
        const char *killed;
    };
    // The kill runs from the start of the word back to point: blanks between them go too ("bar
    // "), and from inside a word only the part before point goes ("wo"). Unlike delete_next_word,
    // a count of 0 fails. Unlike previous_word, reaching the start of the buffer is a success if a
    // word was found there. With only blanks behind point, nothing is killed.
    const Case cases[] = {
        {"hello world", {1, 11}, 1, TRUE, "hello ", "world"},
        {"hello world", {1, 11}, 2, TRUE, "", "hello world"},
        {"foo bar  ", {1, 9}, 1, TRUE, "foo ", "bar  "},
        {"one\ntwo", {2, 3}, 2, TRUE, "", "one\ntwo"},
        {"hello world", {1, 8}, 1, TRUE, "hello rld", "wo"},
        {"  hello", {1, 2}, 1, FALSE, "  hello", ""},
        {"hello", {1, 0}, 1, FALSE, "hello", ""},
        {"hello", {1, 5}, 0, FALSE, "hello", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + std::string(" n=") + std::to_string(c.n));
        SetUp();
        set_text(c.text);
        set_point(c.start.line, c.start.offset);
        EXPECT_EQ(run_command(delete_previous_word, TRUE, c.n), c.result);
        EXPECT_EQ(buffer_text(), c.expected);
        // The whole kill is compared here. Two words killed backward have to appear in the order
        // of the text, "hello world", not in the order in which they were reached.
        EXPECT_EQ(kill_text(), c.killed);
    }
}

TEST_F(WordTest, WordKillsInARowBuildOneKill)
{
    set_text("one two three four");
    EXPECT_EQ(run_command(delete_next_word, FALSE, 1), TRUE);
    EXPECT_EQ(run_command(delete_next_word, FALSE, 1), TRUE);
    EXPECT_EQ(kill_text(), "one two ");
    // A motion between the kills ends the run. Point moves past the "t" of "three", so the next
    // kill starts afresh with "hree " and "two " is gone from the kill buffer.
    EXPECT_EQ(run_command(forward_character, FALSE, 1), TRUE);
    EXPECT_EQ(run_command(delete_next_word, FALSE, 1), TRUE);
    EXPECT_EQ(kill_text(), "hree ");
    EXPECT_EQ(buffer_text(), "tfour");
}

TEST_F(WordTest, WrapWord)
{
    struct Case {
        const char *text;
        Position start;
        int result;
        const char *expected;
        Position after;
    };
    // The last blank before point becomes the line break, and point stays behind the same
    // character: offset 11 in "hello world" becomes {2, 5}. A tab counts as a blank. The search
    // stays within the line, so the blank in "a b" is not used for the line below it. An empty
    // buffer has nothing to wrap and gives FALSE.
    const Case cases[] = {
        {"hello world", {1, 11}, TRUE, "hello\nworld", {2, 5}},
        {"ab cd ef", {1, 8}, TRUE, "ab cd\nef", {2, 2}},
        {"ab cd ef", {1, 7}, TRUE, "ab cd\nef", {2, 1}},
        {"one\tlong", {1, 8}, TRUE, "one\nlong", {2, 4}},
        {"helloworld", {1, 10}, TRUE, "helloworld\n", {2, 0}},
        {"x\nhelloworld", {2, 10}, TRUE, "x\nhelloworld\n", {3, 0}},
        {"x\nh", {2, 1}, TRUE, "x\nh\n", {3, 0}},
        // No blank before point: the line breaks at point, not at its end.
        {"helloworld", {1, 5}, TRUE, "hello\nworld", {2, 0}},
        {"a b\nhelloworld", {2, 7}, TRUE, "a b\nhellowo\nrld", {3, 0}},
        {"", {1, 0}, FALSE, "", {1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        set_text(c.text);
        set_point(c.start.line, c.start.offset);
        EXPECT_EQ(wrap_word(FALSE, 1), c.result);
        EXPECT_EQ(buffer_text(), c.expected);
        EXPECT_EQ(point(), c.after);
        // The blank that is replaced must not end up in the kill buffer, or typing with wrap on
        // would overwrite the user's last kill.
        EXPECT_EQ(kill_text(), "");
    }
}

TEST_F(WordTest, FillParagraph)
{
    struct Case {
        const char *name;
        int column;
        const char *text;
        Position start;
        const char *expected;
        Position after;
    };
    // In the first row "The quick brown fox" takes 19 of 20 columns. "jumps.  Over the" takes 16,
    // and "lazy" would bring it to 21. A line of blanks alone ends the paragraph and keeps its
    // blanks. An indented line ends it too, but the paragraph's own first line keeps its
    // indentation. No break is put before the first word, even if it is longer than the column.
    const Case cases[] = {
        {"three short lines at 20", 20, "The quick brown\nfox jumps. Over\nthe lazy dog\n\nnext",
         {2, 3}, "The quick brown fox\njumps.  Over the\nlazy dog\n\nnext", {4, 0}},
        {"runs of blanks", 72, "one   two\t three\n   \nnext", {1, 0}, "one two three\n   \nnext", {2, 0}},
        {"first line keeps its indentation", 72, "  one\ntwo\n\nx", {1, 3}, "  one two\n\nx", {2, 0}},
        {"indented line starts the next paragraph", 72, "one\ntwo\n  three", {1, 0}, "one two\n  three",
         {2, 0}},
        {"last paragraph of the buffer", 10, "aaa bbb ccc", {1, 0}, "aaa bbb\nccc", {3, 0}},
        {"a long first word stays on the first line", 5, "abcdefgh ij\n\nx", {1, 0}, "abcdefgh\nij\n\nx",
         {3, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fill_column = c.column;
        set_text(c.text);
        set_point(c.start.line, c.start.offset);
        EXPECT_EQ(fill_paragraph(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.expected);
        EXPECT_EQ(point(), c.after);
    }
}

TEST_F(WordTest, FillNeverPassesTheFillColumn)
{
    fill_column = 20;
    // The second space after a sentence counts toward the line's width.
    set_text("aaaa bbbb ccc. ddddd eeee");
    ASSERT_EQ(fill_paragraph(FALSE, 1), TRUE);
    // "aaaa bbbb ccc." is 14 wide. With two blanks "ddddd" would end at 21, with one it would end
    // at 20 and fit. One of the two blanks stays at the line end.
    EXPECT_EQ(buffer_text(), "aaaa bbbb ccc. \nddddd eeee");
    for (Line *l = current_buffer->header->next; l != current_buffer->header; l = l->next)
        EXPECT_LE(l->used, 20) << std::string(l->text, l->used);
}

// Refilling the paragraph that ends the buffer keeps its one last line end:
// no empty line is added, however often it is refilled, and point ends at
// the end of the buffer.
TEST_F(WordTest, FillAtTheEndOfTheBufferAddsNoLine)
{
    struct Case {
        const char *name;
        int (*command)(int, int);
        const char *text;
        Position start;
        const char *expected;
    };
    const Case cases[] = {
        {"fill", fill_paragraph, "x\n\naaa bbb\nccc ddd", {3, 0}, "x\n\naaa bbb ccc\nddd"},
        {"fill a one-word line", fill_paragraph, "x\n\naaa", {3, 0}, "x\n\naaa"},
        {"justify", justify_paragraph, "x\n\n  aaa bbb ccc ddd", {3, 2}, "x\n\n  aaa bbb ccc\n  ddd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // At 14 both commands have to break before "ddd": "aaa bbb ccc ddd" is 15 wide, and with
        // the margin of 2 it is 17.
        fill_column = 14;
        set_text(c.text);
        // The second pass refills what the first one made. An extra line end added by either pass
        // would show up in the text.
        for (int pass = 0; pass < 2; ++pass) {
            set_point(c.start.line, c.start.offset);
            EXPECT_EQ(c.command(FALSE, 1), TRUE);
            EXPECT_EQ(buffer_text(), c.expected);
            EXPECT_EQ(current_window->dot_line, current_buffer->header);
        }
    }
}

TEST_F(WordTest, FillWithoutAFillColumn)
{
    // Zero means that no column is set, so both commands refuse and leave the lines as they are.
    fill_column = 0;
    set_text("one\ntwo");
    EXPECT_EQ(fill_paragraph(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "No fill column set");
    EXPECT_EQ(justify_paragraph(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "one\ntwo");
}

TEST_F(WordTest, FillKeepsVeryLongWordsWhole)
{
    fill_column = 72;
    // The word is 307 bytes, over four times the column. It has to come through uncut on a line of
    // its own, and the words after it start a new line.
    const std::string url = "http://" + std::string(300, 'x');
    set_text("see\n" + url + " y z");
    ASSERT_EQ(fill_paragraph(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "see\n" + url + "\ny z");
}

TEST_F(WordTest, JustifyParagraphIndentsNewLines)
{
    fill_column = 16;
    set_text("    aaa bbb ccc ddd. eee fff ggg\n\n    hhh");
    // The column of point is the margin for the new lines, here 4.
    set_point(1, 4);
    EXPECT_EQ(justify_paragraph(FALSE, 1), TRUE);
    // "    ddd. eee fff" is exactly 16 wide. Justify puts one blank after the period; with the two
    // that fill uses, "fff" would no longer fit.
    EXPECT_EQ(buffer_text(), "    aaa bbb ccc\n    ddd. eee fff\n    ggg\n\n    hhh");
    // Point goes to the line after the blank line, at the offset of the margin.
    EXPECT_EQ(point(), (Position{5, 4}));
    // While this mode is on, paragraph motion passes over indented lines, so it must not stay on
    // after the command.
    EXPECT_EQ(edit_state.justify_mode, 0);
}

TEST_F(WordTest, JustifyJoinsIndentedLinesOfTheParagraph)
{
    fill_column = 40;
    // Both lines are indented. fill_paragraph would take the second as a new paragraph, but
    // justify ends only at the empty line and so joins them.
    set_text("    one two\n    three\n\nx");
    set_point(1, 4);
    EXPECT_EQ(justify_paragraph(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "    one two three\n\nx");
    // The margin is 4, but the line "x" has one character, so point stops at its end.
    EXPECT_EQ(point(), (Position{3, 1}));
}

// The margin may fall on the blank after a word of the first line: that word
// and the next stay apart, and text before the margin stays as it was.
TEST_F(WordTest, JustifyFromAMarginInsideTheFirstLine)
{
    struct Case {
        const char *text;
        // Offset of point on the first line, which sets the margin.
        int margin;
        const char *expected;
    };
    // New lines are indented with blanks up to the margin, so the "--" in front of it is not
    // repeated. Blanks between the margin and the first word are dropped: four become two in the
    // third row. In the second row the seven words from "ab" to "mn" take 7 * 2 + 6 = 20 columns,
    // which just fits.
    const Case cases[] = {
        {"The quick brown fox jumps over\n\nx", 3, "The quick brown fox\n   jumps over\n\nx"},
        {"ab   \ncd ef gh ij kl mn op\n\nx", 2, "ab cd ef gh ij kl mn\n  op\n\nx"},
        {"    quick brown fox jumps over\n\nx", 2, "  quick brown fox\n  jumps over\n\nx"},
        {"--foo bar baz qux quux corge\n\nx", 2, "--foo bar baz qux\n  quux corge\n\nx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        fill_column = 20;
        set_text(c.text);
        set_point(1, c.margin);
        EXPECT_EQ(justify_paragraph(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.expected);
    }
}

TEST_F(WordTest, JustifyRefusesANarrowColumn)
{
    fill_column = 72;
    // A margin at 65 leaves only 7 of the 72 columns for text, and the command refuses.
    std::string text = std::string(65, ' ') + "word\nnext\n  indented";
    set_text(text);
    set_point(1, 65);
    EXPECT_EQ(justify_paragraph(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "Column too narrow");
    EXPECT_EQ(buffer_text(), text);
    // The early return has to leave the mode off as well, just as a finished justify does.
    EXPECT_EQ(edit_state.justify_mode, 0);
    // Paragraph motion still stops before the indented line.
    set_point(2, 0);
    // Checks the mode by its effect: with it on, the motion would pass "next" and go on to the end
    // of the indented line.
    next_paragraph(FALSE, 1);
    EXPECT_EQ(point(), (Position{2, 4}));
}

TEST_F(WordTest, KillParagraph)
{
    struct Case {
        const char *text;
        int n;
        const char *expected;
        const char *killed;
    };
    // The empty lines after a paragraph are killed with it, so the next one moves up to point.
    // Zero and negative counts kill nothing but succeed. The largest int has to stop at the end of
    // the buffer instead of counting on; the kill then ends with a line end, although the text was
    // set without one.
    const Case cases[] = {
        {"one two\nthree\n\nfour five\n\nsix", 2, "six", "one two\nthree\n\nfour five\n\n"},
        {"one two\nthree\n\nfour five\n\nsix", 1, "four five\n\nsix", "one two\nthree\n\n"},
        {"one\n\ntwo", 0, "one\n\ntwo", ""},
        {"one\n\ntwo", -3, "one\n\ntwo", ""},
        {"one\n\ntwo", 2147483647, "", "one\n\ntwo\n"},
        // An indented line starts the next paragraph: it keeps its blanks.
        {"one two\n  three\nfour", 1, "  three\nfour", "one two\n"},
        {"one\n\ttwo\n\nx", 1, "\ttwo\n\nx", "one\n"},
        {"one\n  two\n  three\n\nx", 2, "  three\n\nx", "one\n  two\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + std::string(" n=") + std::to_string(c.n));
        SetUp();
        set_text(c.text);
        EXPECT_EQ(run_command(kill_paragraph, TRUE, c.n), TRUE);
        EXPECT_EQ(buffer_text(), c.expected);
        EXPECT_EQ(kill_text(), c.killed);
    }
}

TEST_F(WordTest, CountWords)
{
    struct Case {
        const char *text;
        Position mark, point;
        const char *expected;
    };
    // The average is all characters of the region, blanks and line ends included, divided by its
    // words: 11 / 2 = 5.50 and 7 / 3 = 2.33. Without words it is 0.00, not a division by zero. A
    // region that ends at the start of a line counts that line. In the last row the mark is behind
    // point, and 13 - 4 = 9 characters are counted all the same.
    const Case cases[] = {
        {"hello\nworld", {1, 0}, {2, 5}, "Words 2 Chars 11 Lines 2 Avg chars/word 5.50"},
        {"x-y [z]", {1, 0}, {1, 7}, "Words 3 Chars 7 Lines 1 Avg chars/word 2.33"},
        {"  -- \n", {1, 0}, {2, 0}, "Words 0 Chars 6 Lines 2 Avg chars/word 0.00"},
        {"one two three", {1, 13}, {1, 4}, "Words 2 Chars 9 Lines 1 Avg chars/word 4.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        set_text(c.text);
        // The mark is a pointer to a line plus an offset, so it can be set only once the text of
        // this row is in the buffer.
        current_window->mark_line = nth_line(current_buffer, c.mark.line);
        current_window->mark_offset = c.mark.offset;
        set_point(c.point.line, c.point.offset);
        EXPECT_EQ(count_words(FALSE, 1), TRUE);
        EXPECT_EQ(message_line(), c.expected);
        EXPECT_EQ(buffer_text(), c.text);
    }
}

TEST_F(WordTest, CountWordsWithoutAMark)
{
    set_text("hello");
    // A region needs both ends. Without a mark the command fails with a message and counts
    // nothing.
    EXPECT_EQ(count_words(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "No mark set in this window");
}

}  // namespace
