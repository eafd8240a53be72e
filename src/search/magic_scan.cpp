// The MAGIC scan: tries the matcher at each position from point, skipping
// quickly over positions where the pattern's first element cannot match.
#include "command/interrupt.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "search/magic_internal.hpp"
#include "search/scan_support.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"

namespace {

// What an attempt needs at its start position to have any chance.
struct StartFilter {
    int anchor = MC_END;      // MC_LINE_START or MC_LINE_END: only where that holds
    bool use_bytes = false;   // the first byte read must be accepted
    bool accepts[256] = {};   // the bytes the first element matches
};

StartFilter make_filter(const PatternElement *elements)
{
    StartFilter filter;
    const PatternElement &first = elements[0];
    int kind = first.type & 0xFF;
    if (kind == MC_LINE_START || kind == MC_LINE_END) {
        filter.anchor = kind;
    } else if ((first.type & MC_CLOSURE) == 0 && kind >= MC_LITERAL && kind <= MC_NOT_CLASS) {
        filter.use_bytes = true;
        // With UTF-8 text only an ASCII byte is a whole character; any byte
        // from 0x80 up may be part of one the element matches.
        const int bytes = core_state.utf8_text ? 0x80 : 256;
        for (int c = 0; c < 256; ++c) filter.accepts[c] = c >= bytes || element_matches(c, first) != FALSE;
    }
    return filter;
}

// Moves a forward scan position past starts that cannot match; true if it moved.
bool skip_forward(const StartFilter &f, TextPosition *at)
{
    Line *line = at->line;
    if (f.anchor == MC_LINE_START && at->offset != 0) {
        *at = TextPosition{line->next, 0};
        return true;
    }
    if (f.anchor == MC_LINE_END && at->offset != line->used) {
        at->offset = line->used;
        return true;
    }
    if (!f.use_bytes) return false;
    const auto *text = reinterpret_cast<const unsigned char *>(line->text);
    int32_t o = at->offset;
    while (o < line->used && !f.accepts[text[o]]) ++o;
    if (o == line->used && !f.accepts['\n']) {
        *at = TextPosition{line->next, 0};
        return true;
    }
    bool moved = o != at->offset;
    at->offset = o;
    return moved;
}

// The same for a reverse scan, whose attempts read the byte before the position.
bool skip_reverse(const StartFilter &f, TextPosition *at)
{
    Line *line = at->line;
    Line *header = current_buffer->header;
    auto to_previous_line = [&] {
        if (line->prev == header)
            at->offset = 0;
        else
            *at = TextPosition{line->prev, line->prev->used};
    };
    if (f.anchor == MC_LINE_START && at->offset != 0) {
        at->offset = 0;
        return true;
    }
    if (f.anchor == MC_LINE_END && at->offset != line->used) {
        to_previous_line();
        return true;
    }
    if (!f.use_bytes) return false;
    const auto *text = reinterpret_cast<const unsigned char *>(line->text);
    int32_t o = at->offset;
    while (o > 0 && !f.accepts[text[o - 1]]) --o;
    if (o == 0 && !f.accepts['\n'] && line->prev != header) {
        to_previous_line();
        return true;
    }
    bool moved = o != at->offset;
    at->offset = o;
    return moved;
}

}  // namespace

int scan_magic(const PatternElement *elements, int direction, int placement)
{
    search_state.previous_match_length = search_state.match_length;
    StartFilter filter = make_filter(elements);
    TextPosition at{current_window->dot_line, current_window->dot_offset};
    forget_closure_failures();
    while (!at_buffer_edge(at, direction)) {
        if (interrupted()) return ABORT;
        if (direction == FORWARD ? skip_forward(filter, &at) : skip_reverse(filter, &at)) continue;
        search_state.match_line = at.line;
        search_state.match_offset = at.offset;
        search_state.match_length = 0;
        TextPosition end = at;
        if (at_character_boundary(at) && match_continue(elements, direction, &end) && at_character_boundary(end)) {
            const TextPosition &to = ((direction ^ placement) == 1) ? end : at;
            current_window->dot_line = to.line;
            current_window->dot_offset = to.offset;
            current_window->flags |= WINDOW_MOVE;
            return TRUE;
        }
        if (elements[0].type & MC_CLOSURE) {
            at.offset = known_failure_end(at, direction);  // the starts up to there fail too
            if (at_buffer_edge(at, direction)) break;
        }
        int bytes;
        next_unit(&at, direction, &bytes);
    }
    return FALSE;
}
