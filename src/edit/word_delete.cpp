// Killing words: delete-next-word and delete-previous-word.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

// Counts the bytes that forward steps pass over (a line end counts one).
struct ForwardScan {
    // Line ends count as one here too, so the total can serve directly as the length for
    // delete_chars.
    int32_t passed = 0;

    bool step()
    {
        int32_t bytes = step_point_forward();
        passed += bytes;
        return bytes != 0;
    }
    // Steps while `keep_going` holds; false when a step fails.
    bool skip_while(bool (*keep_going)())
    {
        while (keep_going())
            if (!step()) return false;
        return true;
    }
};

bool at_line_end() { return current_window->dot_offset == current_window->dot_line->used; }
bool not_in_word() { return !point_in_word(); }
bool at_line_end_or_blank()
{
    int c = byte_at_point();
    return c == '\n' || c == ' ' || c == '\t';
}

// Moves over the words that delete-next-word kills; false when the buffer
// ends first.
bool scan_next_words(ForwardScan &scan, int n)
{
    if (!scan.skip_while(not_in_word)) return false;
    // A count of 0 stops right at the word's end and leaves the blanks after it in place.
    if (n == 0) return scan.skip_while(point_in_word);
    for (int i = 0; i < n; ++i) {
        if (!scan.skip_while(at_line_end)) return false;
        if (!scan.skip_while(point_in_word)) return false;
        // Only gaps between words are crossed here. After the last word just blanks and line ends
        // are taken: with n = 1, "foo  bar" gives 5 characters, while "foo, bar" gives 3 and keeps
        // the comma.
        if (i + 1 < n && !scan.skip_while(not_in_word)) return false;
    }
    scan.skip_while(at_line_end_or_blank);  // the end of the buffer just ends the blanks
    return true;
}

}  // namespace

int delete_next_word(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    kill_start();
    Window *w = current_window;
    Line *start_line = w->dot_line;
    int32_t start_offset = w->dot_offset;
    ForwardScan scan;
    if (!scan_next_words(scan, n)) return FALSE;
    // The scan itself moved point, and the deletion runs forward, so point returns to where it
    // started.
    w->dot_line = start_line;
    w->dot_offset = start_offset;
    w->flags |= WINDOW_MOVE;
    return delete_chars(scan.passed, TRUE);
}

int delete_previous_word(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n <= 0) return FALSE;
    kill_start();
    int32_t passed = step_point_backward();
    if (passed == 0) return FALSE;
    bool at_buffer_start = false;
    while (n-- > 0 && !at_buffer_start) {
        while (!point_in_word()) {
            int32_t bytes = step_point_backward();
            if (bytes == 0) return FALSE;
            passed += bytes;
        }
        while (point_in_word()) {
            int32_t bytes = step_point_backward();
            if (bytes == 0) {
                at_buffer_start = true;
                break;
            }
            passed += bytes;
        }
    }
    if (!at_buffer_start) passed -= step_point_forward();
    return delete_chars(passed, TRUE);
}
