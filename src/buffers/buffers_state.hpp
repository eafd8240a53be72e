// The state of the window commands.
#pragma once

#include "core/globals.hpp"

// Each field starts at its start-up value.
struct BuffersState {
    Window *saved_window = nullptr;  // set by save-window, read by restore-window
};
extern BuffersState buffers_state;

// Frees every window and every buffer with its text, and puts the record
// above back to its start-up value. The core lists are left dangling for
// reset_core_state.
void reset_buffers_state();
