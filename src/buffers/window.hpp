// Window layout helpers.
#pragma once

#include "core/globals.hpp"

extern Window *saved_window;  // set by save-window, read by restore-window
int window_row_of_point();
