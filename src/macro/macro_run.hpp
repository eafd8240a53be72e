// Running command files and macro buffers.
#pragma once
#include "core/globals.hpp"

constexpr int MACRO_COUNT = 40;     // numbered macros "*Macro 01*" to "*Macro 40*"
constexpr int MAX_RUN_DEPTH = 100;  // runs of buffers nested one inside the other

struct FileIdentity;

// Runs the file's lines through a buffer of its own, which is gone afterwards
// unless a successful run left it in a window. With `checked` (a file found
// by a trusted search), the file read must be that very file.
int run_file(const char *file_name, const FileIdentity *checked = nullptr);
int run_buffer(Buffer *buffer);

// Whether `buffer` is still one of buffer_list (a macro may delete buffers).
bool buffer_in_list(const Buffer *buffer);
