// newline, newline-and-indent and open-line.
#include <string>

#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/tabs.hpp"

namespace {

// The blanks that start point's line, among the offsets below `limit`, at
// most 127 of them.
std::string leading_blanks(int32_t limit)
{
    const Line *line = current_window->dot_line;
    std::string blanks;
    for (int32_t i = 0; i < limit && i < line->used && blanks.size() < TEXT_SIZE - 1; ++i) {
        char c = line->text[i];
        if (c != ' ' && c != '\t') break;
        blanks += c;
    }
    return blanks;
}

// The CMODE line break: the new line keeps the indentation, one step deeper
// after an opening brace. Only the blanks in front of point move down with
// it, so a break inside the indentation (on a blank line, or just before the
// first word) leaves the indentation as it was.
int cmode_line_break()
{
    const Window *w = current_window;
    bool after_brace = w->dot_offset > 0 && w->dot_line->text[w->dot_offset - 1] == '{';
    std::string blanks = leading_blanks(w->dot_offset);
    if (split_line() != TRUE) return FALSE;
    insert_text(blanks.c_str());
    if (after_brace) insert_indent_step();
    current_window->flags |= WINDOW_INSERTS;
    return TRUE;
}

// Width of the indentation of point's whole line.
int indentation_width()
{
    const Line *line = current_window->dot_line;
    int width = 0;
    for (int32_t i = 0; i < line->used && (line->text[i] == '\t' || line->text[i] == ' '); ++i)
        width = next_column_at(width, line, i);
    return width;
}

}  // namespace

int newline(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    if ((current_buffer->modes & MODE_CMODE) && n == 1 && current_window->dot_line != current_buffer->header)
        return cmode_line_break();
    if ((current_buffer->modes & MODE_WRAP) && fill_column > 0 && current_column(FALSE) > fill_column)
        run_hook(HOOK_WRAP);
    while (n-- > 0) {
        int status = split_line();
        if (status != TRUE) return status;
        current_window->flags |= WINDOW_INSERTS;
    }
    return TRUE;
}

int newline_and_indent(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    // The tabs are as wide as the screen shows them, so the new line lines
    // up under the old one with any tab size.
    int tab_width = tab_mask + 1;
    while (n-- > 0) {
        int width = indentation_width();
        if (split_line() != TRUE) return FALSE;
        if (width / tab_width > 0 && insert_chars(width / tab_width, '\t') != TRUE) return FALSE;
        if (width % tab_width > 0 && insert_chars(width % tab_width, ' ') != TRUE) return FALSE;
    }
    return TRUE;
}

int open_line(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    if (n == 0) return TRUE;
    for (int i = 0; i < n; ++i) {
        int status = split_line();
        if (status != TRUE) return status;
    }
    return backward_character(f, n);
}
