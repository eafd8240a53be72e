// Characters of the text in bytes mode and in characters (UTF-8) mode.
#include "core/chars.hpp"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <utf8proc.h>

#include "core/core_state.hpp"
#include "core/globals.hpp"

void set_utf8_text(bool on) { core_state.utf8_text = on; }

void chars_init_from_locale()
{
    setlocale(LC_ALL, "");
    const char *codeset = nl_langinfo(CODESET);
    set_utf8_text(codeset != nullptr && strcmp(codeset, "UTF-8") == 0);
    // Only the choice of mode depends on the locale: messages, number
    // formats and the byte classes of the C library stay those of "C".
    setlocale(LC_ALL, "C");
}

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

unsigned char byte_of(std::string_view text, int32_t offset) { return static_cast<unsigned char>(text[offset]); }

bool is_c1_control(int32_t c) { return c >= 0x80 && c <= 0x9F; }

[[gnu::noinline]] int32_t decode_by_library(std::string_view text, int32_t offset, int32_t *length)
{
    utf8proc_int32_t code = -1;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t *>(text.data() + offset),
                              static_cast<utf8proc_ssize_t>(text.size()) - offset, &code);
    if (n <= 0) {
        *length = 1;
        return -1;
    }
    *length = static_cast<int32_t>(n);
    return code;
}

