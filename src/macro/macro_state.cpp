// The state of the macro language and its reset to start-up values.
#include "buffers/buffer.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_run.hpp"
#include "macro/value.hpp"

int macro_debug = FALSE;
int command_status = TRUE;
int random_seed = 0;
int saved_flags = 0;
char palette_string[PALETTE_SIZE] = "";
int flicker_flag = FALSE;

void reset_macro_state()
{
    clear_user_variables();
    macro_debug = FALSE;
    command_status = TRUE;
    random_seed = 0;
    saved_flags = 0;
    palette_string[0] = '\0';
    flicker_flag = FALSE;
    command_cursor = nullptr;
    skip_level = 0;
    storing_macro = FALSE;
    macro_store_buffer = nullptr;
}

namespace {

// Storing into a deleted buffer ends; a buffer made later at the same
// address must not receive the lines.
const bool freed_buffers_end_storing = [] {
    buffer_freed = [](const Buffer *b) {
        if (b != macro_store_buffer) return;
        macro_store_buffer = nullptr;
        storing_macro = FALSE;
    };
    return true;
}();

}  // namespace
