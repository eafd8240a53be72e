// The reset of the whole editor, above every subsystem.
#pragma once

// Frees every buffer and window with its text, and puts the state of every
// subsystem (records and signal flags) back to its start-up values. The
// terminal table is left as it is, and no window is created: start-up (or a
// test) does that next. Tests call it so that each starts fresh.
void reset_editor_state();
