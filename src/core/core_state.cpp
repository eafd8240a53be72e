// The core state record and its reset.
#include "core/core_state.hpp"

#include "core/globals.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"

CoreState core_state;

void reset_core_state()
{
    reset_globals();
    reset_undo_state();
    kill_buffer_clear();
    forget_line_positions();
    core_state = CoreState{};
}
