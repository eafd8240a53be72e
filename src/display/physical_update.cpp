// Sending the differences between the virtual and the physical screen: one
// row at a time, or a moved band of rows through the terminal's scroll.
#include <cstdlib>
#include <cstring>

#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

bool same_text(const VideoRow *a, const VideoRow *b)
{
    return memcmp(a->cells, b->cells, sizeof(Cell) * static_cast<size_t>(term.columns)) == 0;
}

bool same_at(const VideoRow *a, const VideoRow *b, int column) { return same_cell(a->cells[column], b->cells[column]); }

bool is_space(const Cell &cell) { return cell.length == 1 && cell.bytes[0] == ' ' && cell.attributes == 0; }

// Sends whole characters: a span never starts on the right half of a wide
// character nor ends on its left half. `row_reverse` is the video mode of the
// row; a cell in reverse video (an invalid byte's form) is sent in the other.
void send_span(int row, int from, int to, bool row_reverse)
{
    VideoRow *v = display_state.virtual_screen[row];
    VideoRow *p = display_state.physical_screen[row];
    bool reverse = row_reverse;
    for (int c = from; c < to; ++c) {
        const Cell &cell = v->cells[c];
        p->cells[c] = cell;
        if (cell.width == 0) continue;  // the right half went out with the left
        bool wanted = row_reverse != ((cell.attributes & CELL_REVERSE) != 0);
        if (wanted != reverse) {
            term.reverse_video(wanted);
            reverse = wanted;
        }
        for (int i = 0; i < cell.length; ++i) term.put_char(static_cast<unsigned char>(cell.bytes[i]));
        display_state.physical_column += cell.width;
    }
    if (reverse != row_reverse) term.reverse_video(row_reverse);
}

// The whole row in the wanted video mode.
void rewrite_row_in_new_mode(int row)
{
    VideoRow *v = display_state.virtual_screen[row];
    int wanted = (v->flags & ROW_REVERSE_WANTED) != 0;
    move_cursor(row, 0);
    term.reverse_video(wanted);
    send_span(row, 0, term.columns, wanted);
    term.reverse_video(FALSE);
    v->flags &= ~(ROW_CHANGED | ROW_REVERSE_ON);
    if (wanted) v->flags |= ROW_REVERSE_ON;
}

int trimmed_length(const VideoRow *row)
{
    int end = term.columns;
    while (end > 0 && is_space(row->cells[end - 1])) --end;
    return end;
}

// Records the video mode the terminal now shows on `row`; a row whose mode
// changed under it is looked at again by the physical update.
void set_reverse_on(int row, bool on)
{
    VideoRow *v = display_state.virtual_screen[row];
    if (((v->flags & ROW_REVERSE_ON) != 0) != on) v->flags |= ROW_CHANGED;
    v->flags = on ? v->flags | ROW_REVERSE_ON : v->flags & ~ROW_REVERSE_ON;
}

// Moves the physical rows [from, from + count) to start at `to`, keeping the
// physical image in step, and blanks the rows the move uncovered. A row takes
// its video mode along, and the uncovered rows are plain, so a mode line that
// lands on or is drawn over them is later sent whole in the right mode.
//
// The moved rows of the physical image are the same rows in new places. When
// the band is `exact` they hold what the virtual rows there want (the band
// was found so): they are moved, not copied, and need no look at the next
// update unless their video mode is not the one wanted. Otherwise they stay
// marked changed, so the update sends what still differs.
void scroll_band(int from, int to, int count, int blank_from, int blank_to, bool exact = true)
{
    bool moved_on[TERMINAL_MAX_ROWS];
    for (int i = 0; i < count; ++i) moved_on[i] = (display_state.virtual_screen[from + i]->flags & ROW_REVERSE_ON) != 0;
    term.scroll(from, to, count);  // it leaves physical_row and physical_column right
    int first = from < to ? from : to;
    rotate_rows(display_state.physical_screen, first, count + abs(from - to), to - from);
    for (int r = to; r < to + count; ++r) {
        set_reverse_on(r, moved_on[r - to]);
        VideoRow *v = display_state.virtual_screen[r];
        if (!exact) {
            v->flags |= ROW_CHANGED;
            continue;
        }
        if (((v->flags & ROW_REVERSE_ON) != 0) == ((v->flags & ROW_REVERSE_WANTED) != 0)) v->flags &= ~ROW_CHANGED;
    }
    for (int r = blank_from; r < blank_to; ++r) {
        blank_cells(display_state.physical_screen[r], 0, term.columns);
        set_reverse_on(r, false);
        display_state.virtual_screen[r]->flags |= ROW_CHANGED;
    }
}

