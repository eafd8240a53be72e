// The command state record and its reset.
#include "command/command_state.hpp"

#include <memory>

#include "command/keys.hpp"

CommandState command_state;

void reset_command_state()
{
    // Built in place rather than assigned: the macro cursors point into the
    // record's own store, and a copy would leave them pointing into another.
    std::destroy_at(&command_state);
    std::construct_at(&command_state);
    reset_bindings();
    reset_key_source();
}
