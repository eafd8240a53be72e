// Shared ground of the libFuzzer targets: a private working directory, the
// fake terminal, restricted mode (no shell, no files named by the input),
// a bound on the work one input may start, and a way back from the code
// paths that leave the editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Once per process: the private directory becomes the working directory and
// HOME, and standard output goes to /dev/null.
void fuzz_init();

// A fresh editor on the fake terminal for each input: restricted, no
// typeahead, and long work stops itself after a while as if the abort key
// had been typed.
void fuzz_fresh_editor();

// Runs `body`; a call of exit() or _exit() inside it (leaving the editor)
// comes back here instead of ending the fuzzer.
void run_guarded(void (*body)(std::string_view), std::string_view input);

// The private directory.
const std::string &fuzz_dir();
