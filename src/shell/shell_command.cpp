// shell-command and execute-program: run one command line, then show "(End)";
// and running a line through the shell.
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

}  // namespace

std::string shell_group(const std::string &line) { return "{ " + line + "\n}"; }

int shell_command(int f, int n)
{
    if (restricted) return refuse_restricted();
    char line[COMMAND_LINE_SIZE];
    int status = reply("!", line, COMMAND_LINE_SIZE);
    if (status != TRUE) return status;
    run_with_terminal(line, ChildRun{.wait_for_end = !command_line_mode});
    return TRUE;
}

int execute_program(int f, int n)
{
    if (restricted) return refuse_restricted();
    char line[COMMAND_LINE_SIZE];
    int status = reply("!", line, COMMAND_LINE_SIZE);
    if (status != TRUE) return status;
    term.put_char('\n');
    run_with_terminal(line, ChildRun{.wait_for_end = true});
    return TRUE;
}
