// The screen update: windows into the virtual screen, the cursor and the
// horizontal shift of an over-long current line, then the differences out to
// the terminal. Also the application of a new terminal size.

#include "core/chars.hpp"
#include "display/display_state.hpp"
#include "display/mode_line.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

// Lines from `from` down to `to`, counting at most `limit` steps; returns
// `limit` + 1 when `to` is not met.
int lines_between(const Buffer *b, const Line *from, const Line *to, int limit)
{
    int n = 0;
    for (const Line *l = from; l != to; l = l->next) {
        if (n > limit || l == b->header) return limit + 1;
        ++n;
    }
    return n;
}

// update step 3: a buffer shown more than once gets every mode line redrawn.
void spread_mode_flags()
{
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if ((w->flags & WINDOW_MODE) == 0 || w->buffer->window_count <= 1) continue;
        for (Window *o = window_list; o != nullptr; o = o->next)
            if (o->buffer == w->buffer) o->flags |= WINDOW_MODE;
    }
}

void mark_text_row(int row)
{
    display_state.virtual_screen[row]->flags =
        (display_state.virtual_screen[row]->flags | ROW_CHANGED) & ~ROW_REVERSE_WANTED;
}

void redraw_point_row(Window *w)
{
    int i = lines_between(w->buffer, w->top_line, w->dot_line, w->rows);
    if (i >= w->rows) return;  // point is not on the window: nothing to redraw
    render_line(w->top_row + i, 0, w->dot_line);
    mark_text_row(w->top_row + i);
}

// Every row of the window; rows at and below the buffer's end are blank.
void redraw_window(Window *w)
{
    const Line *line = w->top_line;
    for (int i = 0; i < w->rows; ++i) {
        render_line(w->top_row + i, 0, line);
        mark_text_row(w->top_row + i);
        if (line != w->buffer->header) line = line->next;
    }
}

// The lines of a window's rows, each the one after the row above, the rows
// past the buffer's end on its header: the line shown `steps` rows below
// `line`.
const Line *line_below(const Window *w, const Line *line, int steps)
{
    for (; steps > 0 && line != w->buffer->header; --steps) line = line->next;
    return line;
}

// TRUE when virtual rows [first, first + count) of the window hold, as last
// rendered, the lines from `line` on.
bool rows_hold(const Window *w, int first, int count, const Line *line)
{
    for (int i = 0; i < count; ++i) {
        if (display_state.virtual_screen[w->top_row + first + i]->line != line) return false;
        if (line != w->buffer->header) line = line->next;
    }
    return true;
}

// The window's view moved by fewer lines than it has rows, from `old_top`,
// and nothing in it changed: the rows that stay in view are moved to their
// new places and only the rows that came into view are rendered. FALSE,
// having changed nothing, when the rows do not hold the old view.
bool shift_window_rows(Window *w, const Line *old_top)
{
    const int rows = w->rows;
    int up = lines_between(w->buffer, old_top, w->top_line, rows - 1);
    int down = up < rows ? 0 : lines_between(w->buffer, w->top_line, old_top, rows - 1);
    if (up == 0 || up >= rows) up = 0;
    if (down >= rows) down = 0;
    if (up == 0 && down == 0) return false;
    int kept_from = up > 0 ? up : 0;  // first old row that stays in view
    int kept = rows - up - down;
    if (!rows_hold(w, kept_from, kept, up > 0 ? w->top_line : old_top)) return false;
    rotate_rows(display_state.virtual_screen, w->top_row, rows, up > 0 ? -up : down);
    int fresh_from = up > 0 ? kept : 0;
    const Line *line = line_below(w, w->top_line, fresh_from);
    for (int i = fresh_from; i < fresh_from + up + down; ++i) {
        display_state.virtual_screen[w->top_row + i]->flags &= ~ROW_EXTENDED;
        render_line(w->top_row + i, 0, line);
        if (line != w->buffer->header) line = line->next;
    }
    for (int i = 0; i < rows; ++i) mark_text_row(w->top_row + i);
    return true;
}

// Only point moved (the mode line may be due as well): the rows still show
// the text, though the view may have to follow point.
bool only_moved(int flags) { return (flags & ~(WINDOW_MOVE | WINDOW_MODE)) == 0; }

