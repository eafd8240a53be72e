// The options that answer without starting the editor: --help (or -h)
// prints the usage, --version the version.
#pragma once

#include <cstdio>

// Writes the usage: the options one line each, and where the start-up file
// and the help file are looked for.
void write_usage(FILE *out);
// Writes "VelmoEdit 1.4.09" and a newline.
void write_version(FILE *out);
// Looks for --help, -h or --version among the arguments; the first one found
// is answered on standard output. Returns the exit status (0, or 1 when the
// text could not be written), or -1 when none was given and the editor
// should start. Runs before the terminal is touched.
int answer_information_option(int argc, char **argv);
