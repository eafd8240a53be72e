// The mode line under each window.
#pragma once
#include "core/globals.hpp"
// Writes the window's mode line into the virtual screen.
void draw_mode_line(Window *window);