void update_window(Window *w)
{
    const Line *old_top = w->top_line;
    const bool text_kept = only_moved(w->flags);
    reframe(w);
    if (w->flags & (WINDOW_KILLS | WINDOW_INSERTS)) {
        display_state.scroll_flags |= w->flags & (WINDOW_KILLS | WINDOW_INSERTS);
        w->flags &= ~(WINDOW_KILLS | WINDOW_INSERTS);
    }
    if ((w->flags & ~WINDOW_MODE) == WINDOW_EDIT)
        redraw_point_row(w);
    else if (text_kept && w->top_line != old_top && shift_window_rows(w, old_top))
        ;  // the rows kept are in place, the new ones rendered
    else if (w->flags & ~WINDOW_MOVE)
        redraw_window(w);
    // A window redrawn in full may stand elsewhere in its buffer, or the
    // buffer may have another length: its position text is drawn anew too.
    if (display_state.scroll_flags != 0 || (w->flags & (WINDOW_MODE | WINDOW_HARD))) draw_mode_line(w);
    w->flags = 0;
    w->force_row = 0;
}

// How many columns of point's line, point included, stay on screen left of
// the cursor when the line is shifted. On a screen narrower than the margin
// and step allow, the result is held so that the cursor stays right of the
// '$' in column 0 and left of the last column.
int shift_keep(int column)
{
    int step = term.scroll_size > 0 ? term.scroll_size : 1;
    int r = (column - term.columns) % step + term.margin;
    if (r < 2) r = 2;
    if (r > term.columns - 1) r = term.columns - 1;
    return r;
}

// update step 5: where point is, and the shift of its line when it is past
// the last usable column.
void place_cursor()
{
    Window *w = current_window;
    display_state.cursor_row = w->top_row + lines_between(w->buffer, w->top_line, w->dot_line, w->rows);
    if (display_state.cursor_row >= w->top_row + w->rows) display_state.cursor_row = w->top_row + w->rows - 1;
    display_state.cursor_column = display_column(w->dot_line, w->dot_offset);
    if (display_state.cursor_column < term.columns - 1) {
        display_state.left_bound = 0;
        return;
    }
    VideoRow *v = display_state.virtual_screen[display_state.cursor_row];
    v->flags |= ROW_CHANGED | ROW_EXTENDED;
    display_state.rows_shifted = true;
    display_state.left_bound = display_state.cursor_column - shift_keep(display_state.cursor_column) + 1;
    display_state.tab_offset = display_state.left_bound;
    render_line(display_state.cursor_row, -display_state.left_bound, w->dot_line);
    display_state.tab_offset = 0;
    mark_left_edge(v);
}

bool row_keeps_shift(const Window *w, int row, const Line *line)
{
    return w == current_window && row == display_state.cursor_row && line == w->dot_line &&
           display_state.cursor_column >= term.columns - 1;
}

// update step 6: shifted rows that no longer hold the shifted point line.
// Most updates have none to look for.
void unshift_rows()
{
    if (!display_state.rows_shifted) return;
    bool still_shifted = false;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        const Line *line = w->top_line;
        for (int i = 0; i < w->rows; ++i) {
            int row = w->top_row + i;
            VideoRow *v = display_state.virtual_screen[row];
            if ((v->flags & ROW_EXTENDED) && !row_keeps_shift(w, row, line)) {
                render_line(row, 0, line);
                v->flags = (v->flags & ~ROW_EXTENDED) | ROW_CHANGED;
            }
            if (v->flags & ROW_EXTENDED) still_shifted = true;
            if (line != w->buffer->header) line = line->next;
        }
    }
    display_state.rows_shifted = still_shifted;
}

void clear_whole_screen()
{
    for (int r = 0; r < term.last_row; ++r) {
        display_state.virtual_screen[r]->flags =
            (display_state.virtual_screen[r]->flags | ROW_CHANGED) & ~ROW_REVERSE_ON;
        blank_cells(display_state.physical_screen[r], 0, display_state.physical_screen[r]->capacity);
    }
    move_cursor(0, 0);
    term.erase_page();
    screen_garbage = FALSE;
    message_present = FALSE;
    forget_message_line();
}

