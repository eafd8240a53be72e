// goto-matching-fence, and the fence scan that the CMODE helpers use too.
#include "edit/fence.hpp"

#include "command/commands.hpp"
#include "display/terminal.hpp"
#include "edit/motion.hpp"

// The 0 for other bytes doubles as the test for "not a closing fence" in callers.
int opener_of(int closer)
{
    switch (closer) {
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    default: return 0;
    }
}

namespace {

int closer_of(int opener)
{
    switch (opener) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return 0;
    }
}

// False means that point could not move, which ends a scan. The forward case checks for the last
// line's end itself, so that point does not go on to the header line.
bool step(ScanDirection direction)
{
    if (direction == ScanDirection::FORWARD) {
        // The end of the last line is as far as a forward scan goes.
        if (current_window->dot_line->next == current_buffer->header &&
            current_window->dot_offset == current_window->dot_line->used)
            return false;
        return forward_character(FALSE, 1) == TRUE;
    }
    return backward_character(FALSE, 1) == TRUE;
}

}  // namespace

int scan_for_fence(int start, int sought, ScanDirection direction, const Line *limit)
{
    if (current_window->dot_line == current_buffer->header) return FALSE;
    // Depth starts at 1 for the fence the caller has already stepped past. In "(a(b)c)", scanning
    // from the first 'a', the depth goes to 2 at the inner '(', 1 at the first ')' and 0 at the
    // last, which is the match.
    int depth = 1;
    for (;;) {
        // The limit is tested before the byte is read, so nothing on the limit line can match.
        if (current_window->dot_line == limit) return FALSE;
        int c = byte_at_point();
        if (c == start)
            ++depth;
        else if (c == sought)
            --depth;
        if (depth == 0) return TRUE;
        if (!step(direction)) return FALSE;
    }
}

int goto_matching_fence(int f, int n)
{
    int fence = byte_at_point();
    int sought = closer_of(fence);
    ScanDirection direction = ScanDirection::FORWARD;
    // A byte that is no opener is tried as a closer, which turns the scan backward. If both
    // lookups give 0, there is no fence at point.
    if (sought == 0) {
        sought = opener_of(fence);
        direction = ScanDirection::BACKWARD;
    }
    if (sought == 0) {
        term.beep();
        return FALSE;
    }
    Window *w = current_window;
    Line *saved_line = w->dot_line;
    int32_t saved_offset = w->dot_offset;
    // The step leaves the fence under point before scanning, since counting it again would raise
    // the depth to 2 and miss its partner. The scan leaves point wherever it stopped, so a failure
    // restores it below.
    if (step(direction) && scan_for_fence(fence, sought, direction, nullptr) == TRUE) {
        w->flags |= WINDOW_MOVE;
        return TRUE;
    }
    w->dot_line = saved_line;
    w->dot_offset = saved_offset;
    term.beep();
    return FALSE;
}