// One code point in characters mode; -1 with length 1 for an invalid byte.
// Two- and three-byte forms are decoded here (rejecting overlong forms and
// surrogates, as the library does); four-byte forms and everything invalid
// go to the library.
inline int32_t decode(std::string_view text, int32_t offset, int32_t *length)
{
    auto left = static_cast<int32_t>(text.size()) - offset;
    auto lead = byte_of(text, offset);
    if (lead >= 0xC2 && lead <= 0xDF && left >= 2) {
        auto b1 = byte_of(text, offset + 1);
        if ((b1 & 0xC0) == 0x80) {
            *length = 2;
            return ((lead & 0x1F) << 6) | (b1 & 0x3F);
        }
    } else if (lead >= 0xE0 && lead <= 0xEF && left >= 3) {
        auto b1 = byte_of(text, offset + 1);
        auto b2 = byte_of(text, offset + 2);
        unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned high = lead == 0xED ? 0x9F : 0xBF;
        if (b1 >= low && b1 <= high && (b2 & 0xC0) == 0x80) {
            *length = 3;
            return ((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
        }
    }
    return decode_by_library(text, offset, length);
}

// What the display and the cluster walk ask of a code point, looked up in
// the library once and kept for the code points below CACHED_CODES (all
// living scripts and the common emoji): the width, and the grapheme break
// class reduced to what lets the walk skip the library's break rules.
constexpr int32_t CACHED_CODES = 0x20000;
enum : unsigned char {
    CODE_KNOWN = 0x04,       // the entry has been filled in
    CODE_ORDINARY = 0x08,    // no break rule but the default applies before or after it
    CODE_PREPEND = 0x10,     // joins the code point after it
    CODE_WIDTH_MASK = 0x03,  // columns: 0, 1 or 2
};
unsigned char code_cache[CACHED_CODES];

unsigned char code_facts_uncached(int32_t code)
{
    const utf8proc_property_t *property = utf8proc_get_property(code);
    unsigned char facts = CODE_KNOWN | static_cast<unsigned char>(utf8proc_charwidth(code) & CODE_WIDTH_MASK);
    bool ordinary = property->boundclass == UTF8PROC_BOUNDCLASS_OTHER;
#if UTF8PROC_VERSION_MAJOR > 2 || (UTF8PROC_VERSION_MAJOR == 2 && UTF8PROC_VERSION_MINOR >= 9)
    ordinary = ordinary && property->indic_conjunct_break == UTF8PROC_INDIC_CONJUNCT_BREAK_NONE;
#endif
    if (ordinary) facts |= CODE_ORDINARY;
    if (property->boundclass == UTF8PROC_BOUNDCLASS_PREPEND) facts |= CODE_PREPEND;
    return facts;
}

[[gnu::noinline]] unsigned char fill_code_facts(int32_t code)
{
    if (code < 0 || code >= CACHED_CODES) return code_facts_uncached(code);
    return code_cache[code] = code_facts_uncached(code);
}

inline unsigned char code_facts(int32_t code)
{
    unsigned char facts = code >= 0 && code < CACHED_CODES ? code_cache[code] : 0;
    return facts != 0 ? facts : fill_code_facts(code);
}

int code_width(int32_t code) { return code_facts(code) & CODE_WIDTH_MASK; }

// TRUE when there is surely a cluster break between the code point with
// `previous_facts` and the one that starts at `at`: it is ASCII or an
// ordinary code point and the previous one does not join what follows it. Otherwise the library decides.
inline bool sure_break(std::string_view text, unsigned char previous_facts, int32_t at)
{
    if ((previous_facts & CODE_PREPEND) != 0) return false;
    if (byte_of(text, at) < 0x80) return true;
    int32_t length = 0;
    int32_t code = decode(text, at, &length);
    return code >= 0 && (code_facts(code) & CODE_ORDINARY) != 0;
}

// The end of the grapheme cluster that starts with `first` (of
// `first_length` bytes) at `offset`. Invalid bytes and controls end it.
int32_t cluster_end(std::string_view text, int32_t offset, int32_t first, int32_t first_length)
{
    auto end = static_cast<int32_t>(text.size());
    int32_t at = offset + first_length;
    // Fast path: ASCII followed by ASCII (or the end) is a cluster of one.
    if (first < 0x80 && (at >= end || byte_of(text, at) < 0x80)) return at;
    // And the common case beyond ASCII: a letter followed by ASCII or by
    // another ordinary letter.
    if (at >= end || sure_break(text, first < 0x80 ? static_cast<unsigned char>(CODE_KNOWN) : code_facts(first), at)) return at;
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = first;
    while (at < end) {
        int32_t length = 0;
        int32_t code = decode(text, at, &length);
        if (code < 0) break;
        if (utf8proc_grapheme_break_stateful(previous, code, &state)) break;
        previous = code;
        at += length;
    }
    return at;
}

CharInfo cluster_info(std::string_view text, int32_t offset)
{
    int c = byte_of(text, offset);
    if (c < 0x80) {
        CharInfo info = byte_char_info(c);
        info.length = cluster_end(text, offset, c, 1) - offset;
        return info;
    }
    int32_t length = 0;
    int32_t code = decode(text, offset, &length);
    if (code < 0) return {1, -1, 4, CHAR_INVALID};
    if (is_c1_control(code)) return {length, code, 4, CHAR_C1};
    int width = code_width(code);
    return {cluster_end(text, offset, code, length) - offset, code, width > 0 ? width : 1, CHAR_PLAIN};
}

bool zero_width_base(int32_t code) { return code >= 0x80 && code_width(code) == 0; }

}  // namespace

int32_t simple_char_at(std::string_view text, int32_t offset, int *width)
{
    if (!core_state.utf8_text || offset < 0 || offset >= static_cast<int32_t>(text.size())) return 0;
    int32_t length = 1;
    int32_t code = byte_of(text, offset);
    if (code >= 0x80) {
        code = decode(text, offset, &length);
        if (code < 0xA0) return 0;  // a C1 control or an invalid byte
    } else if (code < 0x20 || code == 0x7F) {
        return 0;  // a tab or a control
    }
    unsigned char facts = code < 0x80 ? CODE_KNOWN | 1 : code_facts(code);
    int columns = facts & CODE_WIDTH_MASK;
    if (columns == 0) return 0;
    int32_t at = offset + length;
    if (at < static_cast<int32_t>(text.size()) && !sure_break(text, facts, at)) return 0;
    *width = columns;
    return length;
}

int code_point_width(int32_t code) { return code < 0 ? 0 : code_width(code); }

bool shown_after_space(int32_t code) { return core_state.utf8_text && zero_width_base(code); }

int32_t plain_ascii_run(std::string_view text, int32_t offset, int32_t limit)
{
    const auto size = static_cast<int32_t>(text.size());
    const int32_t end = limit < size - offset ? offset + limit : size;
    const char *bytes = text.data();
    int32_t at = offset;
    // Eight bytes at a time while none is below 0x20, 0x7F or above.
    constexpr uint64_t ONES = 0x0101010101010101ULL;
    constexpr uint64_t HIGHS = 0x8080808080808080ULL;
    while (at + 8 <= end) {
        uint64_t word;
        memcpy(&word, bytes + at, 8);
        uint64_t below_space = (word - 0x20 * ONES) & ~word & HIGHS;
        uint64_t del = ((word ^ (0x7F * ONES)) - ONES) & ~(word ^ (0x7F * ONES)) & HIGHS;
        if ((word & HIGHS) | below_space | del) break;
        at += 8;
    }
    while (at < end) {
        auto c = static_cast<unsigned char>(bytes[at]);
        if (c < 0x20 || c > 0x7E) break;
        ++at;
    }
    // Under UTF-8 the last one may be the base of a cluster that goes on.
    if (core_state.utf8_text && at > offset && at < size && static_cast<unsigned char>(bytes[at]) >= 0x80) --at;
    return at - offset;
}

CharInfo char_at_decoded(std::string_view text, int32_t offset)
{
    if (offset < 0 || offset >= static_cast<int32_t>(text.size())) return {0, -1, 0, CHAR_PLAIN};
    if (!core_state.utf8_text) return byte_char_info(byte_of(text, offset));
    return cluster_info(text, offset);
}

int32_t next_char_offset_decoded(std::string_view text, int32_t offset)
{
    auto end = static_cast<int32_t>(text.size());
    if (offset >= end) return end;
    if (offset < 0) return 0;
    if (!core_state.utf8_text) return offset + 1;
    return offset + cluster_info(text, offset).length;
}

int32_t previous_char_offset_decoded(std::string_view text, int32_t offset)
{
    if (offset <= 0) return 0;
    auto end = static_cast<int32_t>(text.size());
    if (offset > end) offset = end;
    if (!core_state.utf8_text) return offset - 1;
    // Clusters can only be found walking forward: start from the nearest
    // ASCII byte before `offset` (always the start of a cluster) and walk
    // up to it. In a long run without ASCII the walk starts at most
    // BACK_LIMIT bytes back, at the start of a code point, so that stepping
    // back over a long line stays quick.
    constexpr int32_t BACK_LIMIT = 256;
    int32_t start = offset - 1;
    while (start > 0 && byte_of(text, start) >= 0x80 && offset - start < BACK_LIMIT) --start;
    while (start > 0 && start < offset - 1 && byte_of(text, start) >= 0x80 && byte_of(text, start) <= 0xBF) ++start;
    int32_t previous = start;
    for (int32_t at = start; at < offset;) {
        previous = at;
        at += cluster_info(text, at).length;
    }
    return previous;
}

int column_after_decoded(std::string_view text, int32_t offset, int column)
{
    CharInfo info = char_at(text, offset);
    if (info.kind == CHAR_TAB) return (column | tab_mask) + 1;
    return column + info.width;
}

int text_columns(std::string_view text, int column)
{
    auto end = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < end;) {
        int32_t run = plain_ascii_run(text, offset);
        if (run > 0) {
            column += run;
            offset += run;
            continue;
        }
        column = column_after(text, offset, column);
        offset = next_char_offset(text, offset);
    }
    return column;
}

