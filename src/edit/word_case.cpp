// Changing the case of words: case-word-upper, case-word-lower and
// case-word-capitalize.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

// Replaces the byte at point by its image under `map`, giving the change
// notice only when the byte changes.
void map_byte_at_point(int (*map)(int))
{
    Window *w = current_window;
    auto c = static_cast<unsigned char>(w->dot_line->text[w->dot_offset]);
    int mapped = map(c);
    if (mapped == c) return;
    mark_changed(WINDOW_HARD);
    change_byte(w->dot_line, w->dot_offset, static_cast<char>(mapped));
}

// For each of n words: skips to the word, maps its first byte with `first`
// and the rest with `rest`; point ends after the last word.
int map_words(int n, int (*first)(int), int (*rest)(int))
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    while (n-- > 0) {
        while (!point_in_word())
            if (!step_forward()) return FALSE;
        int (*map)(int) = first;
        while (point_in_word()) {
            map_byte_at_point(map);
            map = rest;
            if (!step_forward()) return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

int case_word_upper(int f, int n) { return map_words(n, upper_case_of, upper_case_of); }

int case_word_lower(int f, int n) { return map_words(n, lower_case_of, lower_case_of); }

int case_word_capitalize(int f, int n) { return map_words(n, upper_case_of, lower_case_of); }
