// The MAGIC matcher: a backtracking match of compiled pattern elements
// against the byte stream of the current buffer. Closures loop over their
// bytes; the matcher recurses only once per closure element, so its depth is
// bounded by the pattern (at most 127 elements), never by the text.
#include <vector>

#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "display/message.hpp"
#include "search/magic_internal.hpp"
#include "search/scan_support.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"

namespace {

// A closure element that failed from every start offset in [from, to] of one
// line (offsets measured along the scan direction: negated for REVERSE). Such
// a failure holds for the whole scan, since the text does not change; it keeps
// repeated attempts on a long line from redoing the same backtracking.
struct ClosureFailure {
    const Line *line;  // null when nothing is known
    int32_t from;      // first start offset known to fail
    int32_t to;        // where the closure's run ends
};

ClosureFailure closure_failures[TEXT_SIZE];  // by element index, for the running scan

// Reads one unit (a byte, or a character of UTF-8 text) of an attempt; false
// where the stream has none (after the end-of-buffer position, before the
// first line). *bytes gets its length.
bool read_unit(TextPosition *p, int direction, int *ch, int *bytes)
{
    Line *header = current_buffer->header;
    if (direction == FORWARD ? p->line == header : (p->offset == 0 && p->line->prev == header)) return false;
    *ch = next_unit(p, direction, bytes);
    return true;
}

int32_t along(int32_t offset, int direction) { return direction == FORWARD ? offset : -offset; }

// The byte a closure would read at `along_offset` of `line`, or -1 at the line's edge.
int byte_along(const Line *line, int32_t along_offset, int direction)
{
    int32_t offset = along(along_offset, direction);
    if (direction == FORWARD) return offset < line->used ? static_cast<unsigned char>(line->text[offset]) : -1;
    return offset > 0 ? static_cast<unsigned char>(line->text[offset - 1]) : -1;
}

bool match_from(const PatternElement *elements, int index, int direction, TextPosition *position, int *length);

// match_closure for UTF-8 text, whose units differ in length: the run's stops
// are kept so that the continuations can be tried from the longest back.
bool match_unit_closure(const PatternElement *elements, int index, int direction, TextPosition *position,
                        int *length)
{
    const PatternElement &e = elements[index];
    Line *line = position->line;
    const int32_t from = along(position->offset, direction);
    ClosureFailure &known = closure_failures[index];
    if (known.line == line && from >= known.from && from <= known.to) return false;
    std::vector<int32_t> stops{from};
    TextPosition at = *position;
    while (direction == FORWARD ? at.offset < line->used : at.offset > 0) {
        TextPosition next = at;
        int bytes = 0;
        int ch = next_unit(&next, direction, &bytes);
        if (!element_matches(ch, e)) break;
        at = next;
        stops.push_back(along(at.offset, direction));
    }
    for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
        TextPosition rest{line, along(*stop, direction)};
        int rest_length = 0;
        if (match_from(elements, index + 1, direction, &rest, &rest_length)) {
            *position = rest;
            *length += (*stop - from) + rest_length;
            return true;
        }
    }
    known = ClosureFailure{line, from, stops.back()};
    return false;
}

// Matches closure element `index` and the rest of the pattern from `start`.
bool match_closure(const PatternElement *elements, int index, int direction, TextPosition *position, int *length)
{
    if (core_state.utf8_text) return match_unit_closure(elements, index, direction, position, length);
    const PatternElement &e = elements[index];
    Line *line = position->line;
    int32_t from = along(position->offset, direction);
    ClosureFailure &known = closure_failures[index];
    if (known.line == line && from >= known.from && from <= known.to) return false;
    // Take as many bytes as the element matches within the line.
    int32_t end = from;
    int32_t try_until = from;  // continuations are tried from `end` back to `try_until`
    int ch;
    while ((ch = byte_along(line, end, direction)) >= 0 && ch != '\n' && element_matches(ch, e)) {
        ++end;
        if (known.line == line && end == known.from) {
            end = known.to;  // the rest of the run and its continuations are known to fail
            break;
        }
    }
    int32_t longest = end;
    if (known.line == line && end == known.to && from < known.from) longest = known.from - 1;
    for (int32_t at = longest; at >= try_until; --at) {
        TextPosition rest{line, along(at, direction)};
        int rest_length = 0;
        if (match_from(elements, index + 1, direction, &rest, &rest_length)) {
            *position = rest;
            *length += (at - from) + rest_length;
            return true;
        }
    }
    known = ClosureFailure{line, from, end};
    return false;
}

