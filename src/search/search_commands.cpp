// The search commands: search-forward, search-reverse and the two hunts.
#include "command/commands.hpp"
#include "display/message.hpp"
#include "search/search_internal.hpp"
#include "search/search_state.hpp"

namespace {

// Makes `n` scans (at least one) with the current pattern; on success saves
// the match, otherwise reports "Not found".
int repeat_scans(int direction, int n)
{
    if (prepare_pattern() != TRUE) return FALSE;
    int placement = direction == FORWARD ? AT_END : AT_START;
    int status;
    int scans = 0;
    do {
        status = scan_once(direction, placement);
    } while (status == TRUE && ++scans < n);
    if (status == ABORT) return ABORT;  // the abort key stopped the scan
    if (status != TRUE) {
        message_write("Not found");
        return FALSE;
    }
    if (direction == FORWARD)
        save_match();
    else
        save_match_at(current_window->dot_line, current_window->dot_offset);
    return TRUE;
}

// repeat_scans with the pattern of the last search; FALSE after "No pattern
// set" when there has been none.
int repeat_last_pattern(int direction, int n)
{
    if (search_state.search_pattern[0] == '\0') {
        message_write("No pattern set");
        return FALSE;
    }
    return repeat_scans(direction, n);
}

}  // namespace

int search_forward(int f, int n)
{
    if (n < 0) return search_reverse(f, negate_count(n));
    int status = read_pattern("Search", search_state.search_pattern, TRUE);
    if (status != TRUE) return status;
    return repeat_scans(FORWARD, n);
}

int search_reverse(int f, int n)
{
    if (n < 0) return search_forward(f, negate_count(n));
    int status = read_pattern("Reverse search", search_state.search_pattern, TRUE);
    if (status != TRUE) return status;
    return repeat_scans(REVERSE, n);
}

int hunt_forward(int f, int n)
{
    if (n < 0) return hunt_backward(f, negate_count(n));
    return repeat_last_pattern(FORWARD, n);
}

int hunt_backward(int f, int n)
{
    if (n < 0) return hunt_forward(f, negate_count(n));
    return repeat_last_pattern(REVERSE, n);
}