void physical_update()
{
    if (display_state.scroll_flags & WINDOW_KILLS) try_scroll(FALSE);
    if (display_state.scroll_flags & WINDOW_INSERTS) try_scroll(TRUE);
    display_state.scroll_flags = 0;
    try_shift();
    for (int r = 0; r < term.last_row; ++r)
        if (display_state.virtual_screen[r]->flags & ROW_CHANGED) update_row(r);
}

}  // namespace

int display_column(const Line *line, int32_t offset)
{
    std::string_view text(line->text, static_cast<size_t>(line->used));
    int column = 0;
    int32_t end = offset < line->used ? offset : line->used;
    for (int32_t i = 0; i < end;) {
        int32_t run = plain_ascii_run(text.substr(0, static_cast<size_t>(end)), i);
        if (run > 0) {
            column += run;
            i += run;
            continue;
        }
        CharInfo info = char_at(text, i);
        column = info.kind == CHAR_TAB ? (column | tab_mask) + 1 : column + info.width;
        i += info.length;
    }
    return column;
}

int update(int force)
{
    if (!force && updates_deferred()) return TRUE;
    if (current_window == nullptr) return TRUE;  // no window exists yet
    fit_screen_images();
    display_state.displaying = TRUE;
    spread_mode_flags();
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->flags != 0) update_window(w);
    place_cursor();
    unshift_rows();
    if (screen_garbage) clear_whole_screen();
    physical_update();
    move_cursor(display_state.cursor_row, display_state.cursor_column - display_state.left_bound);
    term.flush();
    display_state.displaying = FALSE;
    while (display_state.pending_rows != 0 || display_state.pending_columns != 0)
        new_screen_size(display_state.pending_rows, display_state.pending_columns);
    return TRUE;
}

// Scrolls the window, if point has left it, so that point shows again.
void reframe(Window *w)
{
    int n;
    if (w->flags & WINDOW_FORCE) {
        n = w->force_row;
    } else {
        const Line *header = w->buffer->header;
        const Line *l = w->top_line->prev;
        int i = -1;
        if (l == header) {
            l = w->top_line;
            i = 0;
        }
        while (i <= w->rows) {
            if (l == w->dot_line) {
                if (i >= 0 && i < w->rows) return;
                if (term.scroll == nullptr) i = w->force_row;
                break;
            }
            if (l == header) break;
            l = l->next;
            ++i;
        }
        if (i == -1) {
            n = display_state.scroll_jump;
            display_state.scroll_flags |= WINDOW_INSERTS;
        } else if (i == w->rows) {
            n = negate_count(display_state.scroll_jump);
            display_state.scroll_flags |= WINDOW_KILLS;
        } else {
            n = w->force_row;
        }
    }
    w->flags |= WINDOW_MODE;
    if (n > 0) {
        n = n - 1 < w->rows - 1 ? n - 1 : w->rows - 1;
    } else if (n < 0) {
        n = n + w->rows > 0 ? n + w->rows : 0;
    } else {
        n = w->rows / 2;
    }
    const Line *first = w->buffer->header->next;
    Line *top = w->dot_line;
    for (; n > 0 && top != first; --n) top = top->prev;
    w->top_line = top;
    w->flags = (w->flags | WINDOW_HARD) & ~WINDOW_FORCE;
}

void (*resize_layout)(int rows, int columns) = [](int, int) {};
bool (*updates_deferred)() = [] { return false; };

int new_screen_size(int rows, int cols)
{
    if (static_cast<unsigned>(rows) > TERMINAL_MAX_ROWS) rows = TERMINAL_MAX_ROWS;
    if (static_cast<unsigned>(cols) > TERMINAL_MAX_COLUMNS) cols = TERMINAL_MAX_COLUMNS;
    if (display_state.displaying) {
        display_state.pending_rows = rows;
        display_state.pending_columns = cols;
        return TRUE;
    }
    display_state.pending_rows = display_state.pending_columns = 0;
    // A terminal larger than the images uses as much of it as they hold.
    if (rows - 1 > term.max_rows) rows = term.max_rows + 1;
    if (cols > term.max_columns) cols = term.max_columns;
    resize_layout(rows, cols);
    update(TRUE);
    return TRUE;
}
