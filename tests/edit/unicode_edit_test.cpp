// Editing UTF-8 text in characters mode: motion, deletion, transposition,
// words, case and columns step over whole characters (grapheme clusters),
// never into the middle of one.
#include <gtest/gtest.h>

#include "command/commands.hpp"
#include "core/chars.hpp"
#include "edit/edit_cases.hpp"
#include "edit/motion.hpp"

using namespace edit_cases;

namespace {

// "e" followed by a combining acute accent, and a thumbs-up with a skin tone.
#define E_ACUTE_COMBINING "e\xCC\x81"
// Two code points of four bytes each, so one step over this has to cover eight bytes. These are
// macros and not constants so that they join with the string literals around them.
#define THUMBS_UP "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"

// Turns on UTF-8 mode for each test and turns it off again afterwards. The mode is global, so
// tests that expect one character per byte would otherwise depend on the order in which they run.
class UnicodeEditTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        set_utf8_text(true);
    }
    void TearDown() override { set_utf8_text(false); }
};

TEST_F(UnicodeEditTest, MotionAndDeletionTakeWholeCharacters)
{
    // A lone lead byte such as 0xC3, or the byte 0xFF, counts as one character, so motion and
    // deletion still get past malformed text. The line end counts too: three steps over "é中\nx"
    // reach the "x". Transposing swaps characters of 3 and 2 bytes, so point cannot keep its old
    // byte offset; it goes behind the character that is now in front. At the start of a line there
    // is nothing to swap, and the command fails.
    const CommandCase cases[] = {
        {"|éa", forward_character, FALSE, 1, "é|a", TRUE},
        {"|中a", forward_character, FALSE, 1, "中|a", TRUE},
        {"|" E_ACUTE_COMBINING "a", forward_character, FALSE, 1, E_ACUTE_COMBINING "|a", TRUE},
        {"|" THUMBS_UP "a", forward_character, FALSE, 1, THUMBS_UP "|a", TRUE},
        {"|\xC3x", forward_character, FALSE, 1, "\xC3|x", TRUE},
        {"a中|", backward_character, FALSE, 1, "a|中", TRUE},
        {"a" THUMBS_UP "|", backward_character, FALSE, 1, "a|" THUMBS_UP, TRUE},
        {"a" E_ACUTE_COMBINING "|", backward_character, FALSE, 1, "a|" E_ACUTE_COMBINING, TRUE},
        {"|é中\nx", forward_character, TRUE, 3, "é中\n|x", TRUE},
        {"|中" THUMBS_UP "b", delete_next_character, FALSE, 1, "|" THUMBS_UP "b", TRUE},
        {"|" E_ACUTE_COMBINING "b", delete_next_character, FALSE, 1, "|b", TRUE},
        {"|é中" THUMBS_UP "b", delete_next_character, TRUE, 3, "|b", TRUE},
        {"a中|", delete_previous_character, FALSE, 1, "a|", TRUE},
        {"a" THUMBS_UP "|b", delete_previous_character, FALSE, 1, "a|b", TRUE},
        {"x\xFF|y", delete_previous_character, FALSE, 1, "x|y", TRUE},
        {"|é", delete_next_character, FALSE, 1, "|", TRUE},
        {"a中|é", transpose_characters, FALSE, 1, "aé|中", TRUE},
        {"a中é|", transpose_characters, FALSE, 1, "aé中|", TRUE},
        {"|中é", transpose_characters, FALSE, 1, "|中é", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(UnicodeEditTest, WordsOfAnyScript)
{
    // Letters without case, as in "日本語", belong to words and pass through case changes as they
    // are. In the last row the lone byte 0xC3 is kept and the "x" behind it is still mapped.
    const CommandCase cases[] = {
        {"|日本語 ελληνικά x", next_word, FALSE, 1, "日本語 |ελληνικά x", TRUE},
        {"日本語 ελληνικά| x", previous_word, FALSE, 1, "日本語 |ελληνικά x", TRUE},
        {"|naïve café.", next_word, FALSE, 1, "naïve |café.", TRUE},
        {"|日本語 ab", delete_next_word, FALSE, 1, "|ab", TRUE},
        {"ab ελληνικά|", delete_previous_word, FALSE, 1, "ab |", TRUE},
        {"|ελληνικά", case_word_upper, FALSE, 1, "ΕΛΛΗΝΙΚΆ|", TRUE},
        {"|日本語abc", case_word_upper, FALSE, 1, "日本語ABC|", TRUE},
        {"|ÉCOLE", case_word_lower, FALSE, 1, "école|", TRUE},
        {"|élan vital", case_word_capitalize, TRUE, 2, "Élan Vital|", TRUE},
        {"|\xC3x", case_word_upper, FALSE, 1, "\xC3X|", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(UnicodeEditTest, CaseRegionMapsEveryScriptAndKeepsPointAndMark)
{
    // In the last row 0xE4 0xB8 are two bytes of an unfinished three-byte character. They are kept
    // as they are, and the letters on both sides still change.
    const CommandCase cases[] = {
        {"^naïve café|", case_region_upper, FALSE, 1, "^NAÏVE CAFÉ|", TRUE},
        {"|ÀÉÎ\nΣΟΦΊΑ^ x", case_region_lower, FALSE, 1, "|àéî\nσοφία^ x", TRUE},
        // U+0131 (dotless i, 2 bytes) upper-cases to "I" (1 byte): the text
        // shrinks and the mark at the end moves with it.
        {"|aıb^c", case_region_upper, FALSE, 1, "|AIB^c", TRUE},
        {"^a\xE4\xB8z|", case_region_upper, FALSE, 1, "^A\xE4\xB8Z|", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(UnicodeEditTest, ColumnsCountDisplayWidth)
{
    // Wide characters take two columns and a combining mark none. A byte that is not valid UTF-8
    // takes four, and so does the control character encoded as 0xC2 0x9B. After ten letters a tab
    // moves to 16, and a wide character to 12.
    struct Case {
        const char *start;
        int column;
    } cases[] = {
        {"Café résumé naïve|", 17},
        {"中文|x", 4},
        {E_ACUTE_COMBINING "|", 1},
        {"\xC3|", 4},
        {"\xC2\x9B|", 4},
        {"\t中|", 10},
        {"abcdefghij" E_ACUTE_COMBINING "k|", 12},  // a run of ASCII whose last letter takes a mark
        {"abcdefghij\t|x", 16},
        {"abcdefghij中|", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        load(c.start);
        EXPECT_EQ(current_column(FALSE), c.column);
    }
}

TEST_F(UnicodeEditTest, LineMotionKeepsTheDisplayColumn)
{
    // Columns and not bytes are carried from line to line: column 2 is behind one wide character,
    // then behind two narrow ones of two bytes each.
    load("ab|cdef\n中文字\néèêë");
    EXPECT_EQ(run(next_line), TRUE);
    EXPECT_EQ(show(), "abcdef\n中|文字\néèêë");
    EXPECT_EQ(run(next_line), TRUE);
    EXPECT_EQ(show(), "abcdef\n中文字\néè|êë");
    load("abc|def\n中文字");
    EXPECT_EQ(run(next_line), TRUE);
    EXPECT_EQ(show(), "abcdef\n中|文字");  // column 3 falls inside 文: point stays before it
    // Column 10 on the second line is 12 bytes in. Point has to land behind the accent, not
    // between it and its letter.
    load("abcdefghij|\nabcdefghi" E_ACUTE_COMBINING "xy");
    EXPECT_EQ(run(next_line), TRUE);
    EXPECT_EQ(show(), "abcdefghij\nabcdefghi" E_ACUTE_COMBINING "|xy");
}

TEST_F(UnicodeEditTest, SetColumnLandsOnACharacterBoundary)
{
    // Where line motion stops short of a wide character, set_column goes past it: column 3 in
    // "中文字" ends at 4, and column 9 after eight letters ends at 10. Column 9 before a combined
    // letter lands behind its accent, and a column beyond the line ends at the line end.
    struct Case {
        const char *start;
        int column;
        const char *end;
    } cases[] = {
        {"|中文字", 3, "中文|字"},
        {"|abcdefgh" E_ACUTE_COMBINING "xy", 8, "abcdefgh|" E_ACUTE_COMBINING "xy"},
        {"|abcdefgh" E_ACUTE_COMBINING "xy", 9, "abcdefgh" E_ACUTE_COMBINING "|xy"},
        {"|abcdefgh中xy", 9, "abcdefgh中|xy"},
        {"|abcdefgh", 20, "abcdefgh|"},
        {"|abcdefgh" E_ACUTE_COMBINING, 3, "abc|defgh" E_ACUTE_COMBINING},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        load(c.start);
        set_column(c.column);
        EXPECT_EQ(show(), c.end);
    }
}

TEST_F(UnicodeEditTest, CountWordsCountsCharacters)
{
    // Three characters, a blank and eight more make 12, although the text is 26 bytes long.
    load("^日本語 ελληνικά|");
    EXPECT_EQ(run(count_words), TRUE);
    EXPECT_NE(message_line().find("Words 2 Chars 12 Lines 1"), std::string::npos) << message_line();
}

}  // namespace

namespace {

TEST_F(UnicodeEditTest, FillCountsDisplayColumns)
{
    // Words of five letters, four of two bytes: by bytes only two would fit
    // in 20 columns, by columns three do.
    load("|éééé1 éééé2 éééé3 éééé4 éééé5 éééé6");
    fill_column = 20;
    EXPECT_EQ(run(fill_paragraph), TRUE);
    EXPECT_EQ(buffer_text(), "éééé1 éééé2 éééé3\néééé4 éééé5 éééé6");
    // Four words and three blanks take 19 columns, and a fifth word would reach 24. Counted as six
    // bytes a word, only three would fit in the same 20.
    load("|中文 中文 中文 中文 中文");  // wide: 4 columns a word
    EXPECT_EQ(run(fill_paragraph), TRUE);
    EXPECT_EQ(buffer_text(), "中文 中文 中文 中文\n中文");
}

}  // namespace
