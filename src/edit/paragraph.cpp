// next-paragraph and previous-paragraph. A paragraph ends at an empty line
// or before an indented line (only at an empty line while justifying).
#include "command/commands.hpp"
#include "core/chars.hpp"
#include "edit/edit_state.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

bool word_at_point()
{
    const Window *w = current_window;
    if (w->dot_offset >= w->dot_line->used) return false;
    return char_in_word(line_view(w->dot_line), w->dot_offset);
}

// True when `line` carries on the paragraph of the line above it.
bool continues_paragraph(const Line *line)
{
    if (line->used == 0) return false;
    if (edit_state.justify_mode == 1) return true;
    return line->text[0] != ' ' && line->text[0] != '\t';
}

void skip_forward_to_word(bool *moved)
{
    bool ok;
    do ok = forward_character(FALSE, 1) == TRUE;
    while (ok && !word_at_point());
    *moved = ok;
}

void skip_backward_to_word()
{
    bool ok;
    do ok = backward_character(FALSE, 1) == TRUE;
    while (ok && !word_at_point());
}

void to_paragraph_end()
{
    Window *w = current_window;
    const Line *header = current_buffer->header;
    bool moved;
    skip_forward_to_word(&moved);
    w->dot_offset = 0;
    if (moved) w->dot_line = w->dot_line->next;
    while (w->dot_line != header && continues_paragraph(w->dot_line)) w->dot_line = w->dot_line->next;
    skip_backward_to_word();
    w->dot_offset = w->dot_line->used;
}

void to_paragraph_start()
{
    Window *w = current_window;
    const Line *header = current_buffer->header;
    skip_backward_to_word();
    w->dot_offset = 0;
    while (w->dot_line->prev != header && continues_paragraph(w->dot_line)) w->dot_line = w->dot_line->prev;
    // A paragraph that starts the buffer with a word is already at its first
    // word; anywhere else point is on a separator or on blanks.
    if (word_at_point()) return;
    bool ok;
    do ok = forward_character(FALSE, 1) == TRUE;
    while (ok && !word_at_point());
}

// Runs `move` n times; stops early once a pass leaves point where it was,
// as every later pass would too.
void repeat_paragraph_motion(void (*move)(), int n)
{
    while (n-- > 0) {
        const Line *line = current_window->dot_line;
        int32_t offset = current_window->dot_offset;
        move();
        if (current_window->dot_line == line && current_window->dot_offset == offset) break;
    }
    current_window->flags |= WINDOW_MOVE;
}

}  // namespace

int next_paragraph(int f, int n)
{
    if (n < 0) return previous_paragraph(f, negate_count(n));
    repeat_paragraph_motion(to_paragraph_end, n);
    return TRUE;
}

int previous_paragraph(int f, int n)
{
    if (n < 0) return next_paragraph(f, negate_count(n));
    repeat_paragraph_motion(to_paragraph_start, n);
    return TRUE;
}
