// Refilling paragraphs to the fill column: fill-paragraph and
// justify-paragraph.
#include <string>

#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

// How the refill lays out the words it moves.
struct FillStyle {
    int margin;          // spaces that begin each new line
    bool period_spaces;  // a word ending in '.' is followed by one more space
};

// The word being moved from the old text to the new, whole however long.
struct HeldWord {
    std::string bytes;
    bool ends_sentence = false;  // its last byte is '.'
};

int insert_bytes(const std::string &bytes)
{
    for (char c : bytes)
        if (insert_chars(1, static_cast<unsigned char>(c)) != TRUE) return FALSE;
    return TRUE;
}

// Puts the held word after the new text: on this line when it fits within
// the fill column, else at the start of a new one.
int place_word(const HeldWord &word, bool first, const FillStyle &style, long *length)
{
    if (first || *length + 1 + static_cast<long>(word.bytes.size()) <= fill_column) {
        if (!first) {
            if (insert_chars(1, ' ') != TRUE) return FALSE;
            ++*length;
        }
    } else {
        if (split_line() != TRUE || insert_chars(style.margin, ' ') != TRUE) return FALSE;
        *length = style.margin;
    }
    if (insert_bytes(word.bytes) != TRUE) return FALSE;
    *length += static_cast<long>(word.bytes.size());
    if (style.period_spaces && word.ends_sentence) {
        if (insert_chars(1, ' ') != TRUE) return FALSE;
        ++*length;
    }
    return TRUE;
}

// Before the first word, when blanks were taken between it and text left in
// front of point (justify starts at the margin, which may fall just after a
// word), a space keeps the two from running together.
int keep_apart_from_text_before(long *length)
{
    const Window *w = current_window;
    if (w->dot_offset == 0) return TRUE;
    char before = w->dot_line->text[w->dot_offset - 1];
    if (before == ' ' || before == '\t') return TRUE;
    if (insert_chars(1, ' ') != TRUE) return FALSE;
    ++*length;
    return TRUE;
}

// Takes the byte at point out of the text, reading a line end as a space.
// Sets *last when that line end closes the paragraph, and *at_end when it is
// the buffer's last line end, which stays where it is.
int take_byte(const Line *end_line, int *c, bool *last, bool *at_end)
{
    const Window *w = current_window;
    if (w->dot_line == current_buffer->header) return FALSE;
    if (w->dot_offset == w->dot_line->used) {
        *c = ' ';
        const Line *next = w->dot_line->next;
        *at_end = next == current_buffer->header;
        *last = next == end_line || *at_end;
    } else {
        *c = static_cast<unsigned char>(w->dot_line->text[w->dot_offset]);
    }
    return delete_chars(1, FALSE);
}

// Moves the words from point to the end of the paragraph into new lines,
// joined by single spaces and broken before a word that would pass the fill
// column. `length` is the width already used on point's line. Point ends at
// the start of the line after the paragraph, or at the end of the buffer when
// the paragraph ends it: the buffer's last line end is kept, not doubled.
int refill(const Line *end_line, long length, const FillStyle &style)
{
    HeldWord word;
    bool first = true;
    bool last = false;
    bool at_end = false;
    bool blank_before_first = false;
    while (!last) {
        int c;
        if (take_byte(end_line, &c, &last, &at_end) != TRUE) return FALSE;
        if (c != ' ' && c != '\t') {
            word.bytes += static_cast<char>(c);
            word.ends_sentence = c == '.';
            continue;
        }
        if (word.bytes.empty()) {
            blank_before_first = first;
            continue;
        }
        if (first && blank_before_first && keep_apart_from_text_before(&length) != TRUE) return FALSE;
        if (place_word(word, first, style, &length) != TRUE) return FALSE;
        first = false;
        word.bytes.clear();
    }
    if (!at_end) return split_line();
    current_window->dot_line = current_buffer->header;
    current_window->dot_offset = 0;
    current_window->flags |= WINDOW_MOVE;
    return TRUE;
}

// Width taken on point's line before the first word: its offset, or one tab
// stop when the line begins with a tab.
int starting_length()
{
    const Window *w = current_window;
    if (w->dot_offset != 0 && w->dot_line->used > 0 && w->dot_line->text[0] == '\t') return 8;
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
    JustifyScope() { justify_mode = 1; }
    ~JustifyScope() { justify_mode = 0; }
};

}  // namespace

int fill_paragraph(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (fill_column == 0) {
        message_write("No fill column set");
        return FALSE;
    }
    justify_mode = 0;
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
