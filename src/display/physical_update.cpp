// Sending the differences between the virtual and the physical screen: one
// row at a time, or a moved band of rows through the terminal's scroll.
#include <cstdlib>
#include <cstring>

#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

bool same_text(const VideoRow *a, const VideoRow *b)
{
    return memcmp(a->text, b->text, term.columns) == 0;
}

void send_span(int row, int from, int to)
{
    VideoRow *v = virtual_screen[row];
    VideoRow *p = physical_screen[row];
    for (int c = from; c < to; ++c) {
        term.put_char(static_cast<unsigned char>(v->text[c]));
        ++physical_column;
        p->text[c] = v->text[c];
    }
}

// The whole row in the wanted video mode.
void rewrite_row_in_new_mode(int row)
{
    VideoRow *v = virtual_screen[row];
    int wanted = (v->flags & ROW_REVERSE_WANTED) != 0;
    move_cursor(row, 0);
    term.reverse_video(wanted);
    send_span(row, 0, term.columns);
    term.reverse_video(FALSE);
    v->flags &= ~(ROW_CHANGED | ROW_REVERSE_ON);
    if (wanted) v->flags |= ROW_REVERSE_ON;
}

int trimmed_length(const VideoRow *row)
{
    int end = term.columns;
    while (end > 0 && row->text[end - 1] == ' ') --end;
    return end;
}

// Records the video mode the terminal now shows on `row`; a row whose mode
// changed under it is looked at again by the physical update.
void set_reverse_on(int row, bool on)
{
    VideoRow *v = virtual_screen[row];
    if (((v->flags & ROW_REVERSE_ON) != 0) != on) v->flags |= ROW_CHANGED;
    v->flags = on ? v->flags | ROW_REVERSE_ON : v->flags & ~ROW_REVERSE_ON;
}

// Moves the physical rows [from, from + count) to start at `to`, keeping the
// physical image in step, and blanks the rows the move uncovered. A row takes
// its video mode along, and the uncovered rows are plain, so a mode line that
// lands on or is drawn over them is later sent whole in the right mode.
void scroll_band(int from, int to, int count, int blank_from, int blank_to)
{
    bool moved_on[TERMINAL_MAX_ROWS];
    for (int i = 0; i < count; ++i) moved_on[i] = (virtual_screen[from + i]->flags & ROW_REVERSE_ON) != 0;
    term.scroll(from, to, count);  // it leaves physical_row and physical_column right
    for (int r = to; r < to + count; ++r) {
        memcpy(physical_screen[r]->text, virtual_screen[r]->text, term.columns);
        set_reverse_on(r, moved_on[r - to]);
    }
    for (int r = blank_from; r < blank_to; ++r) {
        memset(physical_screen[r]->text, ' ', term.columns);
        set_reverse_on(r, false);
        virtual_screen[r]->flags |= ROW_CHANGED;
    }
}

}  // namespace

void update_row(int row)
{
    VideoRow *v = virtual_screen[row];
    VideoRow *p = physical_screen[row];
    int on = (v->flags & ROW_REVERSE_ON) != 0;
    if (on != ((v->flags & ROW_REVERSE_WANTED) != 0)) {
        rewrite_row_in_new_mode(row);
        return;
    }
    int first = 0;
    while (first < term.columns && v->text[first] == p->text[first]) ++first;
    if (first == term.columns) {
        v->flags &= ~ROW_CHANGED;
        return;
    }
    int suffix = term.columns;
    bool suffix_has_text = false;
    while (suffix > first && v->text[suffix - 1] == p->text[suffix - 1]) {
        --suffix;
        if (v->text[suffix] != ' ') suffix_has_text = true;
    }
    int write_end = suffix;
    if (!suffix_has_text && eol_exists && !(v->flags & ROW_REVERSE_WANTED)) {
        while (write_end > first && v->text[write_end - 1] == ' ') --write_end;
        if (suffix - write_end <= 3) write_end = suffix;
    }
    move_cursor(row, first);
    term.reverse_video(on);
    send_span(row, first, write_end);
    if (write_end < suffix) {
        term.erase_to_eol();
        memcpy(p->text + write_end, v->text + write_end, suffix - write_end);
    }
    term.reverse_video(FALSE);
    v->flags &= ~ROW_CHANGED;
}

// Looks for a band of rows that moved down (inserts) or up and, when that
// saves output, moves it with the terminal's scroll. TRUE when it scrolled.
int try_scroll(int inserts)
{
    if (term.scroll == nullptr) return FALSE;
    const int rows = term.last_row;
    VideoRow **v = virtual_screen;
    VideoRow **p = physical_screen;
    int first = 0;
    while (first < rows && same_text(v[first], p[first])) ++first;
    if (first == rows) return FALSE;

    int target = first + 1;
    if (inserts) {
        int end = trimmed_length(v[first]);
        if (end == 0 || memcmp(p[first]->text, v[first]->text, end) != 0) target = first;
    }
    // The longest run of rows that moved from `target` (inserting) or to it.
    auto moved = [&](int at_virtual, int at_physical) { return same_text(v[at_virtual], p[at_physical]); };
    int best = 0, match = -1;
    for (int i = target + 1; i < rows - best; ++i) {
        if (inserts ? !moved(i, target) : !moved(target, i)) continue;
        int count = 1;
        for (int j = i + 1, k = target + 1; j < rows && k < rows && (inserts ? moved(j, k) : moved(k, j)); ++j, ++k)
            ++count;
        if (count > best) {
            best = count;
            match = i;
        }
    }
    int count = best;
    if (!inserts) {
        if (match <= 0) return FALSE;
        if (moved(first, match - 1)) {
            --target;
            --match;
            ++count;
        }
    }
    if (match <= 0 || count <= 2) return FALSE;
    int from = inserts ? target : match;
    int to = inserts ? match : target;
    if (2 * count < abs(from - to)) return FALSE;
    if (inserts)
        scroll_band(from, to, count, target, match);
    else
        scroll_band(from, to, count, target + count, match + count);
    return TRUE;
}
