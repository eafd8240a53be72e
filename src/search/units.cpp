// Reading the buffer's stream by characters for the search commands.
#include <cstring>

#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "search/scan_support.hpp"

namespace {

std::string_view text_of(const Line *line) { return {line->text, static_cast<size_t>(line->used)}; }

bool exact() { return (current_window->buffer->modes & MODE_EXACT) != 0; }

// The code point that ends at `offset` (> 0) of `line` and its first byte's
// offset; an invalid byte when no whole code point ends there.
int32_t code_point_before(const Line *line, int32_t offset, int32_t *start)
{
    std::string_view text = text_of(line);
    int32_t at = offset - 1;
    const int32_t lowest = offset > 4 ? offset - 4 : 0;
    while (at > lowest && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    int32_t length = 0;
    int32_t code = code_point_at(text, at, &length);
    if (code >= 0 && at + length == offset) {
        *start = at;
        return code;
    }
    *start = offset - 1;
    code = code_point_at(text, offset - 1, &length);
    return code >= 0 ? code : INVALID_UNIT | static_cast<unsigned char>(text[offset - 1]);
}

}  // namespace

int32_t next_unit(TextPosition *position, int direction, int *bytes)
{
    *bytes = 1;
    Line *line = position->line;
    if (!core_state.utf8_text) return next_char(position, direction);
    if (direction == FORWARD) {
        if (position->offset == line->used) return next_char(position, direction);
        int32_t length = 0;
        int32_t code = code_point_at(text_of(line), position->offset, &length);
        if (code < 0) code = INVALID_UNIT | static_cast<unsigned char>(line->text[position->offset]);
        position->offset += length;
        *bytes = length;
        return code;
    }
    if (position->offset == 0) return next_char(position, direction);
    int32_t start = 0;
    int32_t code = code_point_before(line, position->offset, &start);
    *bytes = position->offset - start;
    position->offset = start;
    return code;
}

int32_t fold_unit(int32_t unit)
{
    if (exact() || unit >= INVALID_UNIT) return unit;
    if (unit < 0x80) return fold_table()[unit];
    return code_point_lower(unit);
}

bool at_character_boundary(const TextPosition &position)
{
    const Line *line = position.line;
    int32_t offset = position.offset;
    if (!core_state.utf8_text || offset == 0 || offset >= line->used) return true;
    std::string_view text = text_of(line);
    return next_char_offset(text, previous_char_offset(text, offset)) == offset;
}

bool needs_unit_folding(const char *pattern)
{
    if (!core_state.utf8_text || exact()) return false;
    for (const char *p = pattern; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    return false;
}
