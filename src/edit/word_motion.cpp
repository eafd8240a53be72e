// Moving by words: next-word and previous-word, and the character steps the
// word commands are built from.
#include "command/commands.hpp"
#include "core/chars.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

bool point_in_word()
{
    const Window *w = current_window;
    if (w->dot_offset >= w->dot_line->used) return false;
    return char_in_word(line_view(w->dot_line), w->dot_offset);
}

bool step_forward() { return forward_character(FALSE, 1) == TRUE; }

bool step_back() { return backward_character(FALSE, 1) == TRUE; }

int next_word(int f, int n)
{
    if (n < 0) return previous_word(f, negate_count(n));
    while (n-- > 0) {
        // From inside a word, skips its rest first, so point ends on the next word's first
        // character.
        while (point_in_word())
            if (!step_forward()) return FALSE;
        while (!point_in_word())
            if (!step_forward()) return FALSE;
    }
    return TRUE;
}

int previous_word(int f, int n)
{
    if (n < 0) return next_word(f, negate_count(n));
    // Without this step, a start on a word's first character would find that same word again.
    if (!step_back()) return FALSE;
    while (n-- > 0) {
        while (!point_in_word())
            if (!step_back()) return FALSE;
        // A word at the buffer's start gives FALSE, with point already on its first character.
        while (point_in_word())
            if (!step_back()) return FALSE;
    }
    // The scan stops one character early: in "ab cd" from offset 5 it reaches 2, and this moves to
    // 3.
    return step_forward() ? TRUE : FALSE;
}
