// Refilling paragraphs to the fill column: fill-paragraph and
// justify-paragraph.
#include <string>
#include <string_view>

#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/line.hpp"
#include "display/message.hpp"
#include "edit/edit_state.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

// How the refill lays out the words it moves.
struct FillStyle {
    int margin;          // spaces that begin each new line
    bool period_spaces;  // a word ending in '.' is followed by one more space
};

// The refilled text, built in one pass over the old: words joined by single
// spaces, '\n' where a line breaks, and the width used on its last line.
struct Layout {
    std::string text;
    long length;
};

// The columns a word fills: its bytes under the C locale, its display width
// with UTF-8 text.
long word_width(std::string_view word)
{
    return core_state.utf8_text ? text_columns(word) : static_cast<long>(word.size());
}

void append_word(Layout &out, std::string_view word, bool first, const FillStyle &style)
{
    const long width = word_width(word);
    if (first || out.length + 1 + width <= fill_column) {
        if (!first) {
            out.text += ' ';
            ++out.length;
        }
    } else {
        out.text += '\n';
        out.text.append(static_cast<size_t>(style.margin), ' ');
        out.length = style.margin;
    }
    out.text += word;
    out.length += width;
    if (style.period_spaces && word.back() == '.') {
        out.text += ' ';
        ++out.length;
    }
}

// Before the first word, when blanks were taken between it and text left in
// front of point (justify starts at the margin, which may fall just after a
// word), a space keeps the two from running together.
void keep_apart_from_text_before(Layout &out)
{
    const Window *w = current_window;
    if (w->dot_offset == 0) return;
    char before = w->dot_line->text[w->dot_offset - 1];
    if (before == ' ' || before == '\t') return;
    out.text += ' ';
    ++out.length;
}

// The old text of the paragraph from point: the lines it spans and the bytes
// from point to the end of its last line, each inner line end counted as one.
struct OldText {
    const Line *last;  // its last line
    long long span;
};

OldText old_text(const Line *end_line)
{
    const Window *w = current_window;
    const Line *header = current_buffer->header;
    const Line *line = w->dot_line;
    long long span = line->used - w->dot_offset;
    while (line->next != end_line && line->next != header) {
        line = line->next;
        span += 1 + line->used;
    }
    return OldText{line, span};
}

// Lays out the words from point to the end of the paragraph, each line end
// read as a blank, breaking before a word that would pass the fill column.
// `length` is the width already used on point's line.
// ABORT, with nothing changed, when the work is interrupted.
int lay_out(const OldText &old, long length, const FillStyle &style, Layout *out)
{
    const Window *w = current_window;
    *out = Layout{std::string(), length};
    bool first = true;
    bool blank_before_first = false;
    int32_t offset = w->dot_offset;
    for (const Line *line = w->dot_line;; line = line->next, offset = 0) {
        int32_t i = offset;
        while (i <= line->used) {
            if (i < line->used && line->text[i] != ' ' && line->text[i] != '\t') {
                int32_t start = i;
                while (i < line->used && line->text[i] != ' ' && line->text[i] != '\t') ++i;
                if (first && blank_before_first) keep_apart_from_text_before(*out);
                append_word(*out, std::string_view(line->text + start, static_cast<size_t>(i - start)), first,
                            style);
                first = false;
                if (interrupted()) return ABORT;
                continue;
            }
            if (first) blank_before_first = true;
            ++i;
        }
        if (line == old.last) return TRUE;
        if (interrupted()) return ABORT;
    }
}

// Replaces the old text from point by the new, with one deletion and an
// insertion per new line. Point ends at the start of the line after the
// paragraph, or at the end of the buffer when the paragraph ends it: the
// buffer's last line end is kept, not doubled.
int put_in(const OldText &old, const Layout &layout)
{
    const bool at_end = old.last->next == current_buffer->header;
    for (long long left = old.span; left > 0; left -= LINE_MAX_BYTES)
        if (delete_chars(static_cast<int32_t>(left < LINE_MAX_BYTES ? left : LINE_MAX_BYTES), FALSE) != TRUE)
            return FALSE;
    mark_changed(WINDOW_HARD);
    std::string_view rest = layout.text;
    for (;;) {
        size_t end = rest.find('\n');
        std::string_view piece = rest.substr(0, end);
        if (!piece.empty() && insert_bytes(piece.data(), static_cast<int32_t>(piece.size())) != TRUE)
            return FALSE;
        if (end == std::string_view::npos) break;
        if (split_line() != TRUE) return FALSE;
        rest.remove_prefix(end + 1);
    }
    Window *w = current_window;
    // An empty last line, all blanks before, goes with the blanks.
    if (at_end && w->dot_line->used == 0 && join_lines() != TRUE) return FALSE;
    w->dot_line = at_end ? current_buffer->header : w->dot_line->next;
    w->dot_offset = 0;
    w->flags |= WINDOW_MOVE;
    return TRUE;
}

// Refills the paragraph from point; see lay_out and put_in.
int refill(const Line *end_line, long length, const FillStyle &style)
{
    if (current_window->dot_line == current_buffer->header) return FALSE;
    OldText old = old_text(end_line);
    Layout layout;
    int status = lay_out(old, length, style, &layout);
    if (status != TRUE) return status;
    return put_in(old, layout);
}

// Width taken on point's line before the first word: its offset, or one tab
// stop when the line begins with a tab.
int starting_length()
{
    const Window *w = current_window;
    if (w->dot_offset != 0 && w->dot_line->used > 0 && w->dot_line->text[0] == '\t') return 8;
    if (core_state.utf8_text) return text_columns(line_view(w->dot_line).substr(0, static_cast<size_t>(w->dot_offset)));
    return w->dot_offset;
}

// Finds the paragraph around point; returns the line after it, with point
// on its first word.
const Line *find_paragraph()
{
    next_paragraph(FALSE, 1);
    const Line *end_line = current_window->dot_line->next;
    previous_paragraph(FALSE, 1);
    return end_line;
}

// justify_mode is 1 for the life of a justify-paragraph, on every way out.
struct JustifyScope {
    JustifyScope() { edit_state.justify_mode = 1; }
    ~JustifyScope() { edit_state.justify_mode = 0; }
};

}  // namespace

int fill_paragraph(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (fill_column == 0) {
        message_write("No fill column set");
        return FALSE;
    }
    edit_state.justify_mode = 0;
    const Line *end_line = find_paragraph();
    return refill(end_line, starting_length(), FillStyle{0, true});
}

int justify_paragraph(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (fill_column == 0) {
        message_write("No fill column set");
        return FALSE;
    }
    const int margin = current_window->dot_offset;
    if (margin + 10 > fill_column) {
        message_write("Column too narrow");
        return FALSE;
    }
    JustifyScope scope;
    const Line *end_line = find_paragraph();
    Window *w = current_window;
    if (margin < w->dot_line->used) w->dot_offset = margin;
    if (refill(end_line, starting_length(), FillStyle{margin, false}) != TRUE) return FALSE;
    next_word(FALSE, 1);
    w = current_window;
    w->dot_offset = w->dot_line->used < margin ? w->dot_line->used : margin;
    return TRUE;
}
