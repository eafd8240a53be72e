// Helpers shared by the tab, indentation and line-loop commands.
#pragma once

// Inserts one indentation step at point: a tab, or with soft tabs the spaces
// up to the next multiple of soft_tab_size.
int insert_indent_step();

// Treats point's line with `treat`, then moves a line down (n > 0) or up
// (n < 0), |n| times in all; finishes with the change notice and a fresh goal
// column for the next line motion. FALSE only when `treat` failed.
int for_each_line(int n, int (*treat)());
