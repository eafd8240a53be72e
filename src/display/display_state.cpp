// The display state record and its reset.
#include "display/display_state.hpp"

DisplayState display_state;
