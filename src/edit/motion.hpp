// Position helpers shared by the editing commands.
#pragma once

#include "core/globals.hpp"

extern int page_overlap;  // $overlap
extern int justify_mode;  // set while justify-paragraph runs

int current_column(int leading_only);
int set_column(int column);
int current_line_number();
int32_t goal_offset(const Line *line);
