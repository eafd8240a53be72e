// Writing buffers to files: write-file, save-file, change-file-name and
// write_buffer.
#include <sys/stat.h>

#include <cstring>

#include "buffers/buffer.hpp"
#include "core/undo.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"
#include "files/crypt.hpp"
#include "files/file_commands.hpp"
#include "files/file_io.hpp"
#include "files/file_stamp.hpp"
#include "files/file_write.hpp"

namespace {

// Writes every line of `b` to the open file; returns the count written, or
// -1 after the first failed line or when *stop says why the write stopped.
int write_lines(const Buffer *b, Interruption *stop)
{
    int count = 0;
    for (const Line *l = b->header->next; l != b->header;) {
        if ((*stop = pending_interruption()) != Interruption::none) {
            abandon_write();
            return -1;
        }
        long written = file_write_lines(&l, b->header, 16);  // a few lines between looks
        if (written < 0) return -1;
        count += static_cast<int>(written);
    }
    return count;
}

}  // namespace

namespace {

// Writes the current buffer through the file opened by `open`.
int write_buffer_with(int (*open)(const char *), const char *file_name)
{
    int s = prepare_crypt();
    if (s != TRUE) return s;
    term.keyboard_close();
    if (open(file_name) != FILE_OK) {
        term.keyboard_open();
        return FALSE;
    }
    message_write("(Writing...)");
    Interruption stop = Interruption::none;
    int count = write_lines(current_buffer, &stop);
    bool ok = false;
    if (count < 0) {
        file_close();
    } else if (file_close() == FILE_OK) {
        ok = true;
        if (count == 1)
            message_write("(Wrote 1 line)");
        else
            message_write("(Wrote %d lines)", count);
    }
    term.keyboard_open();
    if (stop != Interruption::none) {
        act_on_interruption(stop);  // after the close, so the emergency save has the files to itself
        return ABORT;
    }
    return ok ? TRUE : FALSE;
}

}  // namespace

int write_buffer(const char *file_name) { return write_buffer_with(file_open_write, file_name); }

int write_new_private_file(const char *file_name) { return write_buffer_with(file_open_new_private, file_name); }

namespace {

// True when `name` is an existing file other than the current buffer's own
// (the same file under another name counts as its own).
bool another_existing_file(const char *name)
{
    struct stat target, own;
    if (stat(name, &target) != 0) return false;
    const char *own_name = current_buffer->file_name;
    if (own_name[0] == '\0') return true;
    if (strcmp(own_name, name) == 0) return false;
    return stat(own_name, &own) != 0 || own.st_dev != target.st_dev || own.st_ino != target.st_ino;
}

// Asks before write-file typed at the keyboard writes over another file;
// from a command line or macro it writes unasked, so scripts keep working.
int confirm_overwrite(const char *name)
{
    if (command_line_mode || !another_existing_file(name)) return TRUE;
    int answer = ask_yes_no("File exists, overwrite");
    if (answer == TRUE) return TRUE;
    if (answer == ABORT) term.beep();
    message_write("(Aborted)");
    return answer;
}

}  // namespace

int write_file(int f, int n)
{
    if (restricted) return refuse_restricted();
    char name[FILE_NAME_SIZE];
    int s = reply("Write file: ", name, FILE_NAME_SIZE);
    if (s != TRUE) return s;
    s = confirm_overwrite(name);
    if (s != TRUE) return s;
    s = write_buffer(name);
    if (s == TRUE) {
        velmo::strncpy(current_buffer->file_name, name, FILE_NAME_SIZE - 1);
        stamp_buffer_file(current_buffer);
        current_buffer->flags &= ~BUFFER_CHANGED;
        undo_mark_saved(current_buffer);
        mark_buffer_windows(current_buffer, WINDOW_MODE);
    }
    return s;
}

int save_file(int f, int n)
{
    Buffer *b = current_buffer;
    if (b->modes & MODE_VIEW) return refuse_in_view_mode();
    if (!(b->flags & BUFFER_CHANGED)) return TRUE;
    if (b->file_name[0] == '\0') {
        message_write("No file name");
        return FALSE;
    }
    if ((b->flags & BUFFER_TRUNCATED) && ask_yes_no("Truncated file ... write it out") != TRUE) {
        message_write("(Aborted)");
        return FALSE;
    }
    // Someone else's changes to the file are not overwritten unasked. With
    // nobody at the terminal the buffer is saved all the same.
    if (!emergency_mode && file_changed_on_disk(b) && ask_yes_no("File changed on disk ... write it out") != TRUE) {
        message_write("(Aborted)");
        return FALSE;
    }
    int s = write_buffer(b->file_name);
    // A failed save may have touched the file too (one written in place gets
    // its old contents back): that is no change by anybody else.
    stamp_buffer_file(b);
    if (s == TRUE) {
        b->flags &= ~BUFFER_CHANGED;
        undo_mark_saved(b);
        mark_buffer_windows(b, WINDOW_MODE);
    }
    return s;
}

int change_file_name(int f, int n)
{
    if (restricted) return refuse_restricted();
    char name[FILE_NAME_SIZE];
    int s = reply("Name: ", name, FILE_NAME_SIZE);
    if (s == ABORT) return ABORT;
    Buffer *b = current_buffer;
    if (s == FALSE)
        b->file_name[0] = '\0';
    else
        velmo::strncpy(b->file_name, name, FILE_NAME_SIZE - 1);
    mark_buffer_windows(b, WINDOW_MODE);
    b->modes &= ~MODE_VIEW;
    return TRUE;
}
