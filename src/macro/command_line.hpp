// The command-line interpreter: splitting a line into tokens, running the
// command it names with its count, and answering the command's prompts from
// the rest of the line.
#pragma once

// Copies one token of `source` into `token` (room `size`, NUL included) and
// returns the position after it.
const char *next_token(const char *source, char *token, int size);
// The next token of the executing line, evaluated, into a TEXT_SIZE buffer.
int read_argument(char *buffer);
// Runs one command line; TRUE while skipping.
int execute_line(const char *line);
