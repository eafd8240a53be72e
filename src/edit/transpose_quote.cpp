// transpose-characters and quote-character.
#include <string>

#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/typing.hpp"

namespace {

// Swaps the character that ends at `middle` with the one that starts there,
// through the line primitives (the two may differ in length); point stays
// between the two, or at the line end when it was there.
int swap_characters(Line *line, int32_t middle)
{
    std::string_view text = line_view(line);
    int32_t start = previous_char_offset(text, middle);
    int32_t end = next_char_offset(text, middle);
    std::string swapped(text.substr(static_cast<size_t>(middle), static_cast<size_t>(end - middle)));
    swapped.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(middle - start)));
    Window *w = current_window;
    const int32_t point = w->dot_offset;
    w->dot_offset = start;
    // The line may be replaced by a larger one: point follows it.
    if (delete_chars(end - start, FALSE) != TRUE) return FALSE;
    int status = insert_bytes(swapped.data(), static_cast<int32_t>(swapped.size()));
    w->dot_offset = point == end ? end : start + (end - middle);
    return status;
}

}  // namespace

int transpose_characters(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    Line *line = current_window->dot_line;
    int32_t at = current_window->dot_offset;
    if (core_state.utf8_text) {
        if (at == line->used) at = previous_char_offset(line_view(line), at);
        if (at <= 0) return FALSE;
        return swap_characters(line, at);
    }
    if (at == line->used) --at;
    if (at <= 0) return FALSE;
    mark_changed(WINDOW_EDIT);
    const char swapped[2] = {line->text[at], line->text[at - 1]};
    change_bytes(line, at - 1, swapped, 2);
    return TRUE;
}

int quote_character(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    int c = get_char_key();  // a whole character under a UTF-8 locale
    if (n < 0) return FALSE;
    if (n == 0) return TRUE;
    if (key_is_unicode(c)) return insert_key_character(n, c);
    if (c != '\n') return insert_chars(n, c);
    while (n-- > 0) {
        int status = split_line();
        if (status != TRUE) return status;
    }
    return TRUE;
}
