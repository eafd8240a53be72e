// The options that answer without starting the editor, and a terminal the
// editor cannot use: both end before the terminal's modes are touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/captured_run.hpp"

namespace {

int line_count(const std::string &text)
{
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(Options, HelpAndVersionAnswerWithoutTheTerminal)
{
    struct Case {
        std::vector<std::string> args;
        const char *starts;  // what standard output starts with
    } cases[] = {
        {{"--help"}, "Usage: velmo "},
        {{"-h"}, "Usage: velmo "},
        {{"--version"}, "VelmoEdit 1.4.09\n"},
        {{"file.txt", "-v", "--version"}, "VelmoEdit 1.4.09\n"},  // wherever it stands
        {{"--version", "--help"}, "VelmoEdit 1.4.09\n"},          // the first one answers
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        TempDir dir;
        // No TERM at all: the answer must not need a terminal.
        CapturedRun run = run_captured({.args = c.args, .dir = dir.path});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.starts)) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.tty_output, "");
        EXPECT_TRUE(run.tty_unchanged);
    }
    CapturedRun version = run_captured({.args = {"--version"}});
    EXPECT_EQ(version.out, "VelmoEdit 1.4.09\n");
}

TEST(Options, UsageListsEveryOptionAndWhereFilesAreLookedFor)
{
    CapturedRun run = run_captured({.args = {"--help"}});
    ASSERT_EQ(run.status, 0);
    // One line per option, each starting with the option as it is typed.
    for (const char *option : {"+N ", "-a ", "-e ", "-gN ", "-kKEY ", "-n ", "-r ", "-sTEXT ", "-v ", "@FILE ",
                               "-h, --help ", "--version "}) {
        SCOPED_TRACE(option);
        EXPECT_NE(run.out.find(std::string("\n  ") + option), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find(".velmorc"), std::string::npos);
    EXPECT_NE(run.out.find("velmo.hlp"), std::string::npos);
    // The places of the program itself come first, then the fixed ones.
    std::string binary_dir = std::string(VELMO_BINARY).substr(0, std::string(VELMO_BINARY).rfind('/') + 1);
    size_t own = run.out.find("\n  " + binary_dir + "\n");
    size_t fixed = run.out.find("\n  /usr/global/lib/\n");
    ASSERT_NE(own, std::string::npos) << run.out;
    ASSERT_NE(fixed, std::string::npos) << run.out;
    EXPECT_LT(own, fixed);
    EXPECT_EQ(run.out.find(VELMO_SOURCE_DIR "/\n"), std::string::npos) << "the source tree is no place to look";
    // The text fits a terminal (the directories are as long as they are).
    size_t start = 0;
    for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = run.out.substr(start, end - start);
        if (!line.starts_with("  /")) {
            EXPECT_LE(line.size(), 79u) << line;
        }
    }
}

// A terminal that cannot be used: one line on standard error saying what is
// wrong, exit status 1, nothing sent to the terminal and its modes as they were.
TEST(Options, UnusableTerminalIsOneLineOnStandardErrorAndStatusOne)
{
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, std::string>> env;
        const char *message;
    } cases[] = {
        {"TERM unset", {}, "Environment variable TERM not defined!\n"},
        {"TERM empty", {{"TERM", ""}}, "Environment variable TERM is empty!\n"},
        {"unknown", {{"TERM", "no-such-terminal"}}, "Unknown terminal type no-such-terminal!\n"},
        {"dumb", {{"TERM", "dumb"}},
         "Incomplete termcap entry for terminal type dumb: it lacks clear-screen (cl), cursor-motion (cm), cursor-up (up)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Standard output is the terminal, as when a user starts the editor.
        CapturedRun run = run_captured({.args = {"file.txt"}, .env = c.env, .dir = dir.path, .output_to_tty = true});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(line_count(run.err), 1);
        EXPECT_EQ(run.tty_output, "") << "nothing reaches the terminal";
        EXPECT_TRUE(run.tty_unchanged);
    }
}

}  // namespace
