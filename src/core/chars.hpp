// What a character of the text is: how many bytes it takes, how many
// columns it fills and how it is shown, whether it is printable or part of
// a word, and its upper and lower case. Every piece of code that steps
// over text, measures it or changes its case asks here.
//
// Two modes, chosen once at start-up from the locale:
//
//   bytes mode (any locale whose character set is not UTF-8: C, POSIX,
//     Latin-1): every byte is one character. A tab goes to the next tab
//     stop, a control byte (0x00-0x1F, 0x7F) shows as '^' and the byte XOR
//     0x40 in 2 columns, an 8-bit control byte (0x80-0x9F) as "\x9B" in 4
//     columns, any other byte as itself in 1 column.
//
//   characters mode (UTF-8 locale): a character is a grapheme cluster: a
//     base code point with the combining marks, zero-width joiners and
//     emoji modifiers that follow it. ASCII bytes are answered exactly as
//     in bytes mode. A wide character (CJK, most emoji) fills 2 columns,
//     a cluster whose base has no width (a mark with no base, a lone
//     zero-width joiner) is shown after a space in 1 column, the
//     characters U+0080-U+009F show as "\x9B" in 4 columns, and every byte
//     that is not part of valid UTF-8 (a stray continuation byte, a lead
//     byte without its continuation, an overlong form, a surrogate) is a
//     character of its own, shown as "<C3>" in 4 columns.
//
// Positions in text are byte offsets (`offset`, int32_t); places on the
// screen are display columns (`column`, int). The two are never mixed:
// the functions that turn one into the other say so in their names.
//
// The Unicode tables (widths, grapheme breaks, categories, case mappings)
// come from libutf8proc.
#pragma once

#include <cstdint>
#include <string_view>
#include "core/core_state.hpp"

// ---- Mode -----------------------------------------------------------------

// Sets the program's locale from the environment (setlocale(LC_ALL, ""))
// and chooses the mode from its character set (nl_langinfo(CODESET)); the
// locale is then put back to "C", so that nothing else depends on it.
void chars_init_from_locale();

// Chooses the mode directly (tests, and the start-up above).
void set_utf8_text(bool on);

// ---- One character ----------------------------------------------------------

// The number of bytes from `offset` on, `limit` at most, that are each a
// whole printable ASCII character (see plain_ascii_at): a quick way over
// plain text, eight bytes at a time.
int32_t plain_ascii_run(std::string_view text, int32_t offset, int32_t limit = INT32_MAX);

// TRUE when the character at `offset` (within the text) is that one byte
// and is answered as in bytes mode: always in bytes mode, and in
// characters mode for an ASCII byte not followed by a byte from 0x80 up.
// Only a byte from 0x80 up can start a mark or joiner that would join it,
// so two ASCII bytes in a row are two characters whatever comes after:
// this is the quick test for the common case before any decoding.
inline bool single_byte_at(std::string_view text, int32_t offset)
{
    if (!core_state.utf8_text) return true;
    auto next = static_cast<size_t>(offset) + 1;
    return static_cast<unsigned char>(text[static_cast<size_t>(offset)]) < 0x80 &&
           (next >= text.size() || static_cast<unsigned char>(text[next]) < 0x80);
}

// TRUE when the byte at `offset` is a printable ASCII character (0x20-0x7E)
// that is a whole character by itself: one byte, one column, shown as it is.
// A quick test for the common case before asking char_at.
inline bool plain_ascii_at(std::string_view text, int32_t offset)
{
    auto c = static_cast<unsigned char>(text[static_cast<size_t>(offset)]);
    if (c < 0x20 || c > 0x7E) return false;
    if (!core_state.utf8_text) return true;
    auto next = static_cast<size_t>(offset) + 1;
    return next >= text.size() || static_cast<unsigned char>(text[next]) < 0x80;
}

// Characters mode: when the character at `offset` is one printable code
// point of one or two columns with no mark or joiner after it (the common
// case of text in any script), its length in bytes, and its
// width in *width; otherwise 0, and char_at has the answer. A quick test
// for the display's hot loop.
int32_t simple_char_at(std::string_view text, int32_t offset, int *width);

