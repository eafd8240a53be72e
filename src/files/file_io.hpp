// Line-by-line reading and writing of text files: the only code that moves
// file text. One file is open at a time; a read delivers one line, without
// its line break, in line_buffer; a write adds the line break.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/globals.hpp"

// Results of the file line operations.
enum : int {
    FILE_OK = 0,         // done
    FILE_NOT_FOUND = 1,  // the file could not be opened for reading
    FILE_EOF = 2,        // no more lines
    FILE_ERROR = 3,      // an I/O error; a message was written
    FILE_NO_MEMORY = 4,  // no memory for the line
    FILE_ABORTED = 5,    // a hang-up or the abort key stopped the reading
};

constexpr size_t LINE_BUFFER_BASE = 128;  // size line_buffer starts at, and returns to after a long line

// FILE_OK; FILE_NOT_FOUND without a message; FILE_ERROR after a message when
// the file opened is refused (restricted_files.hpp), or after "(<name> is a
// FIFO, not read)" (or a socket, a character or block device): such a file
// is never read, as it could block the editor or never end.
int file_open_read(const char *file_name);
// FILE_OK, or FILE_ERROR after "Cannot open file for writing" or the refusal.
int file_open_write(const char *file_name);
// Opens a new private file (mode 0600) for writing: the text goes to a
// temporary file beside it, renamed to `file_name` at the close only while no
// file has that name, so the name never holds a part of the text. FILE_OK, or
// FILE_ERROR after "Cannot open file for writing".
int file_open_new_private(const char *file_name);
int file_read_line();                        // FILE_OK with the line in line_buffer, or FILE_EOF/ERROR/NO_MEMORY
// As file_read_line, but the line_length bytes of the line are at line_text,
// which may point straight into the read-ahead block (line_buffer is then not
// filled); they stay valid until the next read.
int file_read_line_in_place();
// Makes lines of up to `most` whole lines that lie in the read-ahead block,
// each linked after *last, which moves to it; returns how many. Stops early
// when the next line is not whole in the block (read it with
// file_read_line_in_place) or, setting *no_memory, when no line can be
// allocated (allocate_file_line has said so). The ring is left open after
// *last for the caller to close.
long file_read_block_lines(Line **last, long most, bool *no_memory);
int file_write_line(const char *bytes, int32_t count);  // FILE_OK, or FILE_ERROR after "Write I/O error"
// Writes up to `most` lines from *from on, stopping before `end`, as
// file_write_line would one by one; *from moves past them. Returns how many,
// or -1 after "Write I/O error".
long file_write_lines(const Line **from, const Line *end, long most);
int file_close();                            // FILE_OK, or FILE_ERROR after "Error closing file"
int file_exists(const char *file_name);      // TRUE when the file can be opened for reading
