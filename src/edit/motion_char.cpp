// forward-character and backward-character: a line end counts as one
// character, and so does every character of the text, whatever its bytes.
#include "command/commands.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "edit/motion.hpp"

int32_t step_point_forward()
{
    Window *w = current_window;
    if (w->dot_offset < w->dot_line->used) {
        int32_t next = next_char_offset(line_view(w->dot_line), w->dot_offset);
        int32_t passed = next - w->dot_offset;
        w->dot_offset = next;
        return passed;
    }
    // The header line marks the end of the buffer; stepping on from it would wrap round to the
    // first line, so 0 tells the caller to stop.
    if (w->dot_line == current_buffer->header) return 0;
    w->dot_line = w->dot_line->next;
    w->dot_offset = 0;
    // The window is flagged only when point changes line; a step within the line returns earlier
    // without it.
    w->flags |= WINDOW_MOVE;
    return 1;
}

int32_t step_point_backward()
{
    Window *w = current_window;
    if (w->dot_offset > 0) {
        int32_t previous = previous_char_offset(line_view(w->dot_line), w->dot_offset);
        int32_t passed = w->dot_offset - previous;
        w->dot_offset = previous;
        return passed;
    }
    // With the header in front, this is the start of the first line and there is nothing to step
    // back over.
    if (w->dot_line->prev == current_buffer->header) return 0;
    w->dot_line = w->dot_line->prev;
    w->dot_offset = w->dot_line->used;
    w->flags |= WINDOW_MOVE;
    return 1;
}

int32_t bytes_of_next_characters(int32_t n)
{
    // Without UTF-8 text each character is one byte, so the count is already the answer.
    if (!core_state.utf8_text) return n;
    const Line *header = current_buffer->header;
    const Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    // Summed in 64 bits because a large n of multi-byte characters can pass the 32-bit range; the
    // result is capped on return.
    int64_t bytes = 0;
    for (; n > 0; --n) {
        if (line == header) {
            // All the characters still missing are added at once. With one 2-byte character and
            // its line end left before the header, n = 5 gives 2 + 1 + 3 = 6.
            bytes += n;
            break;
        }
        if (offset < line->used) {
            int32_t next = next_char_offset(line_view(line), offset);
            bytes += next - offset;
            offset = next;
        } else {
            ++bytes;
            line = line->next;
            offset = 0;
        }
    }
    return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}

int forward_character(int f, int n)
{
    if (n < 0) return backward_character(f, negate_count(n));
    // A count that runs into the end of the buffer returns FALSE with point left there, not put
    // back. A count of 0 succeeds without moving.
    while (n-- > 0)
        if (step_point_forward() == 0) return FALSE;
    return TRUE;
}

int backward_character(int f, int n)
{
    if (n < 0) return forward_character(f, negate_count(n));
    while (n-- > 0)
        if (step_point_backward() == 0) return FALSE;
    return TRUE;
}
