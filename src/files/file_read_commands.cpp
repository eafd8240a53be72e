// Reading files into buffers: read-file, insert-file and their helpers.
#include <cstring>
#include <string>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"
#include "files/crypt.hpp"
#include "files/file_commands.hpp"
#include "files/file_io.hpp"
#include "files/file_stamp.hpp"
#include "files/files_state.hpp"
#include "files/lock.hpp"
#include "files/rescue_file.hpp"
#include "files/side_files.hpp"

namespace {

Interruption read_stop = Interruption::none;  // why the last read ended with FILE_ABORTED

void link_after(Line *line, Line *after)
{
    forget_line_positions();
    line->prev = after;
    line->next = after->next;
    after->next->prev = line;
    after->next = line;
}

// A new line holding the line just read; null when there is no memory.
Line *line_from_buffer()
{
    Line *line = allocate_file_line(files_state.line_length);
    if (line != nullptr) memcpy(line->text, files_state.line_text, static_cast<size_t>(files_state.line_length));
    return line;
}

// Lines made straight from the read-ahead block between two looks for an
// interruption, without a copy to line_buffer or a call per line; 16 lines
// take well under a millisecond.
constexpr unsigned LINES_PER_INTERRUPTION_LOOK = 16;

// Appends the file's lines to the end of `b`, as many as it has; returns the
// outcome (FILE_NO_MEMORY only when there is no memory for a line) and the count.
// Each line is linked after the one before it, and the ring closed at the end.
int append_lines(Buffer *b, long *count)
{
    forget_line_positions();
    Line *last = b->header->prev;
    int status = FILE_OK;
    for (;;) {
        if ((read_stop = pending_interruption()) != Interruption::none) {
            status = FILE_ABORTED;
            break;
        }
        bool no_memory = false;
        long made = file_read_block_lines(&last, LINES_PER_INTERRUPTION_LOOK, &no_memory);
        *count += made;
        if (no_memory) {
            status = FILE_NO_MEMORY;
            break;
        }
        if (made > 0) continue;
        // A line across two blocks, the last line or an enciphered file:
        // one line the slow way.
        if ((status = file_read_line_in_place()) != FILE_OK) break;
        Line *line = line_from_buffer();
        if (line == nullptr) {
            status = FILE_NO_MEMORY;
            break;
        }
        line->prev = last;
        last->next = line;
        last = line;
        ++*count;
    }
    last->next = b->header;
    b->header->prev = last;
    return status;
}

// "(", the trouble the read met, then `what` with its count, then ")".
void report_lines(Buffer *b, int status, const char *what, long count, bool plural)
{
    if (status == FILE_ABORTED) {
        // What was read is kept, but it is not the whole file.
        b->flags |= BUFFER_TRUNCATED;
        act_on_interruption(read_stop);
        return;
    }
    std::string text = "(";
    if (status == FILE_ERROR) text += "I/O ERROR, ";
    if (status == FILE_NO_MEMORY) text += "OUT OF MEMORY, ";
    if (status == FILE_ERROR || status == FILE_NO_MEMORY) b->flags |= BUFFER_TRUNCATED;
    text += what;
    text += " %D line";
    if (plural) text += "s";
    text += ")";
    message_write(text.c_str(), count);
}

// Opens and reads the file into the emptied buffer; returns the outcome.
int read_lines(Buffer *b, const char *file_name)
{
    int opened = file_open_read(file_name);
    if (opened == FILE_ERROR) {  // refused, or not a file that can be read: it has said why
        files_state.read_warning = TRUE;
        return FILE_ERROR;
    }
    if (opened != FILE_OK) {
        message_write("(New file)");
        return FILE_NOT_FOUND;
    }
    message_write("(Reading file)");
    long count = 0;
    bool was_empty = b->header->next == b->header;
    int status = append_lines(b, &count);
    if (was_empty) note_line_count(b, count);  // these are all its lines
    file_close();
    report_lines(b, status, "Read", count, count != 1);
    return status;
}

// Sets the cipher for `b`'s file, whichever buffer is current.
int prepare_crypt_for(Buffer *b)
{
    Buffer *saved = current_buffer;
    current_buffer = b;
    int s = prepare_crypt();
    current_buffer = saved;
    return s;
}

// Says so when an editor died while writing the file in place, leaving its
// copy of the original, or else when a rescue file newer than the file waits
// beside it.
void tell_of_side_files(const char *file_name)
{
    std::string backup = dead_backup_of(file_name);
    if (!backup.empty()) {
        message_write("(A save was cut short: the file before it is in %s)", backup.c_str());
        files_state.read_warning = TRUE;
        return;
    }
    std::string rescued = newer_rescue_file(file_name);
    if (rescued.empty()) return;
    message_write("(A rescued version was saved as %s)", rescued.c_str());
    files_state.read_warning = TRUE;
}

}  // namespace

