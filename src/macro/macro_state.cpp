// The state of the macro language and its reset to start-up values.
#include "buffers/buffer.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_run.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"

namespace {

// Storing into a deleted buffer ends; a buffer made later at the same
// address must not receive the lines.
const bool freed_buffers_end_storing = [] {
    buffer_freed = [](const Buffer *b) {
        if (b != macro_state.macro_store_buffer) return;
        macro_state.macro_store_buffer = nullptr;
        macro_state.storing_macro = FALSE;
    };
    return true;
}();

}  // namespace

MacroState macro_state;

void reset_macro_state()
{
    clear_user_variables();
    macro_state = MacroState{};
}
