// replace-string and query-replace-string: the replace loop, its query
// answers and the one-step undo.
#include <cstring>
#include <string>

#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "search/replace_batch.hpp"
#include "search/search_internal.hpp"
#include "search/search_state.hpp"

namespace {

constexpr char query_help[] = "(Y)es, (N)o, (!)Do rest, (U)ndo last, (^G)Abort, (.)Abort back, (?)Help: ";

// The state of one replace command.
struct ReplaceRun {
    bool query;                // still asking about each match
    int substitutions = 0;     // replacements made (less those undone)
    int matches = 0;           // matches found
    Line *before_start;        // the line before the starting line (never changed by the loop)
    int32_t start_offset;      // offset of the starting position
    bool have_last = false;    // a replacement can be undone
    Line *last_line = nullptr; // point just after the last replacement
    int32_t last_offset = 0;
    int last_inserted = 0;     // bytes that replacement inserted
    bool on_last_line = false; // the current match begins on the buffer's last line
    char question[2 * TEXT_SIZE];
};

// What an answer to the question asks for.
enum class Answer { replace, skip, stop };

int inserted_length()
{
    if (!(buffer_is_magic() && search_state.replacement_is_magic))
        return static_cast<int>(strlen(search_state.replace_pattern));
    int total = 0;
    for (const ReplacementElement *e = search_state.compiled_replacement; e->type != MC_END; ++e) {
        const char *text = e->type == MC_MATCHED ? search_state.match_text : e->text;
        if (text != nullptr) total += static_cast<int>(strlen(text));
    }
    return total;
}

void build_question(ReplaceRun &run)
{
    char pattern[TEXT_SIZE], replacement[TEXT_SIZE];
    expand_for_display(search_state.search_pattern, pattern, 42);
    expand_for_display(search_state.replace_pattern, replacement, 42);
    strcpy(run.question, "Replace '");
    strcat(run.question, pattern);
    strcat(run.question, "' with '");
    strcat(run.question, replacement);
    strcat(run.question, "'? ");
}

// Point is on the last line of the buffer.
bool at_last_line() { return current_window->dot_line->next == current_buffer->header; }

// Undoes the last replacement; the restored text becomes the current match.
int undo_last(ReplaceRun &run)
{
    current_window->dot_line = run.last_line;
    current_window->dot_offset = run.last_offset;
    current_window->flags |= WINDOW_MOVE;
    run.have_last = false;
    move_point(-run.last_inserted);
    int status = delete_and_insert(run.last_inserted, search_state.match_text, FALSE);
    if (status != TRUE) return status;
    --run.substitutions;
    int restored = search_state.match_text == nullptr ? 0 : static_cast<int>(strlen(search_state.match_text));
    move_point(-restored);
    search_state.match_line = current_window->dot_line;
    search_state.match_offset = current_window->dot_offset;
    search_state.match_length = restored;
    run.on_last_line = at_last_line();
    return TRUE;
}

// Asks about the match at point; *result holds the command's result on stop.
Answer ask(ReplaceRun &run, int *result)
{
    message_write(run.question);
    for (;;) {
        update(TRUE);
        int c = get_raw_key() & 0xFF;
        message_write("");
        switch (c) {
        case 'y': case 'Y': case ' ':
            return Answer::replace;
        case 'n': case 'N':
            move_point(1);
            return Answer::skip;
        case '!':
            run.query = false;
            return Answer::replace;
        case 'u': case 'U':
            if (!run.have_last) {
                ring_bell();
            } else if ((*result = undo_last(run)) != TRUE) {
                return Answer::stop;
            }
            message_write(run.question);
            continue;
        case 7:
            message_write("Aborted!");
            *result = FALSE;
            return Answer::stop;
        case '.':
            current_window->dot_line = run.before_start->next;
            current_window->dot_offset = run.start_offset;
            current_window->flags |= WINDOW_MOVE;
            message_write("Aborted!");
            *result = FALSE;
            return Answer::stop;
        case '?':
            message_write(query_help);
            continue;
        default:
            ring_bell();
            message_write(query_help);
            continue;
        }
    }
}

// What delete_and_insert puts in place of the match just saved.
std::string replacement_text()
{
    if (!(search_state.replacement_is_magic && buffer_is_magic())) return search_state.replace_pattern;
    std::string text;
    for (const ReplacementElement *e = search_state.compiled_replacement; e->type != MC_END; ++e) {
        const char *piece = e->type == MC_MATCHED ? search_state.match_text : e->text;
        if (piece != nullptr) text += piece;
    }
    return text;
}

// Replaces the match at point; an empty match then steps one character on so
// that the loop cannot find the same empty match again and again.
int replace_here(ReplaceRun &run, bool *stuck)
{
    bool empty = search_state.match_length == 0;
    save_match_at(current_window->dot_line, current_window->dot_offset);
    int status;
    if (!run.query) {
        const std::string text = replacement_text();
        if (batch_takes(search_state.match_length, text)) {
            status = batch_add(search_state.match_length, text);
            if (status != TRUE) return status;
            ++run.substitutions;
            *stuck = empty && move_point(1) != TRUE;
            return TRUE;
        }
        if (batch_flush() != TRUE) return FALSE;
    }
    status = delete_and_insert(search_state.match_length, search_state.replace_pattern, TRUE);
    if (status != TRUE) return status;
    if (run.query) {
        run.have_last = true;
        run.last_line = current_window->dot_line;
        run.last_offset = current_window->dot_offset;
        run.last_inserted = inserted_length();
    }
    ++run.substitutions;
    *stuck = empty && move_point(1) != TRUE;
    return TRUE;
}

// Reads the pattern and the replacement; TRUE to go on.
int read_both(int query)
{
    int status = read_pattern(query ? "Query replace" : "Replace", search_state.search_pattern, TRUE);
    if (status != TRUE) return status;
    if (read_pattern("with", search_state.replace_pattern, FALSE) == ABORT) return ABORT;
    if (prepare_pattern() != TRUE) return FALSE;
    if (buffer_is_magic()) ensure_replacement_compiled();
    return TRUE;
}

// Finds and replaces (asking first in a query) until the count, the end of
// the buffer or an answer stops it.
int replace_loop(ReplaceRun &run, int f, int n, bool line_end_flag)
{
    bool stuck = false;
    while ((!f || run.matches < n) && !(line_end_flag && run.on_last_line) && !stuck) {
        int found = scan_once(FORWARD, AT_START);
        if (found == ABORT) return ABORT;
        if (found != TRUE) break;
        ++run.matches;
        run.on_last_line = at_last_line();
        if (run.query) {
            int result = FALSE;
            Answer answer = ask(run, &result);
            if (answer == Answer::stop) return result;
            if (answer == Answer::skip) continue;
        }
        int status = replace_here(run, &stuck);
        if (status != TRUE) return status;
        if (interrupted()) return ABORT;
    }
    return TRUE;
}

}  // namespace

