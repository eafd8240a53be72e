// Rescue files: where the text of a changed buffer goes when the editor must
// leave without asking (a hang-up, a termination). The buffer's own file is
// never written then, so a half-done edit cannot replace a good file.
#pragma once

#include <string>

#include "core/globals.hpp"

constexpr int RESCUE_NAMES = 100;  // "x.save", then "x.save.1" to "x.save.99"

// Writes b's text to a new private file (mode 0600), written whole or not at
// all: "<file>.save" beside its file, else "velmo.save" in the current
// directory, in $HOME, in $TMPDIR, in /tmp; the first of those places that
// takes it, under the first of the names ".save", ".save.1" ... that no file
// has. A CRYPT buffer is written enciphered (not at all without a key).
// True when the text is in a rescue file.
bool rescue_buffer(Buffer *b);

// The newest rescue file beside `file_name` that is newer than the file
// (any, when the file does not exist); empty when there is none.
std::string newer_rescue_file(const char *file_name);
