// A deterministic key fuzzer: the real editor (built with the sanitizers)
// gets seeded pseudo-random key streams made mostly of real commands, with
// their prompts answered, numeric arguments (huge and negative ones too),
// named commands, stray bytes, escape sequences and window-size changes.
// Afterwards it must still answer keys, and ^U0^X^C must end it with status
// 0: a sanitizer report ends the process with a non-zero status instead.
//
// The stream avoids what legitimately leaves or blocks (exit, quick exit,
// suspension, sub-shells and shell commands) and what would take the keys
// the final check needs (the prefix roles, ^X^C, M-X, ^X?).
//
// VELMO_FUZZ_SEEDS=first-last runs other seeds (for a longer local hunt);
// VELMO_FUZZ_STEPS sets the number of actions per seed; VELMO_FUZZ_HOOKS
// adds a start-up file that binds the hook keys (one of a few, chosen by the
// seed) and mixes macro command lines into the stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "support/key_fuzzer.hpp"

namespace {

using key_fuzz::Fuzzer;

// Bytes in a readable form for the log of a failed run (C escapes).
std::string printable(const std::string &bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string sanitizer_report(const Session &s)
{
    const std::string &out = s.output();
    for (const char *marker : {"ERROR: AddressSanitizer", "runtime error:", "AddressSanitizer", "SUMMARY:"}) {
        size_t at = out.find(marker);
        if (at != std::string::npos) return out.substr(at > 200 ? at - 200 : 0, 6000);
    }
    return "(no sanitizer report in the output)";
}

const char *const sample_file =
    "#include <stdio.h>\n"
    "int main(void)\n"
    "{\n"
    "\tif (x) { printf(\"foo bar\\n\"); }\n"
    "\treturn 0;   \n"
    "}\n"
    "\n"
    "A paragraph of words that goes on for a while so that fill and justify\n"
    "have something to do, with foo and bar and baz.\n"
    "\n"
    "    indented line\twith a tab\n"
    "x\n";

// Start-up files whose hooks move, switch, split, wrap, read and run themselves.
const char *const hook_startup_files[] = {
    "1 store-macro\nset %c &add %c 1\n!endm\nbind-to-key execute-macro-1 M-FNC\n",
    "1 store-macro\nnext-line\n!endm\nbind-to-key execute-macro-1 M-FNR\n",
    "1 store-macro\nsplit-current-window\ndelete-window\n!endm\nbind-to-key execute-macro-1 M-FNX\n",
    "1 store-macro\nwrap-word\ninsert-string \"w\"\n!endm\nbind-to-key execute-macro-1 M-FNW\n"
    "add-global-mode WRAP\nset $fillcol 20\n",
    "2 store-macro\nfind-file \"b.txt\"\n!endm\nbind-to-key execute-macro-2 M-FNX\n",
    "1 store-macro\ninsert-file \"b.txt\"\n!endm\nbind-to-key execute-macro-1 M-FNR\n",
    "1 store-macro\nnext-buffer\n!endm\nbind-to-key execute-macro-1 M-FNC\n",
    "1 store-macro\ndelete-buffer \"b.txt\"\n!endm\nbind-to-key execute-macro-1 M-FNX\n",
    "store-procedure p\nbeginning-of-line\nset $curcol 3\ndelete-other-windows\n!endm\n"
    "1 store-macro\nrun p\n!endm\nbind-to-key execute-macro-1 M-FNC\nbind-to-key execute-macro-1 M-FNX\n"
    "bind-to-key execute-macro-1 M-FNR\n",
    "1 store-macro\nset $fillcol 1\nnewline\n!endm\nbind-to-key execute-macro-1 M-FNW\nadd-global-mode WRAP\n",
    "1 store-macro\nexecute-macro-1\n!endm\nbind-to-key execute-macro-1 M-FNX\n",
    "1 store-macro\nset $curline 1\nkill-to-end-of-line\n!endm\nbind-to-key execute-macro-1 M-FNR\n"
    "bind-to-key execute-macro-1 M-FNW\nadd-global-mode WRAP\n",
};

// A copy of the guide for the session's own directory, where help finds it
// first: a stream that turns VIEW off and saves then writes that copy, never
// the one in the source tree.
const std::string &help_file_copy()
{
    static const std::string text = [] {
        std::ifstream in(std::string(VELMO_SOURCE_DIR) + "/velmo.hlp", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }();
    return text;
}

// Runs one seed; returns a description of the failure, or "" when the editor survived.
std::string run_seed(uint64_t seed, int steps, std::string *log, bool hooks = getenv("VELMO_FUZZ_HOOKS") != nullptr)
{
    SessionOptions o;
    o.args = {"a.txt", "b.txt"};
    o.files = {{"a.txt", sample_file},
               {"b.txt", "one\ntwo\nthree\n"},
               {"bin.dat", std::string("\0\xff\r\n\x1b[\t\x7f\0\n", 11) + std::string(3000, '\0')},
               {"long.txt", std::string(70000, 'w') + "\n" + std::string(5000, '\t') + "x"},
               {"velmo.hlp", help_file_copy()}};
    o.env = {{"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}};
    const size_t startup_files = sizeof hook_startup_files / sizeof hook_startup_files[0];
    if (hooks) o.files.push_back({".velmorc", hook_startup_files[seed % startup_files]});
    key_fuzz::Rng lines(seed ^ 0x5555);  // its own stream: the key stream stays as it is
    Session s(o);
    if (!s.wait_for_text("VelmoEdit")) return "the editor did not start\n" + s.screen();

    Fuzzer fuzz(seed);
    for (int i = 0; i < steps && !s.exited(); i++) {
        int rows = 0, cols = 0;
        std::string a = fuzz.action(&rows, &cols);
        if (rows > 0) {
            s.resize(rows, cols);
            *log += "<resize " + std::to_string(rows) + "x" + std::to_string(cols) + ">";
        } else {
            if (hooks && lines.percent(15))
                a += key_fuzz::fuzz_key_bytes("M-Xexecute-command-line<CR>") + lines.pick(key_fuzz::macro_lines) + "\r";
            s.send(a);
            *log += "\"" + printable(a) + "\"\n";
        }
        s.settle(2, 2000);
    }
    if (getenv("VELMO_FUZZ_VERBOSE") != nullptr) fprintf(stderr, "%s\n%s\n", log->c_str(), s.screen().c_str());
    if (!s.exited()) {
        s.resize(24, 80);
        s.settle(50, 3000);
        s.keys("^G");
        s.settle(30, 3000);
        s.keys("^G");
        s.settle(30, 3000);
        s.keys("^G^U24M-^D^U80M-^T^L^X?^X^C");
        if (!s.wait_for_text("^X^C exit-velmo", 8000) && !s.exited())
            return "the editor does not answer keys any more\n" + s.screen();
        s.keys("^U0^X^C");
    }
    int status = -1;
    if (!s.wait_exit(&status, 8000)) return "^U0^X^C did not end the editor\n" + s.screen();
    if (status != 0)
        return "the editor ended with status " + std::to_string(status) + "\n" + sanitizer_report(s) + "\n" +
               s.screen();
    return "";
}


}  // namespace

TEST(KeyFuzz, TheEditorSurvivesSeededKeyStreamsAndExitsCleanly)
{
    for (uint64_t seed : key_fuzz::fuzz_seeds(4)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string log;
        std::string failure = run_seed(seed, key_fuzz::fuzz_steps(150), &log);
        EXPECT_EQ(failure, "") << "keys sent: " << log;
    }
}

// A few streams under start-up files that bind the hooks (the seed picks
// the file: 4 finds a file from the buffer hook, 8 runs a procedure from
// three hooks, 10 runs the buffer hook from itself).
TEST(KeyFuzz, TheEditorSurvivesHooksFromItsStartupFile)
{
    for (uint64_t seed : {4, 8, 10}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string log;
        EXPECT_EQ(run_seed(seed, 100, &log, true), "") << "keys sent: " << log;
    }
}

// Streams that once failed, each run as far as the step that showed the fault.
TEST(KeyFuzz, StreamsThatOnceFailedStillPass)
{
    const struct {
        uint64_t seed;
        int steps;
        const char *fault;
    } cases[] = {
        // A scroll region set on a 39-row screen, the terminal shrunk to 8
        // rows, then a keyboard macro widening the screen past the terminal:
        // the test's terminal kept the old region and crashed scrolling it.
        {52063, 186, "stale scroll region after a size change"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fault) + ", seed " + std::to_string(c.seed));
        std::string log;
        EXPECT_EQ(run_seed(c.seed, c.steps, &log), "") << "keys sent: " << log;
    }
}
