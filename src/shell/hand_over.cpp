// Handing the terminal to a child process and taking it back: the one way
// every shell command, the sub-shell and suspension do it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "shell/shell.hpp"

namespace {

// The text goes out as it is: the cursor is wherever the child left it, not
// on the editor's message line.
void put_raw(const char *text)
{
    for (; *text != '\0'; ++text) term.put_char(static_cast<unsigned char>(*text));
}

}  // namespace

void run_shell_line(const std::string &line)
{
    int ignored = system(line.c_str());
    (void)ignored;  // the child's status is not examined
    fflush(stdout);
}

void fit_windows_to_terminal()
{
    fit_windows_to_screen();
    if (term.columns >= TERMINAL_MIN_COLUMNS && term.columns <= term.max_columns)
        change_screen_width(TRUE, term.columns);
    for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_HARD | WINDOW_MODE;
    screen_garbage = TRUE;
}

void leave_terminal()
{
    term.flush();
    term.close();
    term.keyboard_close();
}

void take_terminal_back(const ChildRun &how)
{
    term.open();
    fit_windows_to_terminal();
    if (how.wait_for_end) {
        wait_for_end_key();
        put_raw("\r\n");
    }
    term.keyboard_open();  // back to the editor's own screen on terminals that keep two
    if (how.redraw_now) update(TRUE);
}

void run_with_terminal(const std::string &line, const ChildRun &how)
{
    leave_terminal();
    if (how.interruptible)
        run_filter_line(line);
    else
        run_shell_line(line);
    if (how.pause_seconds > 0) sleep(how.pause_seconds);
    take_terminal_back(how);
}

void wait_for_end_key()
{
    put_raw("(End)");
    term.flush();
    // A redraw for a size change now would wipe the output being read.
    display_state.resize_held = true;
    for (;;) {
        int c = get_raw_key();
        if (c == '\r' || c == ' ') break;
    }
    display_state.resize_held = false;
}