bool match_from(const PatternElement *elements, int index, int direction, TextPosition *position, int *length)
{
    TextPosition p = *position;
    int matched = 0;
    for (int i = index; (elements[i].type & 0xFF) != MC_END; ++i) {
        const PatternElement &e = elements[i];
        int kind = e.type & 0xFF;
        if (kind == MC_LINE_START) {
            if (p.offset != 0) return false;
            continue;
        }
        if (kind == MC_LINE_END) {
            if (p.offset != p.line->used) return false;
            continue;
        }
        if (e.type & MC_CLOSURE) {
            if (!match_closure(elements, i, direction, &p, &matched)) return false;
            break;  // the closure matched the rest of the pattern too
        }
        int ch, bytes;
        if (!read_unit(&p, direction, &ch, &bytes) || !element_matches(ch, e)) return false;
        matched += bytes;
    }
    *position = p;
    *length += matched;
    return true;
}

bool class_has(const unsigned char *bitmap, int c) { return (bitmap[c >> 3] & (1 << (c & 7))) != 0; }

bool class_letter(int c) { return (c >= 0x41 && c <= 0x5D) || (c >= 0x61 && c <= 0x7D) || c >= 0xC0; }

// A class of UTF-8 text holds the code point (or invalid byte) `unit`.
bool class_has_unit(const PatternElement &e, int32_t unit)
{
    if (unit < 0x100) return class_has(e.bitmap, unit);
    for (int i = 0; i < e.range_count; ++i)
        if (unit >= e.ranges[2 * i] && unit <= e.ranges[2 * i + 1]) return true;
    return false;
}

// The same with EXACT off: the unit or its other case.
bool class_has_folded(const PatternElement &e, int32_t unit, bool fold)
{
    if (class_has_unit(e, unit)) return true;
    if (!fold || unit >= INVALID_UNIT) return false;
    if (unit < 0x80) return class_letter(unit) && unit >= 0x41 && class_has_unit(e, unit ^ 0x20);
    int32_t lower = code_point_lower(unit), upper = code_point_upper(unit);
    return (lower != unit && class_has_unit(e, lower)) || (upper != unit && class_has_unit(e, upper));
}

// element_matches for UTF-8 text, where `unit` is a code point, an invalid
// byte or a line end.
int unit_matches(int32_t unit, const PatternElement &element)
{
    bool fold = (current_window->buffer->modes & MODE_EXACT) == 0;
    switch (element.type & 0xFF) {
    case MC_LITERAL:
        return fold_unit(unit) == fold_unit(element.literal);
    case MC_ANY:
        return unit != '\n';
    case MC_CLASS:
        return class_has_folded(element, unit, fold);
    case MC_NOT_CLASS:
        return !class_has_folded(element, unit, fold);
    default:
        message_write("mceq: what is %d?", static_cast<int>(element.type));
        return FALSE;
    }
}

}  // namespace

int element_matches(int ch, const PatternElement &element)
{
    if (core_state.utf8_text) return unit_matches(ch, element);
    ch &= 0xFF;
    bool fold = (current_window->buffer->modes & MODE_EXACT) == 0;
    switch (element.type & 0xFF) {
    case MC_LITERAL: {
        const unsigned char *table = fold_table();
        return table[ch] == table[element.literal];
    }
    case MC_ANY:
        return ch != '\n';
    case MC_CLASS:
        return class_has(element.bitmap, ch) || (fold && class_letter(ch) && class_has(element.bitmap, ch ^ 0x20));
    case MC_NOT_CLASS:
        return !class_has(element.bitmap, ch) && !(fold && class_letter(ch) && class_has(element.bitmap, ch ^ 0x20));
    default:
        message_write("mceq: what is %d?", static_cast<int>(element.type));
        return FALSE;
    }
}

void forget_closure_failures()
{
    for (ClosureFailure &f : closure_failures) f.line = nullptr;
}

int32_t known_failure_end(const TextPosition &at, int direction)
{
    const ClosureFailure &known = closure_failures[0];
    int32_t from = along(at.offset, direction);
    if (known.line != at.line || from < known.from || from > known.to) return at.offset;
    return along(known.to, direction);
}

int match_continue(const PatternElement *elements, int direction, TextPosition *position)
{
    int length = 0;
    if (!match_from(elements, 0, direction, position, &length)) return FALSE;
    search_state.match_length += length;
    return TRUE;
}

int match_at(const PatternElement *elements, int direction, TextPosition *position)
{
    forget_closure_failures();
    return match_continue(elements, direction, position);
}
