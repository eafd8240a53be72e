/*
 * Sets up editor state for unit tests and reads it back through the current buffer and window. A
 * buffer's text is a circular list of lines closed by a header that holds no text, so walks start
 * at header->next and stop at the header, which doubles as the end-of-buffer position.
 * fresh_editor comes first, because the other helpers work on the state it creates.
 */
#include "support/test_editor.hpp"

#include <cstring>

#include "buffers/window.hpp"
#include "core/chars.hpp"
#include "core/line.hpp"
#include "core/line_arena.hpp"
#include "core/undo.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "editor_state.hpp"
#include "startup.hpp"
#include "support/fake_terminal.hpp"

void fresh_editor(int rows, int cols)
{
    reset_editor_state();
    install_fake_terminal(rows, cols);
    if (display_state.virtual_screen == nullptr) screen_init();
    create_first_window();
    // Comes last so that the log holds none of the setup's output.
    fake.clear_log();
}

void set_text(const std::string &text)
{
    Buffer *b = current_buffer;
    undo_forget(b);  // the text is replaced without the primitives
    for (Line *l = b->header->next; l != b->header;) {
        // Read before free_line, after which l must not be touched.
        Line *next = l->next;
        free_line(l);
        l = next;
    }
    size_t start = 0;
    // The condition only skips empty text; the break ends the loop. "a\n" gives "a", then start is
    // 2, the text's size, and substr yields the empty second line.
    while (!text.empty()) {
        size_t end = text.find('\n', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Line *line = allocate_line(static_cast<int32_t>(piece.size()));
        memcpy(line->text, piece.data(), piece.size());
        line->next = b->header;
        line->prev = b->header->prev;
        b->header->prev->next = line;
        b->header->prev = line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Follows the relinking, as windows may still refer to freed lines.
    reset_buffer_windows(b);
    b->flags &= ~BUFFER_CHANGED;
}

std::string buffer_text(const Buffer *b)
{
    std::string out;
    for (Line *l = b->header->next; l != b->header; l = l->next) {
        // An empty buffer and a single empty line both give "".
        if (l != b->header->next) out += '\n';
        out.append(l->text, static_cast<size_t>(l->used));
    }
    return out;
}

std::string buffer_text() { return buffer_text(current_buffer); }

Line *nth_line(const Buffer *b, int line_number)
{
    Line *l = b->header->next;
    // Numbers below 1 give the first line.
    for (int i = 1; i < line_number && l != b->header; ++i) l = l->next;
    return l;
}

void set_point(int line_number, int offset)
{
    current_window->dot_line = nth_line(current_buffer, line_number);
    current_window->dot_offset = offset;
}

int point_line_number()
{
    int n = 1;
    // A dot_line not in the list also ends at the header: 4 for three lines.
    for (Line *l = current_buffer->header->next; l != current_window->dot_line && l != current_buffer->header;
         l = l->next)
        ++n;
    return n;
}

int line_number_of(const Line *line)
{
    int n = 1;
    for (const Line *l = current_buffer->header->next; l != line && l != current_buffer->header; l = l->next) ++n;
    return n;
}

Buffer *changed_file_buffer(const std::string &text, const std::string &file_name)
{
    set_text(text);
    velmo::strncpy(current_buffer->file_name, file_name.c_str(), FILE_NAME_SIZE - 1);
    // Must follow set_text, which clears this flag.
    current_buffer->flags |= BUFFER_CHANGED;
    return current_buffer;
}