// ---- A band of rows that moved and changed a little ------------------------
// After a jump the rows on screen often show nearly what is wanted a few rows
// higher or lower (text laid out in a repeating pattern: tables, numbered
// lines, code). The output a row's update would send is estimated, and when
// moving the band with the terminal's scroll and then sending what still
// differs is cheaper, the band is moved first.

constexpr int MOTION_COST = 6;        // bytes of a cursor motion to a row's difference
constexpr int ERASE_COST = 3;         // an erase to the end of the row
constexpr int SCROLL_COST = 16;       // scroll region and motion for a scroll
constexpr int SCROLL_ROW_COST = 3;    // and each row scrolled by
constexpr int SHIFT_MIN_CHANGED = 4;  // fewer changed rows are sent as they are
constexpr int SHIFT_MOST = 16;        // the farthest shift looked at, either way
constexpr int SAMPLE_BAND = 24;       // taller bands try each shift on a sample first
constexpr int SAMPLE_ROWS = 8;        // the rows of that sample

// Bytes update_row would send to turn physical row `p` (blank when null) into
// virtual row `v`, roughly; stops counting once past `limit`.
int row_cost(const VideoRow *v, const VideoRow *p, int limit)
{
    int first = 0, end = term.columns, cost = MOTION_COST;
    if (p != nullptr) {
        while (first < end && same_at(v, p, first)) ++first;
        if (first == end) return 0;
        while (end > first && same_at(v, p, end - 1)) --end;
        int text_end = end;  // blanks the physical row has text in go by an erase
        while (text_end > first && is_space(v->cells[text_end - 1])) --text_end;
        if (text_end < end) cost += ERASE_COST;
        end = text_end;
    } else {
        end = trimmed_length(v);
        if (end == 0) return 0;
    }
    for (int c = first; c < end && cost <= limit; ++c) cost += v->cells[c].length;
    return cost;
}

// The output of rows [from, to) of the band [a, b) when physical row r + k
// is what stands at virtual row r (rows moved in from outside the band are
// blank); stops counting once past `limit`.
int rows_cost(int a, int b, int from, int to, int k, int limit)
{
    int cost = 0;
    for (int r = from; r < to && cost <= limit; ++r) {
        int source = r + k;
        const VideoRow *p = source >= a && source < b ? display_state.physical_screen[source] : nullptr;
        cost += row_cost(display_state.virtual_screen[r], p, limit - cost);
    }
    return cost;
}

// The same for the whole band, the scroll included.
int band_cost(int a, int b, int k, int limit)
{
    int scroll = k == 0 ? 0 : SCROLL_COST + SCROLL_ROW_COST * abs(k);
    return scroll + rows_cost(a, b, a, b, k, limit - scroll);
}

// A row whose text the shift may move: neither wanted nor shown in reverse
// video, so no mode line is moved or drawn over.
bool plain_row(int r)
{
    const int flags = display_state.virtual_screen[r]->flags;
    return !(flags & (ROW_REVERSE_WANTED | ROW_REVERSE_ON));
}

