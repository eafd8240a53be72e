// The writing half of the file line I/O, as the shared close sees it.
#pragma once

bool write_stream_open();  // a file is open for writing
int close_write_stream();  // finishes the write: FILE_OK, or FILE_ERROR after a message
void abandon_write();      // the write stops unfinished: the close leaves the file as it was

// How the file being written reaches the disk (for tests).
enum class WriteMethod {
    none,         // no file is open for writing
    replacement,  // a temporary file beside it is renamed over it at the close
    in_place,     // the file itself is emptied and filled
};
WriteMethod write_method();
