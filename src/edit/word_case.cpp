// Changing the case of words: case-word-upper, case-word-lower and
// case-word-capitalize.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/case_change.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

using CaseMap = CaseChange (*)(std::string_view text, int32_t offset);

// For each of n words: skips to the word, changes the first code point of
// its first character with `first` and of the others with `rest` (the marks
// that follow a base stay as they are); point ends after the last word.
int map_words(int n, CaseMap first, CaseMap rest)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    while (n-- > 0) {
        while (!point_in_word())
            if (!step_forward()) return FALSE;
        CaseMap map = first;
        while (point_in_word()) {
            const Window *w = current_window;
            if (apply_case_change(map(line_view(w->dot_line), w->dot_offset)) != TRUE) return FALSE;
            map = rest;
            if (!step_forward()) return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

int case_word_upper(int f, int n) { return map_words(n, char_upper, char_upper); }

int case_word_lower(int f, int n) { return map_words(n, char_lower, char_lower); }

int case_word_capitalize(int f, int n) { return map_words(n, char_upper, char_lower); }
