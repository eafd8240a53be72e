// Compiling the search pattern into pattern elements and the replacement
// into pieces, for buffers in MAGIC mode.
#include <cstdlib>
#include <cstring>

#include <vector>

#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "display/message.hpp"
#include "search/scan_support.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"

namespace {

char compiled_pattern_source[TEXT_SIZE];      // search_pattern as last compiled successfully
bool compiled_pattern_valid = false;          // compiled_pattern describes compiled_pattern_source
char compiled_replacement_source[TEXT_SIZE];  // replace_pattern as last compiled
bool compiled_replacement_valid = false;      // compiled_replacement describes that text

// One bit per byte value: 'A' (65) is bit 1 of bitmap[8]. class_has in the matcher reads the same
// layout.
void set_class_bit(unsigned char *bitmap, unsigned char c) { bitmap[c >> 3] |= static_cast<unsigned char>(1 << (c & 7)); }

// Adds the bytes from one above `low` up to `high`, compared as signed bytes.
void set_class_range(unsigned char *bitmap, unsigned char low, unsigned char high)
{
    // The caller has already set `low`, so "a-c" adds b and c here. A descending range adds
    // nothing, and neither does one from ASCII up to a byte above 127, which is negative here. The
    // int counter lets the loop end when `high` is 127.
    for (int c = static_cast<signed char>(low) + 1; c <= static_cast<signed char>(high); ++c)
        set_class_bit(bitmap, static_cast<unsigned char>(c));
}

}  // namespace

