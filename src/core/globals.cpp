// The definitions and start-up values of the global editor state.
#include "core/globals.hpp"

#include "core/undo.hpp"

const char *const mode_names[MODE_COUNT] = {"WRAP", "CMODE", "SPELL", "EXACT", "VIEW",
                                            "OVER", "MAGIC", "CRYPT", "ASAVE"};
const char *const mode_line_names[MODE_COUNT] = {"Wrap", "Cmode", "Spell", "Exact", "View",
                                                 "Over", "Magic", "Crypt", "Asave"};

Window *current_window = nullptr;
Buffer *current_buffer = nullptr;
Window *window_list = nullptr;
Buffer *buffer_list = nullptr;
Buffer *list_buffer = nullptr;
int this_flags = 0;
int last_flags = 0;
int goal_column = 0;
int global_modes = 0;
int global_flags = 1;
int fill_column = 72;
int tab_mask = 7;
int autosave_interval = 256;
int autosave_count = 256;
int display_commands = 1;
int display_input = 1;
int command_line_mode = 0;
int restricted = 0;
int read_by_char = 0;
int message_present = 0;
int screen_garbage = 1;
int last_key = 0;
int meta_key = KEY_CONTROL | '[';
int ctlx_key = KEY_CONTROL | 'X';
int repeat_key = KEY_CONTROL | 'U';
int abort_key = KEY_CONTROL | 'G';
int quote_key = 0x11;
int soft_tab_size = 0;

void reset_core_state()
{
    current_window = nullptr;
    current_buffer = nullptr;
    window_list = nullptr;
    buffer_list = nullptr;
    list_buffer = nullptr;
    this_flags = last_flags = goal_column = 0;
    global_modes = 0;
    global_flags = 1;
    fill_column = 72;
    tab_mask = 7;
    autosave_interval = autosave_count = 256;
    display_commands = display_input = 1;
    command_line_mode = restricted = read_by_char = 0;
    message_present = 0;
    screen_garbage = 1;
    last_key = 0;
    meta_key = KEY_CONTROL | '[';
    ctlx_key = KEY_CONTROL | 'X';
    repeat_key = KEY_CONTROL | 'U';
    abort_key = KEY_CONTROL | 'G';
    quote_key = 0x11;
    soft_tab_size = 0;
    reset_undo_state();
}

namespace velmo {
char *strncpy(char *d, const char *s, int n)
{
    int i = 0;
    while (i < n && s[i] != '\0') {
        d[i] = s[i];
        ++i;
    }
    d[i] = '\0';
    return d;
}
}  // namespace velmo
