// The reset of the whole editor: each subsystem puts back its own record.
#include "editor_state.hpp"

#include "buffers/buffers_state.hpp"
#include "command/command_state.hpp"
#include "core/core_state.hpp"
#include "display/display_state.hpp"
#include "edit/edit_state.hpp"
#include "files/files_state.hpp"
#include "macro/macro_state.hpp"
#include "search/search_state.hpp"

void reset_editor_state()
{
    reset_buffers_state();  // first: the windows and buffers hang off the core lists
    reset_core_state();
    reset_display_state();
    reset_command_state();
    reset_search_state();
    reset_files_state();
    reset_macro_state();
    reset_edit_state();
}
