// Finding, creating, switching, emptying and freeing buffers.
#pragma once

#include "core/globals.hpp"

Buffer *find_buffer(const char *name, int create, int flags);
int switch_buffer(Buffer *buffer);
int clear_buffer(Buffer *buffer);
int free_buffer(Buffer *buffer);
int any_changed_buffer();
int popup_window(Buffer *buffer);
int make_buffer_list(int all);
