// Restricted mode (-r) reaches no file but those named on the command line.
// Commands that name files refuse themselves; this is the last check, made
// where every file is opened for reading or writing, so that no other route
// (a file name set some other way, a buffer left behind) gets further.
// Besides the named files, only the start-up and help files that the editor
// finds itself may be read, and they are never written.
//
// Names are compared as the files they lead to: "./x", "x" and a link to x
// are one file.
#pragma once

enum class FileUse {
    read,   // may be read only
    write,  // may be read and written
};

// Records a file that restricted mode lets through, whether or not that
// mode is on yet (the option may follow the file's name).
void permit_file(const char *file_name, FileUse use);
void forget_permitted_files();  // for tests: nothing is permitted

// For the writing open, before the file is touched: true (after the
// message) when restricted mode refuses the file.
bool write_refused(const char *file_name);

// For the reading open, on the descriptor just opened for `file_name`: true
// (after the message) when restricted mode refuses the file, or when it is
// not the command file that was checked (see trusted_file.hpp).
bool read_refused(int fd, const char *file_name);