enum CharKind : int {
    CHAR_PLAIN,    // shown as its own bytes (a lone zero-width one after a space)
    CHAR_TAB,      // spaces up to the next tab stop
    CHAR_CONTROL,  // 0x00-0x1F and 0x7F: '^' and the byte XOR 0x40, 2 columns
    CHAR_C1,       // 8-bit control, the byte 0x80-0x9F or U+0080-U+009F: "\x9B", 4 columns
    CHAR_INVALID,  // characters mode only: a byte that is not valid UTF-8: "<C3>", 4 columns
};

struct CharInfo {
    int32_t length;  // bytes the character takes (0 at the end of the text)
    int32_t code;    // its first code point (the byte itself in bytes mode); -1 for an invalid byte
    int width;       // columns it fills; a tab's depends on its column, see column_after
    CharKind kind;
};

// What one byte is in bytes mode (and an ASCII byte in characters mode).
constexpr CharInfo byte_char_info(int c)
{
    if (c == '\t') return {1, c, 0, CHAR_TAB};
    if (c < 0x20 || c == 0x7F) return {1, c, 2, CHAR_CONTROL};
    if (c >= 0x80 && c <= 0x9F) return {1, c, 4, CHAR_C1};
    return {1, c, 1, CHAR_PLAIN};
}

// The general answers behind the quick ones below (clusters, invalid
// bytes, the ends of the text).
CharInfo char_at_decoded(std::string_view text, int32_t offset);
int32_t next_char_offset_decoded(std::string_view text, int32_t offset);
int32_t previous_char_offset_decoded(std::string_view text, int32_t offset);
int column_after_decoded(std::string_view text, int32_t offset, int column);

// The character that starts at `offset` (which must be a character
// boundary to give a meaningful answer; in characters mode a stray
// continuation byte in the middle of a character is answered as invalid).
// At or past the end of the text: length 0, code -1, width 0.
inline CharInfo char_at(std::string_view text, int32_t offset)
{
    if (offset >= 0 && static_cast<size_t>(offset) < text.size() && single_byte_at(text, offset))
        return byte_char_info(static_cast<unsigned char>(text[static_cast<size_t>(offset)]));
    return char_at_decoded(text, offset);
}

// Character boundaries: the offset just after the character at `offset`
// (never past the end), and the start of the character that ends at
// `offset` (0 at the start). In bytes mode offset + 1 and offset - 1. An
// ASCII byte always starts a character of its own, so stepping back over
// one needs no search.
inline int32_t next_char_offset(std::string_view text, int32_t offset)
{
    if (offset >= 0 && static_cast<size_t>(offset) < text.size() && single_byte_at(text, offset)) return offset + 1;
    return next_char_offset_decoded(text, offset);
}
inline int32_t previous_char_offset(std::string_view text, int32_t offset)
{
    if (offset > 0 && static_cast<size_t>(offset) <= text.size() &&
        (!core_state.utf8_text || static_cast<unsigned char>(text[static_cast<size_t>(offset) - 1]) < 0x80))
        return offset - 1;
    return previous_char_offset_decoded(text, offset);
}

// The column reached after showing the character at `offset` from
// `column`: a tab goes to (column OR tab_mask) + 1, anything else adds its
// width.
inline int column_after(std::string_view text, int32_t offset, int column)
{
    if (offset >= 0 && static_cast<size_t>(offset) < text.size() && plain_ascii_at(text, offset)) return column + 1;
    return column_after_decoded(text, offset, column);
}

// The column reached after showing all of `text` from `column` (0 by
// default), and the offset of the first character that would end past
// `column` when the text is shown from column 0 (the end of the text when
// none does): display column to byte offset and back. Runs of plain ASCII
// are measured in bulk.
int text_columns(std::string_view text, int column = 0);
int32_t offset_at_column(std::string_view text, int column);

