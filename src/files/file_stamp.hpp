// Noticing that a buffer's file was changed on disk by something else.
#pragma once

#include "core/globals.hpp"

// Takes the stamp of b's file as it is now (after a read or a write); a file
// that does not exist leaves no stamp.
void stamp_buffer_file(Buffer *b);
// True when b's file is not what b last read or wrote: it was written,
// replaced or cut since. A file without a stamp, or gone, is not changed.
bool file_changed_on_disk(const Buffer *b);
