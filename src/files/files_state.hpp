// The state of the file layer: the line last read and the cipher switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include "core/globals.hpp"

// Each field starts at its start-up value.
struct FilesState {
    char *line_buffer = nullptr;  // the line last read, NUL-terminated; null when none
    size_t line_capacity = 0;     // bytes allocated for line_buffer
    int32_t line_length = 0;      // bytes of the line last read, without the NUL
    const char *line_text = nullptr;  // where those bytes are: line_buffer or the read-ahead block
    int crypt_active = 0;         // set while a CRYPT buffer's file is read or written
    int read_warning = FALSE;     // the last read_into_buffer left a warning that must not go unseen
};
extern FilesState files_state;

// Frees the line buffer, releases every lock, forgets the files permitted in
// restricted mode and puts the record above back to its start-up values.
void reset_files_state();
