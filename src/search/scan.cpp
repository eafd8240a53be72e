// Stepping through the current buffer as one stream of bytes, the case
// folding of the EXACT mode, and the literal scanner.
#include <cstdint>
#include <cstring>

#include "command/interrupt.hpp"
#include "search/scan_support.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"

int next_char(TextPosition *position, int direction)
{
    Line *line = position->line;
    if (direction == FORWARD) {
        if (position->offset == line->used) {
            position->line = line->next;
            position->offset = 0;
            return '\n';
        }
        return static_cast<unsigned char>(line->text[position->offset++]);
    }
    if (position->offset == 0) {
        position->line = line->prev;
        position->offset = position->line->used;
        return '\n';
    }
    return static_cast<unsigned char>(line->text[--position->offset]);
}

// The end-of-buffer position (the header line) counts as an edge forward
// too: nothing follows it, so a scan never wraps round to the first line.
int at_buffer_edge(const TextPosition &position, int direction)
{
    Line *header = current_buffer->header;
    if (direction == FORWARD)
        return position.line == header ||
               (position.offset == position.line->used && position.line->next == header);
    return position.offset == 0 && position.line->prev == header;
}

int chars_equal(int a, int b)
{
    const unsigned char *fold = fold_table();
    return fold[a & 0xFF] == fold[b & 0xFF];
}

namespace {

// Pattern state for one literal scan.
struct LiteralScan {
    const unsigned char *pattern;  // bytes in reading order
    int length;                    // bytes in the pattern
    const unsigned char *fold;     // case folding in force
    Line *header;                  // header line of the current buffer
    unsigned char first;           // the first pattern byte, folded
    unsigned char forms[2];        // the bytes that fold to it (twice the same when one)
    bool forms_known;              // no other byte folds to it
};

// Fills in the first byte and its forms; false when more than two bytes
// fold to it (no folding in use does that, but the scan does not rely on it).
bool find_first_forms(LiteralScan &s)
{
    s.first = s.fold[s.pattern[0]];
    int found = 0;
    for (int c = 0; c < 256; ++c) {
        if (s.fold[c] != s.first) continue;
        if (found == 2) return false;
        s.forms[found++] = static_cast<unsigned char>(c);
    }
    if (found == 1) s.forms[1] = s.forms[0];
    return found > 0;
}

// Reads the pattern forward from `at`; on a match returns TRUE and leaves `at`
// after it. A match never reads past the line end of the last line.
bool matches_forward(const LiteralScan &s, TextPosition *at)
{
    Line *line = at->line;
    int32_t offset = at->offset;
    for (int k = 0; k < s.length;) {
        if (line == s.header) return false;
        const unsigned char *text = reinterpret_cast<const unsigned char *>(line->text);
        while (k < s.length && offset < line->used) {
            if (s.fold[text[offset]] != s.fold[s.pattern[k]]) return false;
            ++offset;
            ++k;
        }
        if (k == s.length) break;
        if (s.pattern[k] != '\n') return false;
        line = line->next;
        offset = 0;
        ++k;
    }
    *at = TextPosition{line, offset};
    return true;
}

// Reads the (reversed) pattern backward from `at`; never reads the line end
// that does not exist before the first line.
bool matches_reverse(const LiteralScan &s, TextPosition *at)
{
    Line *line = at->line;
    int32_t offset = at->offset;
    for (int k = 0; k < s.length;) {
        const unsigned char *text = reinterpret_cast<const unsigned char *>(line->text);
        while (k < s.length && offset > 0) {
            if (s.fold[text[offset - 1]] != s.fold[s.pattern[k]]) return false;
            --offset;
            ++k;
        }
        if (k == s.length) break;
        if (s.pattern[k] != '\n' || line->prev == s.header) return false;
        line = line->prev;
        offset = line->used;
        ++k;
    }
    *at = TextPosition{line, offset};
    return true;
}

// Nonzero when a byte of `word` equals the byte repeated in `pattern`.
uint64_t has_byte(uint64_t word, uint64_t pattern)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    uint64_t x = word ^ pattern;
    return (x - ones) & ~x & highs;
}

