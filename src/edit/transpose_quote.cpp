// transpose-characters and quote-character.
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"

int transpose_characters(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    Line *line = current_window->dot_line;
    int32_t at = current_window->dot_offset;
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
    if (key_is_unicode(c)) {
        char bytes[4];
        int length = encode_utf8(code_point_of_key(c), bytes);
        for (; n > 0; --n) {
            int status = insert_bytes(bytes, length);
            if (status != TRUE) return status;
        }
        return TRUE;
    }
    if (c != '\n') return insert_chars(n, c);
    while (n-- > 0) {
        int status = split_line();
        if (status != TRUE) return status;
    }
    return TRUE;
}
