// --help and --version: answered on standard output before the terminal is
// opened, so they work from scripts and without a terminal.
#include "command/usage.hpp"

#include <cstring>

#include "command/bindings.hpp"
#include "core/version.hpp"

namespace {

// One line per option, in the order a user reads them.
constexpr const char *option_lines[] = {
    "  +N          start at line N of the first file (the same as -gN)",
    "  -a          run error.cmd instead of the start-up file",
    "  -e          open the files that follow for editing (ends -v)",
    "  -gN         start at line N of the first file",
    "  -kKEY       open the files that follow in CRYPT mode with the key KEY",
    "  -n          read files one character at a time",
    "  -r          restricted: no commands that reach files or the shell",
    "  -sTEXT      start at the first TEXT in the first file",
    "  -v          open the files that follow read-only (VIEW mode)",
    "  @FILE       run FILE as the start-up file instead of .velmorc",
    "  -h, --help  print this usage and exit",
    "  --version   print the version and exit",
};

// The directories of a null-terminated table, each on a line of its own
// ("" is the name alone, in the current directory).
void write_directories(FILE *out, const char *const *table)
{
    for (const char *const *d = table; *d != nullptr; ++d)
        if ((*d)[0] != '\0') fprintf(out, "  %s\n", *d);
}

}  // namespace

void write_usage(FILE *out)
{
    fprintf(out, "Usage: velmo [option ...] [@FILE] [+N] [file ...]\n");
    fprintf(out, "A full-screen terminal editor: ^X^C leaves it, M-? (ESC, then ?) shows help.\n\n");
    fprintf(out, "Options (a letter in either case; a value follows it without a space):\n");
    for (const char *line : option_lines) fprintf(out, "%s\n", line);
    fprintf(out, "\nThe start-up file %s is looked for in $HOME, then as the help file.\n", STARTUP_FILE_NAME);
    fprintf(out, "The help file %s is looked for in the current directory, in each\n", HELP_FILE_NAME);
    fprintf(out, "directory of $PATH, then in:\n");
    write_directories(out, program_directories());
    write_directories(out, search_directories);
    fprintf(out, "\nMore in the manual page velmo(1) and in the guide that M-? shows.\n");
}

void write_version(FILE *out) { fprintf(out, "%s %s\n", PROGRAM_NAME, PROGRAM_VERSION); }

int answer_information_option(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        bool help = strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0 || strcmp(a, "-H") == 0;
        if (!help && strcmp(a, "--version") != 0) continue;
        if (help) {
            write_usage(stdout);
        } else {
            write_version(stdout);
        }
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    }
    return -1;
}
