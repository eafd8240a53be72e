// The mode commands and set-fill-column.
#include <array>
#include <cstring>

#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

namespace {

// Colour names are accepted as modes and change nothing.
constexpr std::array<const char *, 8> colour_names = {"BLACK", "RED",     "GREEN", "YELLOW",
                                                      "BLUE",  "MAGENTA", "CYAN",  "WHITE"};

// Reply size for mode names, terminator included.
constexpr int MODE_REPLY_SIZE = 127;

// This works in place and changes only 'a' to 'z'. The name lookups that follow compare case
// exactly, so it has to run before them.
void to_upper(char *s)
{
    for (; *s != '\0'; ++s)
        if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

bool is_colour(const char *name)
{
    for (const char *colour : colour_names)
        if (strcmp(name, colour) == 0) return true;
    return false;
}

// The position in mode_names decides the bit, index 2 giving 4, so the order of that table must
// agree with the MODE_ constants. No valid bit is 0, which leaves 0 free to mean an unknown name.
int mode_bit(const char *name)
{
    for (int i = 0; i < MODE_COUNT; ++i)
        if (strcmp(name, mode_names[i]) == 0) return 1 << i;
    return 0;
}

void apply(int *modes, int bit, bool add)
{
    if (add)
        *modes |= bit;
    else
        *modes &= ~bit;
}

// Asks for a mode name and sets or clears it in the current buffer or in
// global_modes.
int change_mode(bool add, bool global)
{
    // The longest prompt, "Global mode to delete: ", takes 24 bytes with its terminator; longer
    // wording must still fit in 32.
    char prompt[32];
    strcpy(prompt, global ? "Global mode to " : "Mode to ");
    strcat(prompt, add ? "add: " : "delete: ");
    char name[TEXT_SIZE];
    int status = reply(prompt, name, MODE_REPLY_SIZE);
    if (status != TRUE) return status;
    to_upper(name);
    // Colours are caught before the mode lookup, which would otherwise reject them as unknown.
    if (is_colour(name)) {
        message_erase();
        return TRUE;
    }
    int bit = mode_bit(name);
    if (bit == 0) {
        message_write("No such mode!");
        return FALSE;
    }
    if (global) {
        // A global change touches only global_modes and leaves the current buffer's own modes as
        // they are, so no mode line is flagged for redrawing.
        apply(&global_modes, bit, add);
    } else {
        apply(&current_buffer->modes, bit, add);
        // Every window is flagged, whichever buffer it shows, so the next update redraws all the
        // mode lines.
        for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_MODE;
    }
    message_erase();
    return TRUE;
}

}  // namespace

// The four commands differ only in the two flags they pass; their arguments f and n are ignored.
int add_mode(int f, int n) { return change_mode(true, false); }
int delete_mode(int f, int n) { return change_mode(false, false); }
int add_global_mode(int f, int n) { return change_mode(true, true); }
int delete_global_mode(int f, int n) { return change_mode(false, true); }

int set_fill_column(int f, int n)
{
    // The count is stored unchecked. A value of 0 makes fill-paragraph and justify-paragraph
    // refuse to run.
    fill_column = n;
    message_write("(Fill column is %d)", n);
    return TRUE;
}
