// Compiling the search pattern into pattern elements and the replacement
// into pieces, for buffers in MAGIC mode.
#include <cstdlib>
#include <cstring>

#include "display/message.hpp"
#include "search/search.hpp"

// Each compile works in place on these file-wide arrays: the search pattern becomes elements
// closed by MC_END, then a back-to-front copy for reverse scans, and the replacement becomes a
// list of pieces closed the same way. The discard functions walk up to MC_END, so that terminator
// must be in place whenever a compile stops, failed or not. The ensure functions compare the saved
// source text with the current one and recompile only when needed.
PatternElement compiled_pattern[TEXT_SIZE];
// Holds the same bitmap pointers as compiled_pattern, which owns them; freeing through both arrays
// would free twice.
PatternElement reversed_compiled_pattern[TEXT_SIZE];
ReplacementElement compiled_replacement[TEXT_SIZE];
int pattern_is_magic = FALSE;
// While this is FALSE, delete_and_insert inserts replace_pattern itself and ignores the pieces.
int replacement_is_magic = FALSE;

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

// Expects *cursor at the '[' and leaves it at the closing ']', which the caller's loop then steps
// over. On TRUE the element owns the bitmap; on FALSE it holds none.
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
    // "[]" and "[^]" are refused; a ']' can be the first member only when escaped, as in "[\]]".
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
    // A NUL taken as a member or as a range end stops the loop, so p never passes the end of the
    // pattern.
    while (last != '\0') {
        ++p;
        if (*p == ']') break;
        // A '-' right before the ']' is a plain member: "[a-]" holds a and '-'. The range end
        // becomes `last`, so "[a-c-e]" runs on from c to e.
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
    // The mask drops the MC_CLOSURE flag; without it the bitmap of "[ab]*" would not be recognised
    // and would leak.
    for (PatternElement *e = compiled_pattern; (e->type & 0xFF) != MC_END; ++e) {
        int kind = e->type & 0xFF;
        if (kind == MC_CLASS || kind == MC_NOT_CLASS) free(e->bitmap);
        e->bitmap = nullptr;
    }
    compiled_pattern[0] = PatternElement{MC_END, 0, nullptr};
    reversed_compiled_pattern[0] = PatternElement{MC_END, 0, nullptr};
    compiled_pattern_valid = false;
}

void discard_compiled_replacement()
{
    // Only literal pieces own their text; an MC_MATCHED piece has a null pointer.
    for (ReplacementElement *e = compiled_replacement; e->type != MC_END; ++e) {
        if (e->type == MC_LITERAL) free(e->text);
        e->text = nullptr;
    }
    compiled_replacement[0] = ReplacementElement{MC_END, nullptr};
    compiled_replacement_valid = false;
}

namespace {

// The closure flag moves with its element, so "abc*" becomes c*, b, a.
void build_reversed_pattern(int count)
{
    for (int i = 0; i < count; ++i) reversed_compiled_pattern[i] = compiled_pattern[count - 1 - i];
    reversed_compiled_pattern[count] = PatternElement{MC_END, 0, nullptr};
}

PatternElement literal_element(char c) { return PatternElement{MC_LITERAL, static_cast<uint8_t>(c), nullptr}; }

// Compiles the pattern character at *cursor, other than a closure '*', into
// e; a class moves *cursor to its ']'. Sets *can_repeat when a '*' after it
// may repeat it. FALSE for a class that does not compile.
int compile_element(const char **cursor, PatternElement *e, bool *can_repeat)
{
    const char *p = *cursor;
    *can_repeat = true;
    *e = PatternElement{MC_END, 0, nullptr};
    switch (*p) {
    case '[':
        if (!compile_class(cursor, e)) return FALSE;
        pattern_is_magic = TRUE;
        return TRUE;
    case '^':
        // Compares addresses, so p must point into search_pattern itself, not a copy.
        if (p != search_pattern) break;  // an anchor only at the start
        e->type = MC_LINE_START;
        pattern_is_magic = TRUE;
        *can_repeat = false;
        return TRUE;
    case '$':
        if (p[1] != '\0') break;  // an anchor only at the end
        e->type = MC_LINE_END;
        pattern_is_magic = TRUE;
        *can_repeat = false;
        return TRUE;
    case '.':
        e->type = MC_ANY;
        pattern_is_magic = TRUE;
        return TRUE;
    case '*':
        // In "a**" the first '*' repeats the a and the second becomes a literal, which a third '*'
        // could repeat.
        break;  // a '*' with nothing to repeat stands for itself
    case '\\':
        // A backslash that ends the pattern stands for itself. An escaped newline cannot repeat,
        // just like a bare one, since the matcher keeps a closure's run within one line.
        if (p[1] != '\0') {
            *cursor = ++p;
            pattern_is_magic = TRUE;
        }
        *can_repeat = *p != '\n';
        break;
    default:
        *can_repeat = *p != '\n';
        break;
    }
    *e = literal_element(*p);
    return TRUE;
}

}  // namespace