int read_into_buffer(const char *file_name, int lock)
{
    files_state.read_warning = FALSE;
    std::string name(file_name, strnlen(file_name, FILE_NAME_SIZE - 1));
    Buffer *b = current_buffer;
    int status = FILE_NOT_FOUND;
    // An empty name (a command line without its argument) names no file, so
    // there is nothing to lock and no ".lock~" to leave behind.
    if (lock && !name.empty() && lock_file(name.c_str()) == ABORT) {
        b->file_name[0] = '\0';
    } else {
        int s = prepare_crypt();
        if (s != TRUE) return s;
        s = clear_buffer(b);
        if (s != TRUE) return s;
        b->flags &= ~(BUFFER_INVISIBLE | BUFFER_CHANGED);
        velmo::strncpy(b->file_name, name.c_str(), FILE_NAME_SIZE - 1);
        run_hook(HOOK_READ);
        // The hook may read or write a file of its own, which sets the
        // cipher for that file: set it for this buffer again.
        s = prepare_crypt_for(b);
        if (s != TRUE) {
            reset_buffer_windows(b);
            return s;
        }
        term.keyboard_close();
        status = read_lines(b, name.c_str());
        stamp_buffer_file(b);
        tell_of_side_files(name.c_str());
    }
    term.keyboard_open();
    reset_buffer_windows(b);
    if (status == FILE_ABORTED) return ABORT;
    return status == FILE_ERROR || status == FILE_NOT_FOUND ? FALSE : TRUE;
}

namespace {

// Reads the open file's lines in after point's line, moving point along.
int insert_lines(long *count)
{
    int status;
    while ((status = file_read_line_in_place()) == FILE_OK) {
        if ((read_stop = pending_interruption()) != Interruption::none) return FILE_ABORTED;
        Line *line = line_from_buffer();
        if (line == nullptr) return FILE_NO_MEMORY;
        link_after(line, current_window->dot_line);
        current_window->dot_line = line;
        ++*count;
    }
    return status;
}

// The text of the lines from `first` up to `end`, each with its line end.
void record_inserted_lines(const UndoSpot &spot, const Line *first, const Line *end)
{
    if (spot.history == nullptr) return;
    std::string text;
    for (const Line *l = first; l != end; l = l->next) {
        text.append(l->text, static_cast<size_t>(l->used));
        text += '\n';
    }
    undo_record(spot, 0, {}, text);
}

}  // namespace

int insert_file_text(const char *file_name)
{
    Buffer *b = current_buffer;
    Window *w = current_window;
    // The lines go in before point's line: recorded as text put at its start.
    UndoSpot spot = undo_spot(w->dot_line);
    b->flags = (b->flags | BUFFER_CHANGED) & ~BUFFER_INVISIBLE;
    mark_buffer_windows(b, WINDOW_MODE);  // the mode lines show the change even when the insert fails
    int opened = file_open_read(file_name);
    if (opened == FILE_ERROR) return FALSE;  // it said why
    if (opened != FILE_OK) {
        message_write("(No such file)");
        return FALSE;
    }
    message_write("(Inserting file)");
    int s = prepare_crypt();
    if (s != TRUE) {
        file_close();
        return s;
    }
    w->dot_line = w->dot_line->prev;
    w->dot_offset = 0;
    w->mark_line = w->dot_line;
    w->mark_offset = 0;
    long count = 0;
    int status = insert_lines(&count);
    file_close();
    record_inserted_lines(spot, w->mark_line->next, w->dot_line->next);
    w->mark_line = w->mark_line->next;
    report_lines(b, status, "Inserted", count, count > 1);
    w->dot_line = w->dot_line->next;
    w->dot_offset = 0;
    mark_buffer_windows(b, WINDOW_HARD | WINDOW_MODE);
    b->dot_line = w->dot_line;
    b->dot_offset = 0;
    b->mark_line = w->mark_line;
    b->mark_offset = 0;
    if (status == FILE_ABORTED) return ABORT;
    return status == FILE_ERROR ? FALSE : TRUE;
}

int read_file(int f, int n)
{
    if (restricted) return refuse_restricted();
    char name[FILE_NAME_SIZE];
    int s = reply("Read file: ", name, FILE_NAME_SIZE);
    if (s != TRUE) return s;
    return read_into_buffer(name, TRUE);
}

int insert_file(int f, int n)
{
    if (restricted) return refuse_restricted();
    if (in_view_mode()) return refuse_in_view_mode();
    char name[FILE_NAME_SIZE];
    int s = reply("Insert file: ", name, FILE_NAME_SIZE);
    if (s != TRUE) return s;
    s = insert_file_text(name);
    if (s != TRUE) return s;
    return redraw_display(TRUE, -1);
}

namespace {

// An unread buffer shown for the first time reads its file through here.
const bool buffers_read_their_files = [] {
    read_buffer_file = read_into_buffer;
    return true;
}();

}  // namespace
