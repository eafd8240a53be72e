// The mode line under each window: buffer name, change marker, modes, file
// and the window's position in the buffer.
#include "display/mode_line.hpp"

#include <cstring>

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

}  // namespace

void draw_mode_line(Window *w)
{
    const Buffer *b = w->buffer;
    int row = w->top_row + w->rows;
    fit_screen_images();
    display_state.virtual_screen[row]->flags |= ROW_CHANGED | ROW_REVERSE_WANTED;
    display_state.virtual_screen[row]->line = nullptr;
    display_state.virtual_row = row;
    display_state.virtual_column = 0;

    int fill = w == current_window || !display_state.reverse_exists ? '-' : ' ';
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

    char position[6];
    position_text(w, position);
    display_state.virtual_column = count - 7;
    put_text(position);
}
