// The mode line under each window: buffer name, change marker, modes, file
// and the window's position in the buffer.
#include "display/mode_line.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "core/chars.hpp"
#include "core/line.hpp"
#include "core/version.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

constexpr const char *program_name = PROGRAM_NAME;
constexpr const char *program_version = PROGRAM_VERSION;

// Puts each character of s and returns how many it put, a wide character
// counting as two so that the position text keeps its place; a tab or a
// character shown in an escaped form (^X, \x9B, <C3>) counts as one.
int put_text(const char *s)
{
    std::string_view text(s);
    int n = 0;
    for (int32_t offset = 0; offset < static_cast<int32_t>(text.size());) {
        CharInfo info = char_at(text, offset);
        n += info.kind == CHAR_PLAIN ? info.width : 1;
        offset = put_virtual_char(text, offset);
    }
    return n;
}

int put_modes(const Buffer *b)
{
    int n = put_text(" (");
    bool first = true;
    if (b->flags & BUFFER_TRUNCATED) {
        n += put_text("Truncated");
        first = false;
    }
    for (int bit = 0; bit < MODE_COUNT; ++bit) {
        if ((b->modes & (1 << bit)) == 0) continue;
        if (!first) n += put_text(" ");
        n += put_text(mode_line_names[bit]);
        first = false;
    }
    return n + put_text(") ");
}

// The buffer's end shows when stepping at most `rows` lines from top_line
// reaches the header.
bool end_visible(const Window *w)
{
    const Line *l = w->top_line;
    for (int i = 0; i < w->rows && l != w->buffer->header; ++i) l = l->next;
    return l == w->buffer->header;
}

// " Top ", " Bot ", " All ", " Emp " or " NN% " into `text` (6 bytes).
void position_text(const Window *w, char *text)
{
    const Line *header = w->buffer->header;
    bool at_end = end_visible(w);
    if (w->top_line->prev == header) {
        strcpy(text, w->top_line == header ? " Emp " : at_end ? " All " : " Top ");
        return;
    }
    if (at_end || w->dot_line == header) {
        strcpy(text, " Bot ");
        return;
    }
    long lines = 0, top = 0;
    line_position(w->buffer, w->top_line, &top, &lines);
    int percent = lines == 0 ? 0 : static_cast<int>(100 * top / lines);
    if (percent > 99) percent = 99;
    text[0] = ' ';
    text[1] = percent >= 10 ? static_cast<char>('0' + percent / 10) : ' ';
    text[2] = static_cast<char>('0' + percent % 10);
    text[3] = '%';
    text[4] = ' ';
    text[5] = '\0';
}

// A mode line is made of these alone (with the fixed program name and
// version). Each row remembers the ones its mode line was last drawn from;
// while the row keeps that mode line (ROW_MODE_LINE: nothing else has been
// written there since) and they are the same, it is not drawn again. A
// scrolling window changes its position text only now and then.
std::vector<std::string> drawn_from;  // by screen row

void describe_source(const Window *w, int fill, const char *position, std::string &source)
{
    const Buffer *b = w->buffer;
    source.clear();
    source += static_cast<char>(fill);
    source += (b->flags & BUFFER_CHANGED) ? '*' : '.';
    source += (b->flags & BUFFER_TRUNCATED) ? 'T' : '.';
    source.append(reinterpret_cast<const char *>(&b->modes), sizeof b->modes);
    source.append(reinterpret_cast<const char *>(&term.columns), sizeof term.columns);
    source += position;
    source += '\0';
    source += b->name;
    source += '\0';
    source += b->file_name;
}

// TRUE when the row shows the mode line of `source` already; else records
// `source` as the one drawn next.
bool kept_since_drawn(int row, const std::string &source)
{
    if (drawn_from.size() <= static_cast<size_t>(row)) drawn_from.resize(static_cast<size_t>(row) + 1);
    VideoRow *v = display_state.virtual_screen[row];
    if ((v->flags & ROW_MODE_LINE) && drawn_from[static_cast<size_t>(row)] == source) return true;
    drawn_from[static_cast<size_t>(row)] = source;
    return false;
}

}  // namespace

void draw_mode_line(Window *w)
{
    const Buffer *b = w->buffer;
    int row = w->top_row + w->rows;
    fit_screen_images();
    VideoRow *v = display_state.virtual_screen[row];
    v->flags |= ROW_CHANGED | ROW_REVERSE_WANTED;
    v->line = nullptr;

    int fill = w == current_window || !display_state.reverse_exists ? '-' : ' ';
    char position[6];
    position_text(w, position);
    static std::string source;
    describe_source(w, fill, position, source);
    if (kept_since_drawn(row, source)) return;
    v->flags |= ROW_MODE_LINE;
    display_state.virtual_row = row;
    display_state.virtual_column = 0;

    put_virtual(fill);
    put_virtual((b->flags & BUFFER_CHANGED) ? '*' : fill);
    int count = 2;
    count += put_text(" ");
    count += put_text(program_name);
    count += put_text(" ");
    count += put_text(program_version);
    count += put_text(": ");
    count += put_text(b->name);
    count += put_modes(b);
    if (b->file_name[0] != '\0' && strcmp(b->file_name, b->name) != 0) {
        count += put_text(b->file_name);
        count += put_text(" ");
    }
    for (; count < term.columns; ++count) put_virtual(fill);

    display_state.virtual_column = count - 7;
    put_text(position);
}