// Moves the band [a, b) by the shift that saves most output, if any does.
void shift_band(int a, int b)
{
    const int n = b - a;
    int changed = 0;
    for (int r = a; r < b && changed < SHIFT_MIN_CHANGED; ++r) {
        const VideoRow *v = display_state.virtual_screen[r];
        if ((v->flags & ROW_CHANGED) && !same_text(v, display_state.physical_screen[r])) ++changed;
    }
    if (changed < SHIFT_MIN_CHANGED) return;
    const int most = n - 1 < SHIFT_MOST ? n - 1 : SHIFT_MOST;
    // On a tall band a shift is first tried on a few rows in its middle, and
    // looked at whole only when it saves there a quarter of their output.
    const bool sampled = n > SAMPLE_BAND;
    const int s0 = a + n / 2 - SAMPLE_ROWS / 2, s1 = s0 + SAMPLE_ROWS;
    const int sample_base = sampled ? rows_cost(a, b, s0, s1, 0, 1 << 30) : 0;
    int best_cost = band_cost(a, b, 0, 1 << 30), best = 0;
    for (int k = -most; k <= most; ++k) {
        if (k == 0) continue;
        if (sampled && 4 * rows_cost(a, b, s0, s1, k, sample_base) > 3 * sample_base) continue;
        int cost = band_cost(a, b, k, best_cost);
        if (cost < best_cost) {
            best_cost = cost;
            best = k;
        }
    }
    if (best > 0)
        scroll_band(a + best, a, n - best, b - best, b, false);
    else if (best < 0)
        scroll_band(a, a - best, n + best, a, a - best, false);
}

}  // namespace

int try_shift()
{
    if (term.scroll == nullptr) return FALSE;
    int a = 0;
    while (a < term.last_row) {
        while (a < term.last_row && !plain_row(a)) ++a;
        int b = a;
        while (b < term.last_row && plain_row(b)) ++b;
        if (b - a > 1) shift_band(a, b);
        a = b;
    }
    return TRUE;
}

void update_row(int row)
{
    VideoRow *v = display_state.virtual_screen[row];
    VideoRow *p = display_state.physical_screen[row];
    int on = (v->flags & ROW_REVERSE_ON) != 0;
    if (on != ((v->flags & ROW_REVERSE_WANTED) != 0)) {
        rewrite_row_in_new_mode(row);
        return;
    }
    if (same_text(v, p)) {  // most rows looked at are unchanged: one comparison
        v->flags &= ~ROW_CHANGED;
        return;
    }
    int first = 0;
    while (first < term.columns && same_at(v, p, first)) ++first;
    // Whole characters only: a difference in the right half of a wide
    // character is sent from its left half, and a suffix never begins on a
    // right half.
    if (first > 0 && v->cells[first].width == 0) --first;
    int suffix = term.columns;
    bool suffix_has_text = false;
    while (suffix > first && same_at(v, p, suffix - 1)) {
        --suffix;
        if (!is_space(v->cells[suffix])) suffix_has_text = true;
    }
    while (suffix < term.columns && v->cells[suffix].width == 0) ++suffix;
    int write_end = suffix;
    if (!suffix_has_text && display_state.eol_exists && !(v->flags & ROW_REVERSE_WANTED)) {
        while (write_end > first && is_space(v->cells[write_end - 1])) --write_end;
        if (suffix - write_end <= 3) write_end = suffix;
    }
    move_cursor(row, first);
    term.reverse_video(on);
    send_span(row, first, write_end, on);
    if (write_end < suffix) {
        term.erase_to_eol();
        memcpy(p->cells + write_end, v->cells + write_end, sizeof(Cell) * static_cast<size_t>(suffix - write_end));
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
    VideoRow **v = display_state.virtual_screen;
    VideoRow **p = display_state.physical_screen;
    auto same = [&](int at_virtual, int at_physical) { return same_text(v[at_virtual], p[at_physical]); };
    int first = 0;
    while (first < rows && same(first, first)) ++first;
    if (first == rows) return FALSE;

    int target = first + 1;
    if (inserts) {
        int end = trimmed_length(v[first]);
        if (end == 0 || memcmp(p[first]->cells, v[first]->cells, sizeof(Cell) * static_cast<size_t>(end)) != 0) target = first;
    }
    // The longest run of rows that moved from `target` (inserting) or to it.
    auto moved = [&](int at_virtual, int at_physical) { return same(at_virtual, at_physical); };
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
