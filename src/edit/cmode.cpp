// The CMODE helpers for typed characters: closing fences line up under the
// line of their opener, "#" goes to column 0, and a typed closer briefly
// shows its opener.
#include "edit/cmode.hpp"

#include "command/commands.hpp"
#include "core/line.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "edit/fence.hpp"
#include "edit/motion.hpp"

namespace {

// An empty run counts as blank, so point at offset 0 gives true. A tab or space after point plays
// no part.
bool only_blanks_before_point()
{
    const Line *line = current_window->dot_line;
    for (int32_t i = 0; i < current_window->dot_offset; ++i)
        if (line->text[i] != ' ' && line->text[i] != '\t') return false;
    return true;
}

// Column of the first byte of point's line that is not a blank.
int indentation_of_point_line()
{
    // Point itself is the scan index here and stays on the first non-blank byte, so a caller that
    // needs its old position has to save it first.
    current_window->dot_offset = 0;
    const Line *line = current_window->dot_line;
    while (current_window->dot_offset < line->used &&
           (line->text[current_window->dot_offset] == ' ' || line->text[current_window->dot_offset] == '\t'))
        ++current_window->dot_offset;
    return current_column(FALSE);
}

// Changes the blanks in front of point until point is at `target`.
int indent_to(int target)
{
    // The column is measured again on every pass, because deleting one tab can jump several
    // columns to the left of the target. With tab_mask 7, going from 0 to 12 inserts a tab (column
    // 8) and then four spaces; going from a single tab at 8 to 4 deletes the tab (column 0) and
    // then inserts four spaces.
    for (;;) {
        int column = current_column(FALSE);
        if (column == target) return TRUE;
        int status;
        if (column > target)
            status = delete_previous_character(FALSE, 1);
        else if (target - column > 7 && (column | tab_mask) + 1 <= target)
            status = insert_chars(1, '\t');
        else
            status = insert_chars(target - column, ' ');
        if (status != TRUE) return status;
    }
}

}  // namespace

// Only a closer that is first on its line is realigned. Point steps back one character so that the
// scan starts before the insertion place. When that step or the scan fails, target stays -1 and
// the closer goes in with the indentation unchanged.
int insert_closing_brace(int n, int c)
{
    if (!only_blanks_before_point()) return insert_chars(n, c);
    int opener = opener_of(c);
    if (opener == 0) return FALSE;
    Window *w = current_window;
    Line *saved_line = w->dot_line;
    int32_t saved_offset = w->dot_offset;
    int target = -1;
    if (backward_character(FALSE, 1) == TRUE &&
        scan_for_fence(c, opener, ScanDirection::BACKWARD, nullptr) == TRUE)
        target = indentation_of_point_line();
    // The scan and indentation_of_point_line have both moved point, so it must return here before
    // indent_to edits, or the opener's line would be changed instead.
    w->dot_line = saved_line;
    w->dot_offset = saved_offset;
    if (target >= 0 && indent_to(target) != TRUE) return FALSE;
    return insert_chars(n, c);
}

int insert_pound()
{
    // Deleting blanks is pointless at offset 0 and wrong after real text, so both cases insert
    // where point stands.
    if (current_window->dot_offset == 0 || !only_blanks_before_point()) return insert_chars(1, '#');
    while (current_column(FALSE) > 0)
        if (delete_previous_character(FALSE, 1) != TRUE) return FALSE;
    return insert_chars(1, '#');
}

int flash_matching_fence(int c)
{
    // This shows the typed closer and lets the window reframe, so that the top_line read below
    // matches what is on screen.
    update(FALSE);
    Window *w = current_window;
    Line *saved_line = w->dot_line;
    int32_t saved_offset = w->dot_offset;
    int opener = c == ')' ? '(' : c == '}' ? '{' : '[';
    const Line *limit = w->top_line->prev;
    // Point is just after the closer, so two steps back land before it. One step would land on the
    // closer itself, and the scan would count it twice. The limit is the line above the window,
    // which keeps the search to openers on display.
    bool matched = backward_character(FALSE, 2) == TRUE &&
                   scan_for_fence(c, opener, ScanDirection::BACKWARD, limit) == TRUE;
    // The repeated updates are the delay: the cursor rests on the opener for term.pause rounds
    // before point is put back.
    if (matched)
        for (int i = 0; i < term.pause; ++i) update(FALSE);
    w->dot_line = saved_line;
    w->dot_offset = saved_offset;
    return TRUE;
}
