// Typing: the insertion of a typed character, with the word wrap before a
// space past the fill column, OVER and CMODE, and the automatic save.
#include "edit/typing.hpp"

#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "edit/cmode.hpp"
#include "edit/motion.hpp"

int insert_key_character(int n, int key)
{
    char bytes[4];
    int length = encode_utf8(code_point_of_key(key), bytes);
    for (; n > 0; --n) {
        int status = insert_bytes(bytes, length);
        if (status != TRUE) return status;
    }
    return TRUE;
}

namespace {

bool has_mode(const Buffer *b, int mode) { return (b->modes & mode) != 0; }

// A space typed past the fill column in WRAP mode wraps the word first.
bool wants_wrap(int c, int n)
{
    const Buffer *b = current_window->buffer;
    return c == ' ' && has_mode(b, MODE_WRAP) && fill_column > 0 && n >= 0 &&
           current_column(FALSE) > fill_column && !has_mode(b, MODE_VIEW);
}

// In OVER mode a typed character replaces the byte at point, except that a
// tab is only replaced at the last column of its tab stop.
bool replaces_point()
{
    const Window *w = current_window;
    if (w->dot_offset >= w->dot_line->used) return false;
    char at = line_byte(w->dot_line, w->dot_offset);
    return at != '\t' || w->dot_offset % 8 == 7;
}

// Bytes of the character at point (one in bytes mode).
int32_t character_length_at_point()
{
    const Line *line = current_window->dot_line;
    std::string_view text(line->text, static_cast<size_t>(line->used));
    return next_char_offset(text, current_window->dot_offset) - current_window->dot_offset;
}

int insert_typed(int c, int n)
{
    if (key_is_unicode(c)) return insert_key_character(n, c);
    if (has_mode(current_buffer, MODE_CMODE)) {
        if (c == '}') return insert_closing_brace(n, c);
        if (c == '#') return insert_pound();
    }
    return insert_chars(n, c);
}

int self_insert(int c, int n)
{
    this_flags = 0;
    Buffer *b = current_buffer;
    if (in_view_mode()) {
        last_flags = 0;
        return refuse_in_view_mode();
    }
    // The replaced byte goes only once the insertion has succeeded, so a
    // refused insertion leaves the text as it was. The byte is then the one
    // just after the inserted text.
    bool replace = has_mode(b, MODE_OVER) && replaces_point();
    if (n == 1) undo_typing(c);
    int status = insert_typed(c, n);
    if (replace && status == TRUE) delete_chars(character_length_at_point(), FALSE);
    if (has_mode(b, MODE_CMODE) && (c == '}' || c == ')' || c == ']')) flash_matching_fence(c);
    if (has_mode(b, MODE_ASAVE)) autosave_action();
    last_flags = this_flags;
    return status;
}

// A printable key bound to nothing, typed n times: a count of zero inserts
// nothing (but may wrap), a negative one fails.
int type_character(int c, int n)
{
    if (wants_wrap(c, n)) run_hook(HOOK_WRAP);
    if (n <= 0) {
        last_flags = 0;
        return n == 0 ? TRUE : FALSE;
    }
    return self_insert(c, n);
}

const bool typing_registered = [] {
    typed_character_action = type_character;
    return true;
}();

}  // namespace

void (*autosave_action)() = [] {};
