// Rebuilding part of a line in one edit.
#include "core/line_rebuild.hpp"

#include "core/line.hpp"

namespace {

void hold(std::vector<HeldPosition> &held, Line *line, Line **at, int32_t *offset)
{
    if (*at == line) held.push_back(HeldPosition{at, offset, *offset, *offset});
}

}  // namespace

std::vector<HeldPosition> hold_positions(Line *line)
{
    std::vector<HeldPosition> held;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        hold(held, line, &w->dot_line, &w->dot_offset);
        hold(held, line, &w->mark_line, &w->mark_offset);
    }
    return held;
}

int rebuild_span(int32_t offset, int32_t length, std::string_view text, const std::vector<HeldPosition> &held)
{
    current_window->dot_offset = offset;
    if (replace_chars(length, text.data(), static_cast<int32_t>(text.size())) != TRUE) return FALSE;
    Line *line = current_window->dot_line;  // the insertion may have moved the text to a larger record
    for (const HeldPosition &p : held) {
        *p.line = line;
        *p.offset = p.new_offset;
    }
    return TRUE;
}
