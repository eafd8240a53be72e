// The definitions and start-up values of the global editor state.
#include "core/globals.hpp"

#include <cstdint>

#include "core/undo.hpp"

// Indexed by bit position, so entry i names the mode whose bit is 1 << i: MODE_CRYPT is 0x080, bit
// 7, and entry 7 is "CRYPT". The order must match the MODE_* bits and mode_letters.
const char *const mode_names[MODE_COUNT] = {"WRAP", "CMODE", "SPELL", "EXACT", "VIEW",
                                            "OVER", "MAGIC", "CRYPT", "ASAVE"};
const char *const mode_line_names[MODE_COUNT] = {"Wrap", "Cmode", "Spell", "Exact", "View",
                                                 "Over", "Magic", "Crypt", "Asave"};

namespace {

// The start-up value of each field of the global editor state, written once:
// the definitions below take them, and reset_globals puts them back.
struct StartValues {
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
    // Tab stops come from (column | tab_mask) + 1, which needs a mask one below a power of two:
    // with 7, column 10 gives 15 + 1 = 16.
    int tab_mask = 7;
    int autosave_interval = 256;
    // Equal to autosave_interval, so the first countdown runs for a full interval.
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
    // A raw byte with no KEY_CONTROL flag, unlike the four prefix and command keys above, which
    // are key codes.
    int quote_key = 0x11;
    int soft_tab_size = 0;
};
// Being constexpr, it lets the globals below be initialised at compile time, so they hold these
// values before any start-up code runs.
constexpr StartValues start{};

}  // namespace

Window *current_window = start.current_window;
Buffer *current_buffer = start.current_buffer;
Window *window_list = start.window_list;
Buffer *buffer_list = start.buffer_list;
Buffer *list_buffer = start.list_buffer;
int this_flags = start.this_flags;
int last_flags = start.last_flags;
int goal_column = start.goal_column;
int global_modes = start.global_modes;
int global_flags = start.global_flags;
int fill_column = start.fill_column;
int tab_mask = start.tab_mask;
int autosave_interval = start.autosave_interval;
int autosave_count = start.autosave_count;
int display_commands = start.display_commands;
int display_input = start.display_input;
int command_line_mode = start.command_line_mode;
int restricted = start.restricted;
int read_by_char = start.read_by_char;
int message_present = start.message_present;
int screen_garbage = start.screen_garbage;
int last_key = start.last_key;
int meta_key = start.meta_key;
int ctlx_key = start.ctlx_key;
int repeat_key = start.repeat_key;
int abort_key = start.abort_key;
int quote_key = start.quote_key;
int soft_tab_size = start.soft_tab_size;

// A new global needs a field in StartValues, a definition and a line here; without the last, it
// keeps its old value through a reset. The list pointers are simply overwritten, so whatever they
// still reach must be freed beforehand.
void reset_globals()
{
    current_window = start.current_window;
    current_buffer = start.current_buffer;
    window_list = start.window_list;
    buffer_list = start.buffer_list;
    list_buffer = start.list_buffer;
    this_flags = start.this_flags;
    last_flags = start.last_flags;
    goal_column = start.goal_column;
    global_modes = start.global_modes;
    global_flags = start.global_flags;
    fill_column = start.fill_column;
    tab_mask = start.tab_mask;
    autosave_interval = start.autosave_interval;
    autosave_count = start.autosave_count;
    display_commands = start.display_commands;
    display_input = start.display_input;
    command_line_mode = start.command_line_mode;
    restricted = start.restricted;
    read_by_char = start.read_by_char;
    message_present = start.message_present;
    screen_garbage = start.screen_garbage;
    last_key = start.last_key;
    meta_key = start.meta_key;
    ctlx_key = start.ctlx_key;
    repeat_key = start.repeat_key;
    abort_key = start.abort_key;
    quote_key = start.quote_key;
    soft_tab_size = start.soft_tab_size;
}

namespace velmo {
// Testing i < n before reading s[i] means that s needs no NUL within its first n bytes. With n =
// 3, "hello" becomes "hel" and the NUL goes to d[3]; n of 0 or less writes just the NUL.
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

namespace {

// Reads the optional blanks and sign of a number; returns where the digits
// begin and sets `negative`.
const char *skip_sign(const char *s, bool *negative)
{
    while (*s == ' ' || *s == '\t') ++s;
    *negative = false;
    if (*s == '-') {
        *negative = true;
        ++s;
    }
    // Tested separately from '-', so "-+5" reads as -5, while "+-5" leaves the '-' for atoi, which
    // then returns 0.
    if (*s == '+') ++s;
    return s;
}

}  // namespace

namespace velmo {

// Any byte after the sign that is not a digit makes the whole value 0.
int atoi(const char *text)
{
    bool negative;
    const char *s = skip_sign(text, &negative);
    // Unsigned, so that a long number wraps modulo 2^32 instead of overflowing a signed int:
    // "4294967297" gives 1.
    uint32_t value = 0;
    for (; *s != '\0'; ++s) {
        // Trailing blanks count too: "12 " gives 0. Text with no digits skips the loop and also
        // gives 0.
        if (*s < '0' || *s > '9') return 0;
        value = value * 10u + static_cast<uint32_t>(*s - '0');
    }
    // Negating while still unsigned handles "-2147483648", whose digits do not fit a positive
    // int32_t.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace velmo