int compile_pattern()
{
    discard_compiled_pattern();  // frees the class bitmaps of any earlier compile
    pattern_is_magic = FALSE;
    bool closure_allowed = false;
    int count = 0;
    PatternElement *previous = nullptr;
    for (const char *p = search_pattern; *p != '\0'; ++p) {
        if (*p == '*' && closure_allowed) {
            // `previous` is set here, because closure_allowed turns true only once an element has
            // compiled.
            previous->type |= MC_CLOSURE;  // no element of its own
            pattern_is_magic = TRUE;
            closure_allowed = false;
            continue;
        }
        PatternElement *e = &compiled_pattern[count];
        if (!compile_element(&p, e, &closure_allowed)) {
            *e = PatternElement{MC_END, 0, nullptr};
            // The MC_END just written to the failed slot stops this walk, so exactly the bitmaps
            // of the earlier elements are freed.
            discard_compiled_pattern();
            return FALSE;
        }
        previous = e;
        ++count;
    }
    compiled_pattern[count] = PatternElement{MC_END, 0, nullptr};
    build_reversed_pattern(count);
    velmo::strncpy(compiled_pattern_source, search_pattern, TEXT_SIZE - 1);
    compiled_pattern_valid = true;
    return TRUE;
}

namespace {

// Makes an MC_LITERAL piece of `length` bytes of `text`; false without memory.
bool add_literal_piece(int *count, const char *text, size_t length, const char *failure)
{
    char *copy = static_cast<char *>(malloc(length + 1));
    if (copy == nullptr) {
        message_write(failure);
        // Closes the list after the pieces already made, so the next discard can free them.
        compiled_replacement[*count] = ReplacementElement{MC_END, nullptr};
        return false;
    }
    memcpy(copy, text, length);
    copy[length] = '\0';
    compiled_replacement[(*count)++] = ReplacementElement{MC_LITERAL, copy};
    return true;
}

}  // namespace

// "x&y" gives literal x, the matched text, literal y. An escape joins the pending text and ends
// that piece: "a\&b" gives "a&" and "b".
int compile_replacement()
{
    discard_compiled_replacement();
    replacement_is_magic = FALSE;
    int count = 0;
    char pending[TEXT_SIZE];
    size_t pending_length = 0;
    for (const char *p = replace_pattern; *p != '\0'; ++p) {
        if (*p == '&') {
            if (pending_length > 0 && !add_literal_piece(&count, pending, pending_length, "%%Out of memory"))
                return FALSE;
            pending_length = 0;
            compiled_replacement[count++] = ReplacementElement{MC_MATCHED, nullptr};
            replacement_is_magic = TRUE;
        } else if (*p == '\\') {
            if (p[1] != '\0') ++p;
            pending[pending_length++] = *p;
            if (!add_literal_piece(&count, pending, pending_length, "%%Out of memory")) return FALSE;
            pending_length = 0;
            replacement_is_magic = TRUE;
        } else {
            pending[pending_length++] = *p;
        }
    }
    // Plain text without '&' or a backslash makes no pieces, leaving a valid but empty list.
    if (replacement_is_magic && pending_length > 0 &&
        !add_literal_piece(&count, pending, pending_length, "%%Out of memory."))
        return FALSE;
    compiled_replacement[count] = ReplacementElement{MC_END, nullptr};
    velmo::strncpy(compiled_replacement_source, replace_pattern, TEXT_SIZE - 1);
    compiled_replacement_valid = true;
    return TRUE;
}

int ensure_pattern_compiled()
{
    // An empty list is recompiled even when marked valid; the text comparison catches a
    // search_pattern changed since the last compile.
    if (compiled_pattern_valid && compiled_pattern[0].type != MC_END &&
        strcmp(compiled_pattern_source, search_pattern) == 0)
        return TRUE;
    return compile_pattern();
}

int ensure_replacement_compiled()
{
    // No test for an empty list here, since that is the normal result for plain text.
    if (compiled_replacement_valid && strcmp(compiled_replacement_source, replace_pattern) == 0) return TRUE;
    return compile_replacement();
}
