// The table of editor variables ("$fillcol" and the rest), in fixed order.
#pragma once

// Row of the variable named `name` (without '$'), or -1.
int find_editor_variable(const char *name);
const char *read_editor_variable(int row);
int assign_editor_variable(int row, const char *value);
// True when restricted mode refuses assignments to the variable ($cfname).
bool editor_variable_restricted(int row);