int delete_and_insert(int length, const char *text, int magic_allowed)
{
    bool plain = !(magic_allowed && search_state.replacement_is_magic && buffer_is_magic());
    const Window *w = current_window;
    if (plain && text != nullptr && w->dot_line != current_buffer->header &&
        length <= w->dot_line->used - w->dot_offset) {
        // The match and its replacement lie on one line: one move of the
        // rest of the line. One pass finds both a line end and the length.
        const char *end = strchrnul(text, '\n');
        if (*end == '\0') return replace_chars(length, text, static_cast<int32_t>(end - text));
    }
    int status = delete_chars(length, FALSE);
    if (status != TRUE) {
        message_write("%%ERROR while deleting");
        return status;
    }
    if (!(magic_allowed && search_state.replacement_is_magic && buffer_is_magic())) return insert_text(text);
    status = TRUE;
    for (const ReplacementElement *e = search_state.compiled_replacement; e->type != MC_END && status == TRUE; ++e)
        status = insert_text(e->type == MC_MATCHED ? search_state.match_text : e->text);
    return status;
}

int replace_matches(int query, int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (f && n < 0) return FALSE;
    int status = read_both(query);
    if (status != TRUE) return status;
    UndoStepScope step;  // every replacement of the run is taken back at once
    size_t pattern_length = strlen(search_state.search_pattern);
    bool line_end_flag = pattern_length > 0 && search_state.search_pattern[pattern_length - 1] == '\n';
    ReplaceRun run{};
    run.query = query != 0;
    if (run.query) build_question(run);
    run.before_start = current_window->dot_line->prev;
    run.start_offset = current_window->dot_offset;
    status = replace_loop(run, f, n, line_end_flag);
    // Replacements gathered on the last line go in whatever the loop's end.
    if (batch_flush() != TRUE) return FALSE;
    if (status != TRUE) return status;
    message_write("%d substitutions", run.substitutions);
    return TRUE;
}

int replace_string(int f, int n) { return replace_matches(FALSE, f, n); }

int query_replace_string(int f, int n) { return replace_matches(TRUE, f, n); }

