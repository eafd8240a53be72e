// Commands that rebuild whole lines or paragraphs at once: where point and
// the mark end, the edges of the paragraph and the region, and bytes that
// no C string could carry.
#include <gtest/gtest.h>

#include <string>

#include "command/commands.hpp"
#include "edit/edit_cases.hpp"

using namespace edit_cases;

namespace {

// Adds nothing to EditTest; a fixture name of its own lets a test filter pick out these cases.
class LongTextTest : public EditTest {};

// One refill case. In `start` and `expected`, | is point, ^ is the mark and $ is point at the
// end-of-buffer position past the last line, so one string comparison checks text, point and mark
// together.
struct MarkedCase {
    const char *name;
    CommandFunction command;
    int column;  // fill column
    const char *start;
    const char *expected;
};

// fill_column is set after fresh_editor() so that the row's own value is in force when the command
// runs. The checks are EXPECT, so a failing row is reported under its name and the rows after it
// still run.
void check_marked(const MarkedCase &c)
{
    SCOPED_TRACE(c.name);
    fresh_editor();
    fill_column = c.column;
    load(c.start);
    EXPECT_EQ(run(c.command), TRUE);
    EXPECT_EQ(show(), c.expected);
}

TEST_F(LongTextTest, RefillEdges)
{
    // The fill column itself may be used: at 7, "aaa bbb" fills the line exactly and stays. In the
    // tab row the tab reaches column 8, "aaa bbb" ends at 15, and " ccc" would reach 19, past 16.
    // Fill leaves point on the blank line after the paragraph, justify on the line after that one;
    // a paragraph that ends the buffer leaves it at $.
    const MarkedCase cases[] = {
        {"mark inside the paragraph goes to its start", fill_paragraph, 10, "x\n\naa^a bbb\nccc| ddd\n\ny",
         "x\n\n^aaa bbb\nccc ddd\n|\ny"},
        {"mark after the paragraph stays", fill_paragraph, 10, "|aaa bbb ccc\n\n^y",
         "aaa bbb\nccc\n|\n^y"},
        {"mark before the paragraph stays", fill_paragraph, 10, "^x\n\naaa bbb ccc|", "^x\n\naaa bbb\nccc$"},
        {"a sentence end keeps its second space at the paragraph end", fill_paragraph, 20,
         "aaa bbb.\nccc.\n\nx", "aaa bbb.  ccc. \n|\nx"},
        {"blanks at the end of the last paragraph", fill_paragraph, 20, "aaa\nbbb   ", "aaa bbb$"},
        {"words longer than the column each take a line", fill_paragraph, 5,
         "aa bbbbbbbbbbbbbb cc dddddddddd\n\nx", "aa\nbbbbbbbbbbbbbb\ncc\ndddddddddd\n|\nx"},
        {"a word exactly at the column stays on the line", fill_paragraph, 7, "aaa bbb ccc", "aaa bbb\nccc$"},
        {"the last paragraph after blank lines", fill_paragraph, 10, "x\n\n\n|aaa bbb ccc ddd",
         "x\n\n\naaa bbb\nccc ddd$"},
        {"a tab starts the first line", fill_paragraph, 16, "\taaa| bbb ccc ddd\n\nx",
         "\taaa bbb\nccc ddd\n|\nx"},
        {"justify keeps the margin on every new line", justify_paragraph, 16,
         "  |aaa bbb ccc ddd eee fff\n  ggg\n\nx", "  aaa bbb ccc\n  ddd eee fff\n  ggg\n\nx|"},
        {"justify at the end of the buffer", justify_paragraph, 14, "  |aaa bbb ccc ddd eee",
         "  aaa bbb ccc\n  ddd eee$"},
    };
    for (const MarkedCase &c : cases) check_marked(c);
}

// Bytes of every value travel through the rebuilt text unchanged.
TEST_F(LongTextTest, RefillKeepsEveryByte)
{
    fill_column = 6;
    // The explicit length is needed because a plain C string would end at the zero byte after "a".
    // Two of the three-byte words joined by a blank would take at least 3 + 1 + 3 = 7 columns,
    // past 6, so both blanks become line ends and the count stays 11.
    set_text(std::string("a\0b c\x80\xff d\x01\x7f", 11) + "\n\nx");
    ASSERT_EQ(run(fill_paragraph), TRUE);
    EXPECT_EQ(buffer_text(), std::string("a\0b\nc\x80\xff\nd\x01\x7f", 11) + "\n\nx");
}

TEST_F(LongTextTest, RefillOfAMegabyteParagraph)
{
    // The phrase is 28 bytes, so 37450 copies make one line of 1048600 bytes that ends in a blank.
    std::string words;
    while (words.size() < (1u << 20)) words += "lorem ipsum. dolor sit amet ";
    set_text(words);
    fill_column = 72;
    ASSERT_EQ(run(fill_paragraph), TRUE);
    std::string filled = buffer_text();
    // The lines form a ring closed by the header, which holds no text, so the walk ends on coming
    // back to it. The text is plain ASCII without tabs, so `used` in bytes is also the width in
    // columns.
    for (const Line *l = current_buffer->header->next; l != current_buffer->header; l = l->next)
        EXPECT_LE(l->used, 72);
    // Same words in the same order, each sentence end followed by two spaces.
    std::string expected_words, got_words;
    // Turning line ends back into blanks undoes the breaks. After a sentence one blank stays at
    // the line end before the break, so two blanks come back there as well.
    for (char c : filled) got_words += c == '\n' ? ' ' : c;
    for (size_t i = 0; i < words.size(); ++i) {
        expected_words += words[i];
        if (words[i] == '.') expected_words += ' ';
    }
    while (!got_words.empty() && got_words.back() == ' ') got_words.pop_back();
    while (!expected_words.empty() && expected_words.back() == ' ') expected_words.pop_back();
    EXPECT_EQ(got_words, expected_words);
}

TEST_F(LongTextTest, CaseRegionAcrossLines)
{
    // The region runs from the mark to point in either order. One that ends at the start of a line
    // takes nothing from that line. The bytes 0xE9 and 0xC9 pass unchanged here, while
    // case_word_upper in WordTest does map 0xE9.
    const CommandCase cases[] = {
        {"ab^c dEf\ngh-ij\nK|lm", case_region_upper, FALSE, 1, "ab^C DEF\nGH-IJ\nK|lm", TRUE},
        {"AB|C DEF\nGH\n\nIJ^K", case_region_lower, FALSE, 1, "AB|c def\ngh\n\nij^K", TRUE},
        {"x^yz|", case_region_upper, FALSE, 1, "x^YZ|", TRUE},
        {"x\n^yz\n|", case_region_upper, FALSE, 1, "x\n^YZ\n|", TRUE},
        {"|\xe9\xc9z^", case_region_upper, FALSE, 1, "|\xe9\xc9Z^", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(LongTextTest, TabsAndBlanksKeepPositions)
{
    // Tab stops are 8 columns apart, and byte 0x01 is two columns wide, so the tab after it
    // becomes six blanks. When entab replaces blanks around or just before the mark, the mark goes
    // in front of the new tab; a single blank stays a blank. Trimming does not cut back past
    // point: the first line of the last row loses only the two blanks after it.
    const CommandCase cases[] = {
        {"|a\tb^\tc", detab_line, FALSE, 1, "a       b^       c$", TRUE},
        {"|a^\tb\n\tc", detab_line, FALSE, 2, "a^       b\n        c$", TRUE},
        {"|\x01\tx", detab_line, FALSE, 1, "\x01      x$", TRUE},
        {"|ab    ^    cd", entab_line, FALSE, 1, "ab^\t  cd$", TRUE},
        {"|ab      ^cd", entab_line, FALSE, 1, "ab^\tcd$", TRUE},
        {"|a  \t b  ^      ", entab_line, FALSE, 1, "a\t b^\t  $", TRUE},
        {"|x       y ^", entab_line, FALSE, 1, "x\ty ^$", TRUE},
        {"ab|  \t ^ ", trim_line, FALSE, 1, "ab^$", TRUE},
        {"ab  ^ |  \n c  ", trim_line, FALSE, 2, "ab  ^ \n c  $", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

// Yanking text of several lines into a line: the text after point follows
// the yanked text; a mark at point stays in front of it.
TEST_F(LongTextTest, YankIntoALine)
{
    struct Case {
        const char *kill;
        const char *start;
        const char *expected;
    };
    // A mark on the split line but before point stays with the front part. At $ the yanked text
    // starts a new last line, so "12\n34" after "x" gives three lines with point behind "34".
    const Case cases[] = {
        {"12\n34\n56", "ab^|cd", "ab^12\n34\n56|cd"},
        {"12\n", "ab^|cd", "ab^12\n|cd"},
        {"\n\n", "ab|cd\n^x", "ab\n\n|cd\n^x"},
        {"12\n34", "x$", "x\n12\n34|"},
        {"\n34", "^x$", "^x\n\n34|"},
        {"12\n\n34\n", "|", "12\n\n34\n|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("kill \"") + c.kill + "\" into \"" + c.start + "\"");
        load(c.start);
        // Bytes are appended one by one, so the kill of the row before has to be cleared first or
        // this row would yank both.
        kill_buffer_clear();
        for (const char *k = c.kill; *k != '\0'; ++k) kill_buffer_append(*k);
        EXPECT_EQ(run(yank), TRUE);
        EXPECT_EQ(show(), c.expected);
    }
}

}  // namespace
