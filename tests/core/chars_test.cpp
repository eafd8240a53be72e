// The character module in bytes mode and in characters (UTF-8) mode.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/chars.hpp"
#include "core/globals.hpp"

#include <utf8proc.h>

namespace {

class CharsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mask = tab_mask;
        tab_mask = 7;
    }
    void TearDown() override
    {
        set_utf8_text(false);
        tab_mask = saved_mask;
    }
    int saved_mask = 7;
};

std::string shown(std::string_view text, int32_t offset = 0)
{
    char out[SHOWN_MAX];
    int n = shown_form(text, offset, out);
    return std::string(out, static_cast<size_t>(n));
}

const std::string E_ACUTE = "\xC3\xA9";            // é
const std::string HAN = "\xE4\xB8\xAD";            // 中
const std::string E_COMBINING = "e\xCC\x81";       // e + U+0301
const std::string THUMBS = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // 👍🏽
const std::string FAMILY = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9";  // man ZWJ woman

TEST_F(CharsTest, ClustersInCharactersMode)
{
    set_utf8_text(true);
    struct Case {
        std::string text;
        int32_t length, code;
        int width;
        CharKind kind;
        std::string shown;
    } cases[] = {
        {"a", 1, 'a', 1, CHAR_PLAIN, "a"},
        {E_ACUTE + "x", 2, 0xE9, 1, CHAR_PLAIN, E_ACUTE},
        {HAN + "x", 3, 0x4E2D, 2, CHAR_PLAIN, HAN},
        {E_COMBINING + "x", 3, 'e', 1, CHAR_PLAIN, E_COMBINING},
        {THUMBS + "x", 8, 0x1F44D, 2, CHAR_PLAIN, THUMBS},
        {FAMILY, 11, 0x1F468, 2, CHAR_PLAIN, FAMILY},
        {"\xC3", 1, -1, 4, CHAR_INVALID, "<C3>"},            // lead byte at the end
        {"\xC3x", 1, -1, 4, CHAR_INVALID, "<C3>"},           // lead byte without continuation
        {"\xA9", 1, -1, 4, CHAR_INVALID, "<A9>"},            // stray continuation byte
        {"\xC0\x80", 1, -1, 4, CHAR_INVALID, "<C0>"},        // overlong NUL
        {"\xED\xA0\x80", 1, -1, 4, CHAR_INVALID, "<ED>"},    // surrogate
        {"\xC2\x9B", 2, 0x9B, 4, CHAR_C1, "\\x9B"},          // U+009B, CSI
        {"\x9B", 1, -1, 4, CHAR_INVALID, "<9B>"},            // the raw byte is not UTF-8
        {"\xCC\x81", 2, 0x301, 1, CHAR_PLAIN, " \xCC\x81"},  // a mark without a base
        {"\t\xCC\x81", 1, '\t', 0, CHAR_TAB, " "},           // a tab never takes a mark
        {"\x01", 1, 1, 2, CHAR_CONTROL, "^A"},
        {"\x7F", 1, 0x7F, 2, CHAR_CONTROL, "^?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        CharInfo info = char_at(c.text, 0);
        EXPECT_EQ(info.length, c.length);
        EXPECT_EQ(info.code, c.code);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(shown(c.text), c.shown);
        EXPECT_EQ(next_char_offset(c.text, 0), c.length);
    }
}

TEST_F(CharsTest, BytesModeAnswersOneByteAtATime)
{
    struct Case {
        std::string text;
        int width;
        CharKind kind;
        std::string shown;
    } cases[] = {
        {"a", 1, CHAR_PLAIN, "a"},
        {E_ACUTE, 1, CHAR_PLAIN, "\xC3"},
        {"\xE9", 1, CHAR_PLAIN, "\xE9"},
        {"\xA0", 1, CHAR_PLAIN, "\xA0"},
        {"\xFF", 1, CHAR_PLAIN, "\xFF"},
        {"\x1B", 2, CHAR_CONTROL, "^["},
        {"\x80", 4, CHAR_C1, "\\x80"},
        {"\x9B", 4, CHAR_C1, "\\x9B"},
        {"\x9F", 4, CHAR_C1, "\\x9F"},
        {"\t", 0, CHAR_TAB, " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        CharInfo info = char_at(c.text, 0);
        EXPECT_EQ(info.length, 1);
        EXPECT_EQ(info.code, static_cast<unsigned char>(c.text[0]));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(shown(c.text), c.shown);
    }
}

TEST_F(CharsTest, BoundariesStepWholeClusters)
{
    set_utf8_text(true);
    // "a" é 中 e+accent 👍🏽 <C3> "z"
    std::string text = "a" + E_ACUTE + HAN + E_COMBINING + THUMBS + "\xC3" + "z";
    std::vector<int32_t> starts = {0, 1, 3, 6, 9, 17, 18};
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        int32_t end = i + 1 < starts.size() ? starts[i + 1] : static_cast<int32_t>(text.size());
        EXPECT_EQ(next_char_offset(text, starts[i]), end);
        EXPECT_EQ(previous_char_offset(text, end), starts[i]);
    }
    EXPECT_EQ(previous_char_offset(text, 0), 0);
    EXPECT_EQ(next_char_offset(text, static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));

    set_utf8_text(false);
    EXPECT_EQ(next_char_offset(text, 1), 2);
    EXPECT_EQ(previous_char_offset(text, 9), 8);
}

TEST_F(CharsTest, SteppingBackOverALongRunWithoutAsciiFindsEveryCharacter)
{
    set_utf8_text(true);
    std::string text;
    for (int i = 0; i < 400; ++i) text += i % 3 == 0 ? E_COMBINING.substr(1) + HAN : HAN;  // U+0301 and 中
    text = "a" + text;
    int steps = 0;
    for (auto offset = static_cast<int32_t>(text.size()); offset > 0; ++steps) {
        int32_t before = previous_char_offset(text, offset);
        ASSERT_LT(before, offset);
        ASSERT_EQ(next_char_offset(text, before), offset) << before;
        offset = before;
    }
    EXPECT_EQ(steps, 401);  // "a" and each 中, every mark staying with the character before it
}

TEST_F(CharsTest, PlainAsciiRunsStopBeforeAnythingElse)
{
    std::string long_text(40, 'x');
    struct Case {
        bool utf8;
        std::string text;
        int32_t offset, run;
        int32_t limit = INT32_MAX;
    } cases[] = {
        {false, "", 0, 0},
        {false, long_text, 0, 40},
        {false, long_text, 5, 35},
        {false, long_text + "\t" + long_text, 0, 40},
        {false, std::string(19, 'a') + "\x7F" + long_text, 0, 19},
        {false, std::string(11, 'a') + "\x1F" + long_text, 0, 11},
        {false, std::string(9, 'a') + "\xE9" + long_text, 0, 9},
        {true, std::string(9, 'a') + E_ACUTE + long_text, 0, 8},  // the last 'a' might take a mark
        {true, std::string(9, 'a') + "\xCC\x81", 0, 8},
        {true, long_text, 0, 40},
        {true, "\t" + long_text, 0, 0},
        {true, " ~" + long_text, 0, 42},
        {false, long_text, 3, 5, 5},
        {true, long_text, 0, 0, 0},
        {true, "aaaa" + E_COMBINING, 0, 4, 4},   // stops before the 'e' the mark belongs to
        {true, "aaaa" + E_ACUTE, 0, 3, 4},       // the limit lands just before a byte from 0x80 up
        {true, std::string(20, 'a') + E_ACUTE, 0, 9, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        set_utf8_text(c.utf8);
        EXPECT_EQ(plain_ascii_run(c.text, c.offset, c.limit), c.run);
    }
}

TEST_F(CharsTest, ColumnsCountTabsControlsAndWideCharacters)
{
    struct Case {
        bool utf8;
        std::string text;
        int columns;
    } cases[] = {
        {true, "Caf" + E_ACUTE + " r" + E_ACUTE + "sum" + E_ACUTE + " na\xC3\xAFve", 17},
        {false, "Caf" + E_ACUTE + " r" + E_ACUTE + "sum" + E_ACUTE + " na\xC3\xAFve", 21},
        {true, HAN + HAN + "a", 5},
        {true, "ab\tc", 9},
        {true, HAN + "\t", 8},
        {true, "\x01" "a", 3},
        {true, E_COMBINING + E_COMBINING, 2},
        {true, "\xC3(", 5},
        {true, "\xC2\x9B" "2J", 6},
        {false, "\x9B" "2J", 6},
        {false, "\t\t", 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        set_utf8_text(c.utf8);
        EXPECT_EQ(text_columns(c.text), c.columns);
    }
    // From another column, the tab stops stay where they are.
    set_utf8_text(true);
    EXPECT_EQ(text_columns("ab\tc", 3), 9);
    EXPECT_EQ(text_columns("ab\tc", 6), 17);
    EXPECT_EQ(text_columns(HAN + "x", 5), 8);
}

TEST_F(CharsTest, ColumnAfterFollowsTabStopsFromAnyColumn)
{
    set_utf8_text(true);
    EXPECT_EQ(column_after("\t", 0, 5), 8);
    EXPECT_EQ(column_after("\t", 0, 8), 16);
    tab_mask = 3;
    EXPECT_EQ(column_after("\t", 0, 5), 8);
    EXPECT_EQ(column_after("\t", 0, 4), 8);
    EXPECT_EQ(column_after(HAN, 0, 7), 9);
}

TEST_F(CharsTest, OffsetAtColumnNeverLandsInsideACharacter)
{
    set_utf8_text(true);
    std::string text = "a" + HAN + E_COMBINING + "b";
    struct Case { int column; int32_t offset; } cases[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 4}, {4, 7}, {5, 8}, {50, 8},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(offset_at_column(text, c.column), c.offset);
    }
}

TEST_F(CharsTest, PrintableAndWordCharacters)
{
    struct Case {
        bool utf8;
        std::string text;
        bool printable, word;
    } cases[] = {
        {false, "a", true, true},     {true, "a", true, true},
        {false, "[", true, true},     {true, "[", true, true},  // the byte class of the word commands
        {false, "_", true, false},    {true, "_", true, false},
        {false, " ", false, false},   {true, " ", false, false},
        {false, "\t", false, false},  {true, "\x01", false, false},
        {false, "\xE9", true, true},  {false, "\xA9", true, false},
        {false, "\x9B", false, false},
        {true, E_ACUTE, true, true},  {true, HAN, true, true},
        {true, E_COMBINING, true, true},
        {true, "\xD9\xA3", true, true},                  // Arabic-Indic digit three
        {true, "\xCE\xB1", true, true},                  // Greek alpha
        {true, "\xE2\x80\x94", true, false},             // em dash
        {true, "\xC2\xA0", true, false},                 // no-break space
        {true, THUMBS, true, false},
        {true, "\xC3", false, false},                    // invalid byte
        {true, "\xC2\x85", false, false},                // U+0085
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        set_utf8_text(c.utf8);
        EXPECT_EQ(char_printable(c.text, 0), c.printable);
        EXPECT_EQ(char_in_word(c.text, 0), c.word);
    }
}

TEST_F(CharsTest, CaseMapsOneCodePoint)
{
    struct Case {
        bool utf8, upper;
        std::string text, result;
        int32_t length;
    } cases[] = {
        {false, true, "a", "A", 1},
        {false, true, "}", "]", 1},
        {false, true, "\xE9", "\xC9", 1},
        {false, false, "\xDC", "\xFC", 1},
        {false, true, "\xFD", "\xFD", 1},
        {true, true, "a", "A", 1},
        {true, true, "}", "]", 1},                            // ASCII as in bytes mode
        {true, true, E_ACUTE, "\xC3\x89", 2},                 // é -> É
        {true, false, "\xC3\x89", E_ACUTE, 2},
        {true, true, "\xCE\xB1", "\xCE\x91", 2},              // α -> Α
        {true, true, "\xC4\xB1", "I", 2},                     // dotless ı -> I, shorter
        {true, true, "\xE2\xB1\xA5", "\xC8\xBA", 3},          // ⱥ -> Ⱥ, shorter
        {true, false, "\xC8\xBA", "\xE2\xB1\xA5", 2},         // Ⱥ -> ⱥ, longer
        {true, true, HAN, HAN, 3},
        {true, true, E_COMBINING, "E", 1},                    // the mark is a code point of its own
        {true, true, "\xC3", "\xC3", 1},                      // invalid bytes stay
        {true, true, "\xE9", "\xE9", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        set_utf8_text(c.utf8);
        CaseChange change = c.upper ? char_upper(c.text, 0) : char_lower(c.text, 0);
        EXPECT_EQ(change.length, c.length);
        EXPECT_EQ(std::string(change.bytes, static_cast<size_t>(change.new_length)), c.result);
        EXPECT_EQ(change.changed, c.result != c.text.substr(0, static_cast<size_t>(c.length)));
    }
}

TEST_F(CharsTest, EndOfTextAnswersNothing)
{
    for (bool utf8 : {false, true}) {
        set_utf8_text(utf8);
        EXPECT_EQ(char_at("ab", 2).length, 0);
        EXPECT_EQ(shown("ab", 2), "");
        EXPECT_FALSE(char_printable("ab", 2));
        EXPECT_FALSE(char_in_word("ab", 2));
        EXPECT_EQ(char_upper("ab", 2).length, 0);
        int32_t length = 9;
        EXPECT_EQ(code_point_at("ab", 2, &length), -1);
        EXPECT_EQ(length, 0);
    }
}

TEST_F(CharsTest, CodePointsAndTheirKeys)
{
    set_utf8_text(true);
    int32_t length = 0;
    EXPECT_EQ(code_point_at(THUMBS, 0, &length), 0x1F44D);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(code_point_at("\xC3", 0, &length), -1);
    EXPECT_EQ(length, 1);
    char out[4];
    EXPECT_EQ(encode_utf8(0x20AC, out), 3);
    EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
    EXPECT_EQ(encode_utf8(0xD800, out), 0);
    EXPECT_EQ(encode_utf8(0x110000, out), 0);

    for (int32_t code : {0x80, 0x9B, 0xE9, 0x20AC, 0x4E2D, 0x1F44D, 0x10FFFF}) {
        SCOPED_TRACE(code);
        int key = key_of_code_point(code);
        EXPECT_TRUE(key_is_unicode(key));
        EXPECT_EQ(key & (KEY_CONTROL | KEY_META | KEY_CTLX | KEY_SPEC), 0);
        EXPECT_EQ(code_point_of_key(key), code);
        EXPECT_EQ(code_point_of_key(key | KEY_META | KEY_CTLX), code);
        EXPECT_GT(key, 0);
    }
    EXPECT_EQ(key_of_code_point('a'), 'a');
    EXPECT_FALSE(key_is_unicode(0xE9));
}

// The quick answers for ASCII agree with the decoded ones at every offset
// (boundary or not) of texts where ASCII meets marks, wide characters,
// invalid bytes, controls and the end of the text; bulk column measures
// agree with a walk one character at a time.
TEST_F(CharsTest, QuickAsciiAnswersAgreeWithDecodingEverywhere)
{
    const std::string texts[] = {
        "abc" + E_COMBINING + "de",  // a mark on an ASCII base in the middle
        "ab" + HAN + "cd" + HAN,     // before and after wide characters, at the end
        "x\xC3y\xA9" + E_ACUTE + "z\xE4\xB8",  // invalid bytes, a cut three-byte form at the end
        "\t1\x01" + THUMBS + "\x7F" "a",     // tab, controls, an emoji with its modifier
        "abcdefghijklmnopqrstuvw" + E_COMBINING,  // a long run whose last letter takes a mark at the end
        "ab\xCC\x81" "cd",         // the same mark written after 'b'
        "",
    };
    for (bool utf8 : {true, false}) {
        set_utf8_text(utf8);
        for (const std::string &text : texts) {
            SCOPED_TRACE(testing::Message() << (utf8 ? "utf8 " : "bytes ") << text);
            const auto size = static_cast<int32_t>(text.size());
            for (int32_t offset = 0; offset <= size; ++offset) {
                SCOPED_TRACE(offset);
                CharInfo quick = char_at(text, offset), decoded = char_at_decoded(text, offset);
                EXPECT_EQ(quick.length, decoded.length);
                EXPECT_EQ(quick.code, decoded.code);
                EXPECT_EQ(quick.width, decoded.width);
                EXPECT_EQ(quick.kind, decoded.kind);
                EXPECT_EQ(next_char_offset(text, offset), next_char_offset_decoded(text, offset));
                EXPECT_EQ(previous_char_offset(text, offset), previous_char_offset_decoded(text, offset));
                for (int column : {0, 3, 8})
                    EXPECT_EQ(column_after(text, offset, column), column_after_decoded(text, offset, column));
            }
            // Columns and offsets walked one character at a time.
            std::vector<int> ends;  // the column after each character
            std::vector<int32_t> starts;
            for (int start : {0, 5}) {
                int column = start;
                for (int32_t offset = 0; offset < size; offset = next_char_offset_decoded(text, offset)) {
                    column = column_after_decoded(text, offset, column);
                    if (start == 0) {
                        starts.push_back(offset);
                        ends.push_back(column);
                    }
                }
                EXPECT_EQ(text_columns(text, start), column) << "from " << start;
            }
            for (int column = 0; column <= (ends.empty() ? 0 : ends.back()) + 1; ++column) {
                size_t first = 0;
                while (first < ends.size() && ends[first] <= column) ++first;
                int32_t expected = first < starts.size() ? starts[first] : size;
                EXPECT_EQ(offset_at_column(text, column), expected) << "column " << column;
            }
        }
    }
}

// The quick paths (the decoder of two- and three-byte forms, the kept
// widths and break classes) answer as the library does, everywhere.
TEST_F(CharsTest, QuickDecodingAgreesWithTheLibraryOnEveryShortForm)
{
    set_utf8_text(true);
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int b1 = 0; b1 <= 0xFF; ++b1) {
            for (int b2 = 0; b2 <= 0xFF; b2 += (lead >= 0xE0 && lead <= 0xEF) ? 1 : 0x7F) {
                const char bytes[3] = {static_cast<char>(lead), static_cast<char>(b1), static_cast<char>(b2)};
                for (size_t size : {size_t{1}, size_t{2}, size_t{3}}) {
                    utf8proc_int32_t expected = -1;
                    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t *>(bytes),
                                              static_cast<utf8proc_ssize_t>(size), &expected);
                    int32_t length = 0;
                    int32_t code = code_point_at(std::string_view(bytes, size), 0, &length);
                    if (n <= 0) {
                        ASSERT_EQ(code, -1) << lead << " " << b1 << " " << b2 << " size " << size;
                        ASSERT_EQ(length, 1);
                    } else {
                        ASSERT_EQ(code, expected) << lead << " " << b1 << " " << b2 << " size " << size;
                        ASSERT_EQ(length, n);
                    }
                }
            }
        }
    }
}

