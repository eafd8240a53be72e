// The automatic save of an ASAVE buffer: every $asave typed characters the
// screen is brought up to date and the current buffer is saved.
#include <climits>

#include "command/commands.hpp"
#include "core/globals.hpp"
#include "display/screen.hpp"
#include "edit/typing.hpp"

namespace {

// Counts one typed character; saves when the count reaches zero.
void count_for_autosave()
{
    if (autosave_count != INT_MIN) --autosave_count;  // $acount may hold any number
    if (autosave_count != 0) return;
    update(TRUE);
    save_file(FALSE, 0);
    autosave_count = autosave_interval;
}

const bool autosave_registered = [] {
    autosave_action = count_for_autosave;
    return true;
}();

}  // namespace
