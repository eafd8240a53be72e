// handle-tab, detab-line and entab-line, and the line loop that detab-line,
// entab-line and trim-line share.
#include "edit/tabs.hpp"

#include <string>
#include <vector>

#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "core/chars.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "core/line_rebuild.hpp"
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
        if (interrupted()) {
            status = ABORT;
            break;
        }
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

// Every point and mark on the line being rebuilt that stands at `offset` of
// the old text moves to `to` in the new.
void map_positions(std::vector<HeldPosition> &held, int32_t offset, size_t to)
{
    for (HeldPosition &p : held)
        if (p.old_offset == offset) p.new_offset = static_cast<int32_t>(to);
}

// Puts the rebuilt text in place of point's line; point ends at its end.
int put_line(const std::string &text, std::vector<HeldPosition> &held)
{
    Line *line = current_window->dot_line;
    if (text.size() != static_cast<size_t>(line->used) || text.compare(0, text.size(), line->text, text.size()) != 0) {
        if (rebuild_span(0, line->used, text, held) != TRUE) return FALSE;
    }
    current_window->dot_offset = current_window->dot_line->used;
    return TRUE;
}

// Each tab becomes the spaces that fill its display columns, so the line
// looks as it did; a control byte in front of the tab takes two columns.
// A position on a tab ends before its spaces.
int detab_one_line()
{
    Line *line = current_window->dot_line;
    std::vector<HeldPosition> held = hold_positions(line);
    std::string text;
    text.reserve(static_cast<size_t>(line->used));
    int column = 0;
    const std::string_view view = line_view(line);
    int32_t boundary = 0;
    for (int32_t i = 0; i < line->used; ++i) {
        map_positions(held, i, text.size());
        int c = static_cast<unsigned char>(line->text[i]);
        int next = column;
        if (i == boundary) {  // a whole character starts here
            next = column_after(view, i, column);
            boundary = next_char_offset(view, i);
        }
        if (c == '\t')
            text.append(static_cast<size_t>(next - column), ' ');
        else
            text += static_cast<char>(c);
        column = next;
    }
    map_positions(held, line->used, text.size());
    return put_line(text, held);
}

// An open run of spaces on the line being entabbed.
struct SpaceRun {
    bool open = false;
    size_t start = 0;  // where the run's first space went in the new text
    int column = 0;    // column of the run's first space
};

// A run of two or more columns of blanks that reaches a tab stop becomes
// one tab; one at the very end of the line stays as it is. Positions in the
// run, and on the byte just after it, end before the tab.
int entab_one_line()
{
    Line *line = current_window->dot_line;
    std::vector<HeldPosition> held = hold_positions(line);
    std::string text;
    text.reserve(static_cast<size_t>(line->used));
    int column = 0;
    SpaceRun run;
    const std::string_view view = line_view(line);
    int32_t boundary = 0;
    for (int32_t i = 0; i < line->used; ++i) {
        map_positions(held, i, text.size());
        if (run.open && (run.column & ~tab_mask) + tab_mask + 1 <= column) {
            if (column - run.column > 1) {
                text.resize(run.start);
                text += '\t';
                for (HeldPosition &p : held)
                    if (p.old_offset <= i && p.new_offset >= static_cast<int32_t>(run.start))
                        p.new_offset = static_cast<int32_t>(run.start);
            }
            run.open = false;
        }
        int c = static_cast<unsigned char>(line->text[i]);
        if (c == ' ' && !run.open) run = SpaceRun{true, text.size(), column};
        else if (c != ' ' && c != '\t') run.open = false;
        if (i == boundary) {  // a whole character starts here
            column = column_after(view, i, column);
            boundary = next_char_offset(view, i);
        }
        text += static_cast<char>(c);
    }
    map_positions(held, line->used, text.size());
    return put_line(text, held);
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
