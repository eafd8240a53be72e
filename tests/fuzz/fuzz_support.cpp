/*
 * Lets one fuzzing process try input after input. fuzz_init prepares the process at the first
 * input, then run_guarded calls a target's body, which starts from fuzz_fresh_editor. An exit
 * inside the body reaches a wrapper, which jumps back to run_guarded while guarding is set and
 * otherwise ends the process for real.
 */
#include "fuzz/fuzz_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdlib>
#include <filesystem>

#include "command/command_state.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string directory;
jmp_buf way_back;
bool guarding = false;

int no_typeahead() { return FALSE; }

// Every fourth look the work is told to stop, so an endless loop in a
// macro or a replayed keyboard macro ends.
int looks = 0;
bool abort_now_and_then() { return ++looks % 4 == 0; }

}  // namespace

// The link wraps exit and _exit (-Wl,--wrap=exit,--wrap=_exit).
extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __real__exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status)
{
    // Clearing the flag before the jump lets a later exit outside a body reach the real one.
    if (guarding) {
        guarding = false;
        longjmp(way_back, 1);
    }
    __real_exit(status);
}

extern "C" [[noreturn]] void __wrap__exit(int status)
{
    if (guarding) {
        guarding = false;
        longjmp(way_back, 1);
    }
    __real__exit(status);
}

void fuzz_init()
{
    // A non-empty directory marks the set-up as done.
    if (!directory.empty()) return;
    char pattern[] = "/tmp/velmo-fuzz-XXXXXX";
    const char *made = mkdtemp(pattern);
    if (made == nullptr) abort();
    directory = made;
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    });
    if (chdir(made) != 0) abort();
    setenv("HOME", made, 1);
    setenv("TERM", "xterm", 1);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
}

void fuzz_fresh_editor()
{
    fresh_editor();
    restricted = TRUE;
    command_state.typeahead_probe = no_typeahead;
    command_state.abort_key_probe = abort_now_and_then;
    command_state.abort_look_nanoseconds = 0;
    // Counting from zero stops the same input at the same look each time it is tried.
    looks = 0;
}

void run_guarded(void (*body)(std::string_view), std::string_view input)
{
    if (setjmp(way_back) == 0) {
        guarding = true;
        body(input);
    }
    guarding = false;
    // Reset so that the next input does not inherit it.
    emergency_mode = 0;
}

const std::string &fuzz_dir() { return directory; }
