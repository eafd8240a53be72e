// Incremental search: point follows the string as it is typed; a rubout
// replays the whole search without its last key.
#include <cstring>

#include "command/commands.hpp"
#include "command/keys.hpp"
#include "core/chars.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "search/search_internal.hpp"
#include "search/search_state.hpp"

namespace {

constexpr int MAX_KEYS = 254;  // keys recorded per search before "? command too long"

// The running search ended at one of its limits (string or keys): its
// message stays on the message line, and the end key it stands for was
// never typed, so nothing is handed back.
bool ended_at_limit = false;

// One run of the search loop.
struct ISearch {
    char old_pattern[TEXT_SIZE];  // search_pattern when the command began
    Line *start_line;             // point when the command began
    int32_t start_offset;
    int initial_direction;        // direction the loop was called with
    int direction;                // > 0 forward, < 0 backward
    int typed;                    // bytes typed into the new string
    int column;                   // echo column on the message line
    int status;                   // FALSE once the string stopped matching
    int entry_keys;               // keys of the last entry: 2 for a quoted character, else 1
};

void bell_byte()
{
    term.put_char(7);
    term.flush();
}

int get_search_key()
{
    if (search_state.isearch_replay_index >= 0) {
        int key = search_state.isearch_keys[search_state.isearch_replay_index++];
        if (key != 0) return key;
    }
    search_state.isearch_replay_index = -1;
    update(FALSE);
    if (search_state.isearch_key_count > MAX_KEYS) {
        message_write("? command too long");
        ended_at_limit = true;
        return meta_key;
    }
    int key = get_key();
    search_state.isearch_keys[search_state.isearch_key_count++] = key;
    search_state.isearch_keys[search_state.isearch_key_count] = 0;
    return key;
}

// Reads the byte at `p` forward, never past the end of the buffer.
bool read_forward(TextPosition *p, int *ch)
{
    Line *header = current_buffer->header;
    if (p->line == header || (p->offset == p->line->used && p->line->next == header)) return false;
    *ch = next_char(p, FORWARD);
    return true;
}

// Extends the match at point by one character.
int check_next(int ch, const char *string, int direction)
{
    TextPosition p{current_window->dot_line, current_window->dot_offset};
    if (direction > 0) {
        int byte;
        if (!read_forward(&p, &byte) || !chars_equal(byte, ch)) return FALSE;
        current_window->dot_line = p.line;
        current_window->dot_offset = p.offset;
        current_window->flags |= WINDOW_MOVE;
        return TRUE;
    }
    for (const char *s = string; *s != '\0'; ++s) {
        int byte;
        if (!read_forward(&p, &byte) || !chars_equal(byte, static_cast<unsigned char>(*s))) return FALSE;
    }
    return TRUE;
}

// Searches again for the whole string; an empty string matches where point is.
int scan_more(const char *string, int direction)
{
    if (string[0] == '\0') return TRUE;
    int found;
    if (direction < 0) {
        reverse_copy(search_state.reversed_pattern, string);
        found = scan_plain(search_state.reversed_pattern, REVERSE, AT_START);
    } else {
        found = scan_plain(string, FORWARD, AT_END);
    }
    if (found == ABORT) found = FALSE;  // the abort key typed during a long scan
    if (!found) bell_byte();
    return found;
}

// Shows the prompt; returns its width on the screen.
int write_prompt()
{
    char shown[TEXT_SIZE];
    expand_for_display(search_state.search_pattern, shown, 64);
    char prompt[2 * TEXT_SIZE];
    strcpy(prompt, "ISearch:  (");
    strcat(prompt, shown);
    strcat(prompt, ")<Meta>: ");
    if (!command_line_mode) message_write(prompt);
    int width = 0;
    for (const char *p = prompt; *p != '\0'; ++p, ++width)
        if (p[0] == '%' && p[1] == '%') ++p;
    return width;
}

// Adds a character to the string and follows it; FALSE ends the search.
bool add_char(ISearch &s, int c)
{
    if (s.typed >= TEXT_SIZE - 1) {
        message_write("? Search string too long");
        ended_at_limit = true;
        return false;
    }
    search_state.search_pattern[s.typed++] = static_cast<char>(c);
    search_state.search_pattern[s.typed] = '\0';
    s.column = echochar(c, s.column);
    if (!s.status) {
        bell_byte();
        return true;
    }
    s.status = check_next(c, search_state.search_pattern, s.direction);
    if (!s.status) s.status = scan_more(search_state.search_pattern, s.direction);
    return true;
}

// Drops the rubout and the entry before it, with its quote key if it was
// quoted (so the next key is not taken as quoted), and replays the rest.
void restart(ISearch &s)
{
    search_state.isearch_key_count -= 1 + s.entry_keys;
    search_state.isearch_keys[search_state.isearch_key_count] = 0;
    current_window->dot_line = s.start_line;
    current_window->dot_offset = s.start_offset;
    current_window->flags |= WINDOW_MOVE;
    s.direction = s.initial_direction;
    memcpy(search_state.search_pattern, s.old_pattern, TEXT_SIZE);
    search_state.isearch_replay_index = 0;
}

// The first key may take the old pattern as the string.
void take_old_pattern(ISearch &s, int c)
{
    std::string_view pattern(search_state.search_pattern);
    for (int32_t offset = 0; offset < static_cast<int32_t>(pattern.size());) {
        int32_t next = next_char_offset(pattern, offset);
        s.column = echo_text_char(pattern, offset, s.column);
        s.typed += next - offset;
        offset = next;
    }
    s.direction = c == 18 ? -1 : 1;
    if (c == 18) move_point(-1);
    s.status = scan_more(search_state.search_pattern, s.direction);
}

// Runs the search until it ends: TRUE for a normal end, FALSE for an abort.
int search_loop(int direction)
{
    ISearch s{};
    ended_at_limit = false;
    search_state.isearch_replay_index = -1;
    search_state.isearch_key_count = 0;
    search_state.isearch_keys[0] = 0;
    memcpy(s.old_pattern, search_state.search_pattern, TEXT_SIZE);
    s.start_line = current_window->dot_line;
    s.start_offset = current_window->dot_offset;
    s.initial_direction = s.direction = direction;
    for (;;) {  // one pass per start or replay
        s.column = write_prompt();
        s.typed = 0;
        s.status = TRUE;
        s.entry_keys = 1;
        int key = get_search_key();
        int c = key_to_char(key);
        if (c == 19 || c == 18 || c == 24) {
            take_old_pattern(s, c);
            key = get_search_key();
            c = key_to_char(key);
        }
        for (;; c = key_to_char(key = get_search_key())) {
            if (key == meta_key) {
                if (!ended_at_limit) hand_back_key_sequence(c);
                return TRUE;
            }
            if (c == 19 || c == 24 || c == 18) {
                s.direction = c == 18 ? -1 : 1;
                s.status = scan_more(search_state.search_pattern, s.direction);
                s.entry_keys = 1;
                continue;
            }
            if (c == 8 || c == 127) break;  // rubout
            if (c == 7) return FALSE;
            s.entry_keys = (c == 17 || c == 22) ? 2 : 1;
            if (c == 17 || c == 22) {
                c = key_to_char(key = get_search_key());
                if (ended_at_limit) return TRUE;  // no key was read to quote
            } else if (c == 13) {
                c = '\n';
            } else if (c < 32 && c != '\t' && c != '\n') {
                push_back_key(c);
                return TRUE;
            }
            if (!add_char(s, c & 0xFF)) return TRUE;
        }
        if (search_state.isearch_key_count <= 1) return TRUE;
        restart(s);
    }
}

// Ends an incremental search: later searches and hunts use its string.
int finish_isearch(int status, Line *line, int32_t offset)
{
    if (status == FALSE) {
        current_window->dot_line = line;
        current_window->dot_offset = offset;
        current_window->flags |= WINDOW_MOVE;
        update(FALSE);
        message_write("(search failed)");
    } else if (!ended_at_limit) {
        message_erase();
    }
    search_state.match_length = static_cast<int>(strlen(search_state.search_pattern));
    reverse_copy(search_state.reversed_pattern, search_state.search_pattern);
    discard_compiled_pattern();
    return FALSE;
}

}  // namespace

// The loop's direction is kept as 1 or -1: a count of 0 searches forward
// (its sign picks no direction of its own), and -INT_MIN has no value.
int incremental_search(int f, int n)
{
    Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    return finish_isearch(search_loop(n < 0 ? -1 : 1), line, offset);
}

int reverse_incremental_search(int f, int n)
{
    Line *line = current_window->dot_line;
    int32_t offset = current_window->dot_offset;
    move_point(-1);
    return finish_isearch(search_loop(n < 0 ? 1 : -1), line, offset);
}
