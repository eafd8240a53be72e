// Stepping through the current buffer as one stream of bytes, the case
// folding of the EXACT mode, and the literal scanner.
#include <cstring>

#include "search/scan_support.hpp"
#include "search/search.hpp"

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
};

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

// First offset from `from` below `used` whose byte folds to `wanted`, or used.
int32_t find_forward(const unsigned char *text, int32_t from, int32_t used, const unsigned char *fold,
                     unsigned char wanted)
{
    unsigned char other = static_cast<unsigned char>(wanted ^ 0x20);
    if (fold[other] != wanted) {
        // `wanted` folds to itself and no other byte folds to it.
        const void *hit = memchr(text + from, wanted, static_cast<size_t>(used - from));
        return hit == nullptr ? used : static_cast<int32_t>(static_cast<const unsigned char *>(hit) - text);
    }
    while (from < used && fold[text[from]] != wanted) ++from;
    return from;
}

// Last offset below `before` whose byte folds to `wanted`, or -1.
int32_t find_reverse(const unsigned char *text, int32_t before, const unsigned char *fold, unsigned char wanted)
{
    int32_t i = before - 1;
    while (i >= 0 && fold[text[i]] != wanted) --i;
    return i;
}

int finish_scan(const TextPosition &start, const TextPosition &end, int direction, int placement, int length)
{
    match_line = start.line;
    match_offset = start.offset;
    match_length = length;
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
    unsigned char first = s.fold[s.pattern[0]];
    while (line != s.header) {
        const unsigned char *text = reinterpret_cast<const unsigned char *>(line->text);
        for (int32_t i = find_forward(text, offset, line->used, s.fold, first); i < line->used;
             i = find_forward(text, i + 1, line->used, s.fold, first)) {
            TextPosition end{line, i};
            if (matches_forward(s, &end)) return finish_scan({line, i}, end, FORWARD, placement, s.length);
        }
        if (line->next == s.header) break;
        TextPosition end{line, line->used};
        if (first == '\n' && matches_forward(s, &end))
            return finish_scan({line, line->used}, end, FORWARD, placement, s.length);
        line = line->next;
        offset = 0;
    }
    match_line = line;
    match_offset = line->used;
    return FALSE;
}

int scan_plain_reverse(const LiteralScan &s, int placement)
{
    Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    unsigned char first = s.fold[s.pattern[0]];
    for (;;) {
        const unsigned char *text = reinterpret_cast<const unsigned char *>(line->text);
        for (int32_t i = find_reverse(text, offset, s.fold, first); i >= 0; i = find_reverse(text, i, s.fold, first)) {
            TextPosition end{line, i + 1};
            if (matches_reverse(s, &end)) return finish_scan({line, i + 1}, end, REVERSE, placement, s.length);
        }
        if (line->prev == s.header) break;
        TextPosition end{line, 0};
        if (first == '\n' && matches_reverse(s, &end)) return finish_scan({line, 0}, end, REVERSE, placement, s.length);
        line = line->prev;
        offset = line->used;
    }
    match_line = line;
    match_offset = 0;
    return FALSE;
}

}  // namespace

int scan_plain(const char *pattern, int direction, int placement)
{
    LiteralScan s{reinterpret_cast<const unsigned char *>(pattern), static_cast<int>(strlen(pattern)), fold_table(),
                  current_buffer->header};
    if (s.length == 0) return FALSE;
    return direction == FORWARD ? scan_plain_forward(s, placement) : scan_plain_reverse(s, placement);
}