// How the character at `offset` is shown: the bytes to send to the
// terminal, at most SHOWN_MAX of them (a longer cluster keeps its base and
// as many of its marks as fit). A tab's shown form is one space; the caller
// repeats it up to the tab stop. Returns the number of bytes written to
// `out` (0 at the end of the text).
constexpr int SHOWN_MAX = 32;
int shown_form(std::string_view text, int32_t offset, char out[SHOWN_MAX]);

// The character at `offset` is shown as its own bytes (not as a tab, ^X,
// \x9B or <C3> form), and is neither a space nor at the end.
bool char_printable(std::string_view text, int32_t offset);

// The character at `offset` belongs to a word. Bytes mode and ASCII: the
// letters A-Z and the three bytes after Z, a-z and the three after z, the
// digits, and (bytes mode only) every byte from 0xC0 up. Characters mode
// beyond ASCII: a cluster whose base is a letter, a digit or other number,
// or a mark, of any script.
bool char_in_word(std::string_view text, int32_t offset);

// The columns a code point fills by itself (0 for a combining mark, 2 for a
// wide character), in characters mode; looked up once per code point.
int code_point_width(int32_t code);

// TRUE when a cluster whose first code point is `code` is shown after a
// space (a mark or joiner with no base before it: characters mode only).
bool shown_after_space(int32_t code);

// ---- Case -------------------------------------------------------------------

// Case changes work on one code point, not a whole cluster (the marks of
// "é" written as e + U+0301 are left alone). In bytes mode the pairs are
// 0x61-0x7D / 0x41-0x5D and 0xE0-0xFC / 0xC0-0xDC, 0x20 apart; in
// characters mode Unicode's simple case mappings; invalid bytes and
// characters without a case map to themselves.
constexpr int CASE_MAX = 4;  // bytes of the longest result (one UTF-8 code point)
struct CaseChange {
    int32_t length;      // bytes of the code point replaced (0 at the end)
    int new_length;      // bytes of its replacement; may differ from length
    char bytes[CASE_MAX];  // the replacement
    bool changed;        // the replacement differs from the original
};
CaseChange char_upper(std::string_view text, int32_t offset);
CaseChange char_lower(std::string_view text, int32_t offset);

// ---- Code points ------------------------------------------------------------

// Decodes the code point at `offset`; its byte count goes to *length. In
// bytes mode, and for an invalid byte, the byte value with length 1 (the
// value is then -1 for an invalid byte in characters mode). At the end:
// -1 with length 0.
int32_t code_point_at(std::string_view text, int32_t offset, int32_t *length);

// Writes the UTF-8 form of a code point (1 to 4 bytes); 0 when it is not a
// valid code point.
int encode_utf8(int32_t code, char out[4]);

// ---- Keys -------------------------------------------------------------------

// A non-ASCII character typed in characters mode is one key. Its key code
// keeps the KEY_CONTROL, KEY_META, KEY_CTLX and KEY_SPEC bits (0x100-0x800)
// free, so it combines with the prefixes like any other key:
//   bits 0-7    the low 8 bits of the code point
//   bits 8-11   the KEY_* flags
//   bit 12      KEY_UNICODE: the key is a code point of 0x80 or more
//   bits 13-25  the code point shifted right by 8
// Bytes typed in bytes mode (and stray bytes that do not form a character)
// stay byte keys 0x00-0xFF as before.
constexpr int KEY_UNICODE = 0x1000;
constexpr int key_of_code_point(int32_t code)
{
    return code < 0x80 ? code : KEY_UNICODE | (code & 0xFF) | ((code >> 8) << 13);
}
constexpr bool key_is_unicode(int key) { return (key & KEY_UNICODE) != 0; }
constexpr int32_t code_point_of_key(int key)  // flags removed
{
    return key_is_unicode(key) ? ((key >> 13) << 8) | (key & 0xFF) : key & 0xFF;
}

// ---- Case of a code point ------------------------------------------------------

// Unicode's simple lower and upper case of a code point (itself when it has
// none); bytes mode uses the byte pairs above.
int32_t code_point_lower(int32_t code);
int32_t code_point_upper(int32_t code);