int32_t offset_at_column(std::string_view text, int column)
{
    int reached = 0;
    auto end = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < end) {
        // Each character of a run of plain ASCII ends one column further on.
        int32_t run = plain_ascii_run(text, offset, column - reached + 1);
        if (run > 0) {
            if (reached + run > column) return offset + (column - reached);
            reached += run;
            offset += run;
            continue;
        }
        int after = column_after(text, offset, reached);
        if (after > column) break;
        reached = after;
        offset = next_char_offset(text, offset);
    }
    return offset;
}

int shown_form(std::string_view text, int32_t offset, char out[SHOWN_MAX])
{
    CharInfo info = char_at(text, offset);
    if (info.length == 0) return 0;
    int c = byte_of(text, offset);
    switch (info.kind) {
    case CHAR_TAB:
        out[0] = ' ';
        return 1;
    case CHAR_CONTROL:
        out[0] = '^';
        out[1] = static_cast<char>(c ^ 0x40);
        return 2;
    case CHAR_C1:
        out[0] = '\\';
        out[1] = 'x';
        out[2] = HEX[(info.code >> 4) & 0xF];
        out[3] = HEX[info.code & 0xF];
        return 4;
    case CHAR_INVALID:
        out[0] = '<';
        out[1] = HEX[c >> 4];
        out[2] = HEX[c & 0xF];
        out[3] = '>';
        return 4;
    case CHAR_PLAIN:
        break;
    }
    int n = 0;
    if (shown_after_space(info.code)) out[n++] = ' ';
    // Copy whole code points while they fit.
    for (int32_t at = offset; at < offset + info.length;) {
        int32_t length = 1;
        if (core_state.utf8_text) decode(text, at, &length);
        if (n + length > SHOWN_MAX) break;
        memcpy(out + n, text.data() + at, static_cast<size_t>(length));
        n += length;
        at += length;
    }
    return n;
}