// First offset from `from` below `used` whose byte folds to the first
// pattern byte, or used. With the forms known, eight bytes are tested at a
// time until a word holds one of them.
int32_t find_forward(const LiteralScan &s, const unsigned char *text, int32_t from, int32_t used)
{
    if (!s.forms_known) {
        while (from < used && s.fold[text[from]] != s.first) ++from;
        return from;
    }
    if (s.forms[0] == s.forms[1]) {
        const void *hit = memchr(text + from, s.forms[0], static_cast<size_t>(used - from));
        return hit == nullptr ? used : static_cast<int32_t>(static_cast<const unsigned char *>(hit) - text);
    }
    const uint64_t a = 0x0101010101010101ULL * s.forms[0], b = 0x0101010101010101ULL * s.forms[1];
    for (; from + 8 <= used; from += 8) {
        uint64_t word;
        memcpy(&word, text + from, sizeof word);
        if (has_byte(word, a) | has_byte(word, b)) break;
    }
    while (from < used && text[from] != s.forms[0] && text[from] != s.forms[1]) ++from;
    return from;
}

// Last offset below `before` whose byte folds to `wanted`, or -1.
int32_t find_reverse(const unsigned char *text, int32_t before, const unsigned char *fold, unsigned char wanted)
{
    int32_t i = before - 1;
    while (i >= 0 && fold[text[i]] != wanted) --i;
    return i;
}

// A match of UTF-8 text neither begins nor ends inside a character.
bool whole_characters(const TextPosition &from, const TextPosition &to)
{
    return at_character_boundary(from) && at_character_boundary(to);
}

int finish_scan(const TextPosition &start, const TextPosition &end, int direction, int placement, int length)
{
    search_state.match_line = start.line;
    search_state.match_offset = start.offset;
    search_state.match_length = length;
    const TextPosition &to = ((direction ^ placement) == 1) ? end : start;
    current_window->dot_line = to.line;
    current_window->dot_offset = to.offset;
    current_window->flags |= WINDOW_MOVE;
    return TRUE;
}

int scan_plain_forward(const LiteralScan &s, int placement)
{
    Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    unsigned char first = s.first;
    while (line != s.header) {
        if (interrupted()) return ABORT;
        const unsigned char *text = reinterpret_cast<const unsigned char *>(line->text);
        for (int32_t i = find_forward(s, text, offset, line->used); i < line->used;
             i = find_forward(s, text, i + 1, line->used)) {
            TextPosition end{line, i};
            if (matches_forward(s, &end) && whole_characters({line, i}, end))
                return finish_scan({line, i}, end, FORWARD, placement, s.length);
        }
        if (line->next == s.header) break;
        TextPosition end{line, line->used};
        if (first == '\n' && matches_forward(s, &end))
            return finish_scan({line, line->used}, end, FORWARD, placement, s.length);
        line = line->next;
        offset = 0;
    }
    search_state.match_line = line;
    search_state.match_offset = line->used;
    return FALSE;
}

int scan_plain_reverse(const LiteralScan &s, int placement)
{
    Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    unsigned char first = s.first;
    for (;;) {
        if (interrupted()) return ABORT;
        const unsigned char *text = reinterpret_cast<const unsigned char *>(line->text);
        for (int32_t i = find_reverse(text, offset, s.fold, first); i >= 0; i = find_reverse(text, i, s.fold, first)) {
            TextPosition end{line, i + 1};
            if (matches_reverse(s, &end) && whole_characters({line, i + 1}, end))
                return finish_scan({line, i + 1}, end, REVERSE, placement, s.length);
        }
        if (line->prev == s.header) break;
        TextPosition end{line, 0};
        if (first == '\n' && matches_reverse(s, &end)) return finish_scan({line, 0}, end, REVERSE, placement, s.length);
        line = line->prev;
        offset = line->used;
    }
    search_state.match_line = line;
    search_state.match_offset = 0;
    return FALSE;
}

}  // namespace

int scan_plain(const char *pattern, int direction, int placement)
{
    LiteralScan s{reinterpret_cast<const unsigned char *>(pattern), static_cast<int>(strlen(pattern)), fold_table(),
                  current_buffer->header, 0, {0, 0}, false};
    if (s.length == 0) return FALSE;
    s.forms_known = find_first_forms(s);
    return direction == FORWARD ? scan_plain_forward(s, placement) : scan_plain_reverse(s, placement);
}
