// Finding, creating, switching, emptying and freeing buffers.
#pragma once

#include "core/globals.hpp"

Buffer *find_buffer(const char *name, int create, int flags);
int switch_buffer(Buffer *buffer);   // shows the buffer in current_window, reading an unread file
int clear_buffer(Buffer *buffer);    // empties it; asks "Discard changes" when it has changed
int free_buffer(Buffer *buffer);     // clears and deletes a buffer no window shows
bool changed_buffers_exist();       // a visible buffer has BUFFER_CHANGED
// Whether `line` is one of b's lines, its header included; compares addresses
// only, so a line that is gone is safely reported as not there.
bool buffer_holds_line(const Buffer *b, const Line *line);
Window *popup_window();              // a window other than the current one, splitting if needed
int make_buffer_list(int all);       // rebuilds the text of list_buffer

// Makes `w` show `b`: the buffer's window count grows, and the window takes
// the buffer's saved point and mark, or those of another window showing it.
void attach_window(Window *w, Buffer *b);

// Makes `b` the current window's buffer, with the window on b's point, without
// reading its file or running the buffer-change hook.
void enter_buffer(Buffer *b);

// Hooks that the layers above register at start-up. read_buffer_file reads
// the named file into the current buffer when an unread buffer is first
// shown (the file commands'; lock is TRUE to lock the file). buffer_freed
// tells the macro language that a buffer is about to go, so that it stops
// storing lines into it.
extern int (*read_buffer_file)(const char *name, int lock);
extern void (*buffer_freed)(const Buffer *b);
