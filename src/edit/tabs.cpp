// handle-tab, detab-line and entab-line, and the line loop that detab-line,
// entab-line and trim-line share.
#include "edit/tabs.hpp"

#include "command/commands.hpp"
#include "core/chars.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"

int insert_indent_step()
{
    if (soft_tab_size == 0) return insert_chars(1, '\t');
    return insert_chars(soft_tab_size - current_column(FALSE) % soft_tab_size, ' ');
}

int for_each_line(int n, int (*treat)())
{
    int step = n > 0 ? 1 : -1;
    int status = TRUE;
    while (n != 0) {
        status = treat();
        if (status != TRUE) break;
        // At either end of the buffer every further pass would treat the
        // same line again, which changes nothing more.
        if (next_line(TRUE, step) != TRUE) break;
        n -= step;
    }
    this_flags &= ~CMDFLAG_GOAL;
    mark_changed(WINDOW_EDIT);
    return status;
}

int handle_tab(int f, int n)
{
    if (n < 0) return FALSE;
    if (n != 1) {
        soft_tab_size = n;
        return TRUE;
    }
    return insert_indent_step();
}

namespace {

// Each tab becomes the spaces that fill its display columns, so the line
// looks as it did; a control byte in front of the tab takes two columns.
int detab_one_line()
{
    Window *w = current_window;
    w->dot_offset = 0;
    while (w->dot_offset < w->dot_line->used) {
        if (w->dot_line->text[w->dot_offset] == '\t') {
            int column = current_column(FALSE);
            int width = next_column(column, '\t') - column;
            if (delete_chars(1, FALSE) != TRUE) return FALSE;
            if (insert_space(TRUE, width) != TRUE) return FALSE;
        }
        forward_character(FALSE, 1);
    }
    return TRUE;
}

// An open run of spaces on the line being entabbed.
struct SpaceRun {
    bool open = false;
    int32_t offset = 0;  // offset of the run's first space
    int column = 0;      // column of the run's first space
};

// Replaces the run that ends at point by one tab; point stays after it.
int replace_run_by_tab(const SpaceRun &run)
{
    int32_t length = current_window->dot_offset - run.offset;
    current_window->dot_offset = run.offset;
    if (delete_chars(length, FALSE) != TRUE) return FALSE;
    return insert_chars(1, '\t');
}

int entab_one_line()
{
    Window *w = current_window;
    w->dot_offset = 0;
    int column = 0;
    SpaceRun run;
    while (w->dot_offset < w->dot_line->used) {
        if (run.open && (run.column & ~tab_mask) + tab_mask + 1 <= column) {
            if (column - run.column > 1 && replace_run_by_tab(run) != TRUE) return FALSE;
            run.open = false;
        }
        int c = static_cast<unsigned char>(w->dot_line->text[w->dot_offset]);
        if (c == ' ' && !run.open) run = SpaceRun{true, w->dot_offset, column};
        else if (c != ' ' && c != '\t') run.open = false;
        column = column_after(line_view(w->dot_line), w->dot_offset, column);
        forward_character(FALSE, 1);
    }
    return TRUE;
}

}  // namespace

int detab_line(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    int status = for_each_line(n, detab_one_line);
    current_window->dot_offset = 0;
    return status;
}

int entab_line(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    int status = for_each_line(n, entab_one_line);
    current_window->dot_offset = 0;
    return status;
}
