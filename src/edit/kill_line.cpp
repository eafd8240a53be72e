// kill-to-end-of-line.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

namespace {

// Bytes from point through the line end of its line and of n - 1 more lines;
// -1 when the buffer ends first.
long long bytes_through_lines(int n)
{
    const Line *header = current_buffer->header;
    const Line *line = current_window->dot_line;
    if (line == header) return -1;
    // The added 1 is the line end. With point at offset 2 of a 5-byte line, followed by a 3-byte
    // line, n = 2 gives 4 + 4 = 8. The sum is a long long so that the caller can detect a total
    // too large for delete_chars.
    long long count = line->used - current_window->dot_offset + 1;
    while (--n > 0) {
        line = line->next;
        if (line == header) return -1;
        count += line->used + 1;
    }
    return count;
}

}  // namespace

int kill_to_end_of_line(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    kill_start();
    Window *w = current_window;
    long long count;
    if (!f) {
        // Without an argument the line end is taken only when point is already on it; otherwise
        // the kill stops just before it.
        count = w->dot_offset == w->dot_line->used ? 1 : w->dot_line->used - w->dot_offset;
    } else if (n == 0) {
        // For a zero argument, point moves to the line start, so that deleting forward by the old
        // offset removes the text that was before it.
        count = w->dot_offset;
        w->dot_offset = 0;
    } else if (n > 0) {
        count = bytes_through_lines(n);
        if (count < 0 || count > INT32_MAX) return FALSE;
    } else {
        message_write("neg kill");
        return FALSE;
    }
    return delete_chars(static_cast<int32_t>(count), TRUE);
}