TEST_F(CharsTest, KeptWidthsAndBreaksAgreeWithTheLibrary)
{
    set_utf8_text(true);
    // Followers: ASCII, ordinary letters of several scripts, a combining
    // mark, a joiner, a spacing mark, an emoji and its modifier, a regional
    // indicator, Hangul jamo, a prepended sign.
    const int32_t followers[] = {'a', ' ', 0xE9, 0x3BB, 0x4E2D, 0x301, 0x200D, 0x93E,
                                 0x1F600, 0x1F3FD, 0x1F1E6, 0x1161, 0x11A8, 0x600};
    for (int32_t code = 0; code < 0x30000; ++code) {
        if (!utf8proc_codepoint_valid(code)) continue;
        ASSERT_EQ(code_point_width(code), utf8proc_charwidth(code)) << std::hex << code;
        if (code < 0xA0) continue;  // ASCII and the controls have their own paths
        char base[4];
        int base_length = encode_utf8(code, base);
        for (int32_t next : followers) {
            char follower[4];
            int follower_length = encode_utf8(next, follower);
            std::string text = std::string(base, base_length) + std::string(follower, follower_length);
            utf8proc_int32_t state = 0;
            bool breaks = utf8proc_grapheme_break_stateful(code, next, &state);
            ASSERT_EQ(next_char_offset(text, 0), breaks ? base_length : base_length + follower_length)
                << std::hex << code << " then " << next;
            // The display's shortcut answers only for a whole, visible, lone code point.
            int width = 0;
            if (simple_char_at(text, 0, &width) > 0) {
                ASSERT_TRUE(breaks) << std::hex << code << " then " << next;
                ASSERT_EQ(width, utf8proc_charwidth(code)) << std::hex << code;
                ASSERT_NE(char_at(text, 0).kind, CHAR_C1);
            }
        }
    }
}

}  // namespace
