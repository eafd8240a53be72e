// shell-command and execute-program: run one command line, then show "(End)".
#include <cstdio>
#include <cstdlib>

#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"
#include "shell/shell.hpp"

namespace {

constexpr int COMMAND_LINE_SIZE = 256;

// The text goes out as it is: the cursor is wherever the child left it, not
// on the editor's message line.
void put_raw(const char *text)
{
    for (; *text != '\0'; ++text) term.put_char(static_cast<unsigned char>(*text));
}

}  // namespace

std::string shell_group(const std::string &line) { return "{ " + line + "\n}"; }

void run_shell_line(const std::string &line)
{
    int ignored = system(line.c_str());
    (void)ignored;  // the child's status is not examined
    fflush(stdout);
}

void wait_for_end_key()
{
    put_raw("(End)");
    term.flush();
    // A redraw for a size change now would wipe the output being read.
    resize_held = true;
    for (;;) {
        int c = get_raw_key();
        if (c == '\r' || c == ' ') break;
    }
    resize_held = false;
}

int shell_command(int f, int n)
{
    if (restricted) return refuse_restricted();
    char line[COMMAND_LINE_SIZE];
    int status = reply("!", line, COMMAND_LINE_SIZE);
    if (status != TRUE) return status;
    term.flush();
    term.close();
    term.keyboard_close();
    run_shell_line(line);
    term.open();
    fit_windows_to_terminal();
    if (!command_line_mode) {
        wait_for_end_key();
        put_raw("\r\n");
    }
    term.keyboard_open();
    screen_garbage = TRUE;
    return TRUE;
}

int execute_program(int f, int n)
{
    if (restricted) return refuse_restricted();
    char line[COMMAND_LINE_SIZE];
    int status = reply("!", line, COMMAND_LINE_SIZE);
    if (status != TRUE) return status;
    term.put_char('\n');
    term.flush();
    term.close();
    run_shell_line(line);
    term.open();
    fit_windows_to_terminal();
    wait_for_end_key();
    term.keyboard_open();  // back to the editor's own screen on terminals that keep two
    screen_garbage = TRUE;
    return TRUE;
}