namespace {

// The unit of UTF-8 pattern text at p: a code point, or an invalid byte as
// next_unit reads it; its bytes go to *length.
int32_t pattern_unit(const char *p, int32_t *length)
{
    std::string_view rest(p, strlen(p));
    int32_t code = code_point_at(rest, 0, length);
    if (*length == 0) {
        *length = 1;
        return 0;
    }
    return code < 0 ? INVALID_UNIT | static_cast<unsigned char>(*p) : code;
}

// Adds the code points from `low` to `high` to a class of UTF-8 text: the
// bitmap holds those below 0x100, the ranges the others.
void add_unit_range(unsigned char *bitmap, std::vector<int32_t> &ranges, int32_t low, int32_t high)
{
    for (int32_t c = low; c <= high && c < 0x100; ++c) set_class_bit(bitmap, static_cast<unsigned char>(c));
    if (high < 0x100) return;
    ranges.push_back(low < 0x100 ? 0x100 : low);
    ranges.push_back(high);
}

bool keep_ranges(PatternElement *element, const std::vector<int32_t> &ranges)
{
    if (ranges.empty()) return true;
    auto *copy = static_cast<int32_t *>(malloc(ranges.size() * sizeof(int32_t)));
    if (copy == nullptr) return false;
    memcpy(copy, ranges.data(), ranges.size() * sizeof(int32_t));
    element->ranges = copy;
    element->range_count = static_cast<int>(ranges.size() / 2);
    return true;
}

// compile_class for UTF-8 text: the members and the ends of ranges are
// characters, and a range is a range of code points.
int compile_unit_class(const char **cursor, PatternElement *element, unsigned char *bitmap)
{
    std::vector<int32_t> ranges;
    const char *p = *cursor + 1;
    if (*p == '^') ++p;
    if (*p == ']') {
        *cursor = p;
        message_write("%%No characters in character class");
        return FALSE;
    }
    if (*p == '\\') ++p;
    for (bool first = true; *p != '\0'; first = false) {
        if (!first && *p == ']') break;
        if (!first && *p == '\\' && p[1] != '\0') ++p;
        int32_t length = 0;
        int32_t low = pattern_unit(p, &length);
        p += length;
        int32_t high = low;
        if (*p == '-' && p[1] != ']' && p[1] != '\0') {
            high = pattern_unit(p + 1, &length);
            p += 1 + length;
        }
        if (low <= high) add_unit_range(bitmap, ranges, low, high);
    }
    *cursor = p;
    if (*p == '\0') {
        *cursor = p - 1;
        message_write("%%Character class not ended");
        return FALSE;
    }
    if (!keep_ranges(element, ranges)) {
        message_write("%%Out of memory");
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int compile_class(const char **cursor, PatternElement *element)
{
    auto *bitmap = static_cast<unsigned char *>(calloc(CLASS_BITMAP_BYTES, 1));
    if (bitmap == nullptr) {
        message_write("%%Out of memory");
        return FALSE;
    }
    element->bitmap = bitmap;
    const char *p = *cursor + 1;
    element->type = MC_CLASS;
    if (*p == '^') {
        element->type = MC_NOT_CLASS;
        ++p;
    }
    if (core_state.utf8_text) {
        if (compile_unit_class(cursor, element, bitmap) == TRUE) return TRUE;
        free(bitmap);
        element->bitmap = nullptr;
        return FALSE;
    }
    if (*p == ']') {
        *cursor = p;
        message_write("%%No characters in character class");
        free(bitmap);
        element->bitmap = nullptr;
        return FALSE;
    }
    if (*p == '\\') ++p;  // the first member may be escaped
    auto last = static_cast<unsigned char>(*p);
    set_class_bit(bitmap, last);
    while (last != '\0') {
        ++p;
        if (*p == ']') break;
        if (*p == '-' && p[1] != ']') {
            ++p;
            set_class_range(bitmap, last, static_cast<unsigned char>(*p));
            last = static_cast<unsigned char>(*p);
            continue;
        }
        if (*p == '\\') ++p;
        last = static_cast<unsigned char>(*p);
        set_class_bit(bitmap, last);
    }
    *cursor = p;
    if (last == '\0') {
        message_write("%%Character class not ended");
        free(bitmap);
        element->bitmap = nullptr;
        return FALSE;
    }
    return TRUE;
}

void discard_compiled_pattern()
{
    for (PatternElement *e = search_state.compiled_pattern; (e->type & 0xFF) != MC_END; ++e) {
        int kind = e->type & 0xFF;
        if (kind == MC_CLASS || kind == MC_NOT_CLASS) {
            free(e->bitmap);
            free(e->ranges);
        }
        e->bitmap = nullptr;
        e->ranges = nullptr;
    }
    search_state.compiled_pattern[0] = PatternElement{MC_END, 0, nullptr, nullptr, 0};
    search_state.reversed_compiled_pattern[0] = PatternElement{MC_END, 0, nullptr, nullptr, 0};
    compiled_pattern_valid = false;
}

void discard_compiled_replacement()
{
    for (ReplacementElement *e = search_state.compiled_replacement; e->type != MC_END; ++e) {
        if (e->type == MC_LITERAL) free(e->text);
        e->text = nullptr;
    }
    search_state.compiled_replacement[0] = ReplacementElement{MC_END, nullptr};
    compiled_replacement_valid = false;
}

namespace {

void build_reversed_pattern(int count)
{
    for (int i = 0; i < count; ++i)
        search_state.reversed_compiled_pattern[i] = search_state.compiled_pattern[count - 1 - i];
    search_state.reversed_compiled_pattern[count] = PatternElement{MC_END, 0, nullptr, nullptr, 0};
}

// The literal at *cursor: its byte, or with UTF-8 text its whole character
// (*cursor then moves to the character's last byte).
PatternElement literal_element(const char **cursor)
{
    if (!core_state.utf8_text)
        return PatternElement{MC_LITERAL, static_cast<unsigned char>(**cursor), nullptr, nullptr, 0};
    int32_t length = 0;
    int32_t unit = pattern_unit(*cursor, &length);
    *cursor += length - 1;
    return PatternElement{MC_LITERAL, unit, nullptr, nullptr, 0};
}

// Compiles the pattern character at *cursor, other than a closure '*', into
// e; a class moves *cursor to its ']'. Sets *can_repeat when a '*' after it
// may repeat it. FALSE for a class that does not compile.
int compile_element(const char **cursor, PatternElement *e, bool *can_repeat)
{
    const char *p = *cursor;
    *can_repeat = true;
    *e = PatternElement{MC_END, 0, nullptr, nullptr, 0};
    switch (*p) {
    case '[':
        if (!compile_class(cursor, e)) return FALSE;
        search_state.pattern_is_magic = TRUE;
        return TRUE;
    case '^':
        if (p != search_state.search_pattern) break;  // an anchor only at the start
        e->type = MC_LINE_START;
        search_state.pattern_is_magic = TRUE;
        *can_repeat = false;
        return TRUE;
    case '$':
        if (p[1] != '\0') break;  // an anchor only at the end
        e->type = MC_LINE_END;
        search_state.pattern_is_magic = TRUE;
        *can_repeat = false;
        return TRUE;
    case '.':
        e->type = MC_ANY;
        search_state.pattern_is_magic = TRUE;
        return TRUE;
    case '*':
        break;  // a '*' with nothing to repeat stands for itself
    case '\\':
        if (p[1] != '\0') {
            *cursor = ++p;
            search_state.pattern_is_magic = TRUE;
        }
        *can_repeat = *p != '\n';
        break;
    default:
        *can_repeat = *p != '\n';
        break;
    }
    *cursor = p;
    *e = literal_element(cursor);
    return TRUE;
}

}  // namespace

int compile_pattern()
{
    discard_compiled_pattern();  // frees the class bitmaps of any earlier compile
    search_state.pattern_is_magic = FALSE;
    bool closure_allowed = false;
    int count = 0;
    PatternElement *previous = nullptr;
    for (const char *p = search_state.search_pattern; *p != '\0'; ++p) {
        if (*p == '*' && closure_allowed) {
            previous->type |= MC_CLOSURE;  // no element of its own
            search_state.pattern_is_magic = TRUE;
            closure_allowed = false;
            continue;
        }
        PatternElement *e = &search_state.compiled_pattern[count];
        if (!compile_element(&p, e, &closure_allowed)) {
            *e = PatternElement{MC_END, 0, nullptr, nullptr, 0};
            discard_compiled_pattern();
            return FALSE;
        }
        previous = e;
        ++count;
    }
    search_state.compiled_pattern[count] = PatternElement{MC_END, 0, nullptr, nullptr, 0};
    build_reversed_pattern(count);
    velmo::strncpy(compiled_pattern_source, search_state.search_pattern, TEXT_SIZE - 1);
    compiled_pattern_valid = true;
    return TRUE;
}

int compile_literal_units(PatternElement *forward, PatternElement *reverse)
{
    int count = 0;
    for (const char *p = search_state.search_pattern; *p != '\0'; ++p) {
        if (count == TEXT_SIZE - 1) return FALSE;
        forward[count++] = literal_element(&p);
    }
    forward[count] = PatternElement{MC_END, 0, nullptr, nullptr, 0};
    for (int i = 0; i < count; ++i) reverse[i] = forward[count - 1 - i];
    reverse[count] = forward[count];
    return TRUE;
}

namespace {

// Makes an MC_LITERAL piece of `length` bytes of `text`; false without memory.
bool add_literal_piece(int *count, const char *text, size_t length, const char *failure)
{
    char *copy = static_cast<char *>(malloc(length + 1));
    if (copy == nullptr) {
        message_write(failure);
        search_state.compiled_replacement[*count] = ReplacementElement{MC_END, nullptr};
        return false;
    }
    memcpy(copy, text, length);
    copy[length] = '\0';
    search_state.compiled_replacement[(*count)++] = ReplacementElement{MC_LITERAL, copy};
    return true;
}

}  // namespace

int compile_replacement()
{
    discard_compiled_replacement();
    search_state.replacement_is_magic = FALSE;
    int count = 0;
    char pending[TEXT_SIZE];
    size_t pending_length = 0;
    for (const char *p = search_state.replace_pattern; *p != '\0'; ++p) {
        if (*p == '&') {
            if (pending_length > 0 && !add_literal_piece(&count, pending, pending_length, "%%Out of memory"))
                return FALSE;
            pending_length = 0;
            search_state.compiled_replacement[count++] = ReplacementElement{MC_MATCHED, nullptr};
            search_state.replacement_is_magic = TRUE;
        } else if (*p == '\\') {
            if (p[1] != '\0') ++p;
            pending[pending_length++] = *p;
            if (!add_literal_piece(&count, pending, pending_length, "%%Out of memory")) return FALSE;
            pending_length = 0;
            search_state.replacement_is_magic = TRUE;
        } else {
            pending[pending_length++] = *p;
        }
    }
    if (search_state.replacement_is_magic && pending_length > 0 &&
        !add_literal_piece(&count, pending, pending_length, "%%Out of memory."))
        return FALSE;
    search_state.compiled_replacement[count] = ReplacementElement{MC_END, nullptr};
    velmo::strncpy(compiled_replacement_source, search_state.replace_pattern, TEXT_SIZE - 1);
    compiled_replacement_valid = true;
    return TRUE;
}

int ensure_pattern_compiled()
{
    if (compiled_pattern_valid && search_state.compiled_pattern[0].type != MC_END &&
        strcmp(compiled_pattern_source, search_state.search_pattern) == 0)
        return TRUE;
    return compile_pattern();
}

int ensure_replacement_compiled()
{
    if (compiled_replacement_valid && strcmp(compiled_replacement_source, search_state.replace_pattern) == 0)
        return TRUE;
    return compile_replacement();
}
