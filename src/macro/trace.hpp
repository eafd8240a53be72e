// The $debug trace: a text shown on the message line until a key is typed.
#pragma once

// Shows `text` (its '%' bytes kept as they are) even with $discmd off,
// brings the screen up to date and returns the key the user types.
int show_trace(const char *text);