bool char_printable(std::string_view text, int32_t offset)
{
    CharInfo info = char_at(text, offset);
    return info.length > 0 && info.kind == CHAR_PLAIN && info.code != ' ';
}

namespace {

constexpr bool byte_in_word(int c)
{
    return (c >= 0x41 && c <= 0x5D) || (c >= 0x61 && c <= 0x7D) || (c >= 0x30 && c <= 0x39) ||
           (c >= 0xC0 && c <= 0xFF);
}

bool code_in_word(int32_t code)
{
    switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
        return true;
    default:
        return false;
    }
}

constexpr int byte_upper(int c) { return (c >= 0x61 && c <= 0x7D) || (c >= 0xE0 && c <= 0xFC) ? c - 0x20 : c; }
constexpr int byte_lower(int c) { return (c >= 0x41 && c <= 0x5D) || (c >= 0xC0 && c <= 0xDC) ? c + 0x20 : c; }

CaseChange change_case(std::string_view text, int32_t offset, bool upper)
{
    CaseChange change{};
    if (offset < 0 || offset >= static_cast<int32_t>(text.size())) return change;
    int c = byte_of(text, offset);
    if (!core_state.utf8_text || c < 0x80) {
        int mapped = upper ? byte_upper(c) : byte_lower(c);
        change.length = change.new_length = 1;
        change.bytes[0] = static_cast<char>(mapped);
        change.changed = mapped != c;
        return change;
    }
    int32_t length = 0;
    int32_t code = decode(text, offset, &length);
    change.length = length;
    int32_t mapped = code < 0 ? code : (upper ? utf8proc_toupper(code) : utf8proc_tolower(code));
    if (mapped == code) {
        change.new_length = length;
        memcpy(change.bytes, text.data() + offset, static_cast<size_t>(length));
        return change;
    }
    change.new_length = encode_utf8(mapped, change.bytes);
    change.changed = true;
    return change;
}

}  // namespace

bool char_in_word(std::string_view text, int32_t offset)
{
    CharInfo info = char_at(text, offset);
    if (info.length == 0) return false;
    if (!core_state.utf8_text || (info.code >= 0 && info.code < 0x80)) return byte_in_word(info.code);
    return info.kind == CHAR_PLAIN && code_in_word(info.code);
}

CaseChange char_upper(std::string_view text, int32_t offset) { return change_case(text, offset, true); }
CaseChange char_lower(std::string_view text, int32_t offset) { return change_case(text, offset, false); }

int32_t code_point_at(std::string_view text, int32_t offset, int32_t *length)
{
    if (offset < 0 || offset >= static_cast<int32_t>(text.size())) {
        *length = 0;
        return -1;
    }
    int c = byte_of(text, offset);
    if (!core_state.utf8_text || c < 0x80) {
        *length = 1;
        return c;
    }
    return decode(text, offset, length);
}

int encode_utf8(int32_t code, char out[4])
{
    if (!utf8proc_codepoint_valid(code)) return 0;
    return static_cast<int>(utf8proc_encode_char(code, reinterpret_cast<utf8proc_uint8_t *>(out)));
}

int32_t code_point_lower(int32_t code)
{
    if (!core_state.utf8_text || code < 0x80) return code < 0 || code > 0xFF ? code : byte_lower(code);
    return utf8proc_tolower(code);
}

int32_t code_point_upper(int32_t code)
{
    if (!core_state.utf8_text || code < 0x80) return code < 0 || code > 0xFF ? code : byte_upper(code);
    return utf8proc_toupper(code);
}
