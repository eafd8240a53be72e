#pragma once
// Running command files and macro buffers.
#include "core/globals.hpp"
int run_file(const char *file_name);
int run_buffer(Buffer *buffer);
