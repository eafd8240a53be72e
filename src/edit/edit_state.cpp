// The edit state record and its reset.
#include "edit/edit_state.hpp"

EditState edit_state;

void reset_edit_state() { edit_state = EditState{}; }
