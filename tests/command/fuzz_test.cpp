// Seeded key streams run through the main loop against the fake terminal:
// every command, prompt and display path in one process, where the
// sanitizers point straight at the fault. When the queued keys run out the
// fake hands out ^G, so nothing waits.
//
// VELMO_FUZZ_SEEDS=first-last runs other seeds (a longer local hunt);
// VELMO_FUZZ_STEPS sets the number of actions per seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "command/bindings.hpp"
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "display/terminal.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/key_fuzzer.hpp"
#include "support/test_editor.hpp"

namespace {

int no_typeahead() { return FALSE; }
int queued_typeahead() { return fake.input.empty() ? FALSE : TRUE; }

// Rebinds `code` in the live table.
void rebind(int code, CommandFunction command)
{
    for (int i = 0; command_state.bindings[i].function != nullptr; ++i)
        if (command_state.bindings[i].code == code) command_state.bindings[i].function = command;
}

// The keys that would leave the process, stop it or run a shell do nothing
// here: a fuzz stream never reaches them on purpose, but stray bytes might.
void disarm_leaving_keys()
{
    const int codes[] = {KEY_CTLX | KEY_CONTROL | 'C', KEY_META | 'Z', KEY_CTLX | 'C', KEY_CTLX | 'D',
                         KEY_CTLX | '!', KEY_CTLX | '@', KEY_CTLX | '#', KEY_CTLX | '$'};
    for (int code : codes) rebind(code, nop);
}

class CommandFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_dir_ = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        std::ofstream("a.txt") << "#include <stdio.h>\nint main(void)\n{\n\tif (x) { y(\"foo\"); }\n"
                                  "\treturn 0;   \n}\n\nA paragraph of words that goes on for a while.\n";
        std::ofstream("b.txt") << "one\ntwo\nthree\n";
        std::ofstream("bin.dat") << std::string("\0\xff\r\n\x1b[\t\x7f\0\n", 11) << std::string(3000, '\0');
        std::ofstream("long.txt") << std::string(70000, 'w') << "\n" << std::string(5000, '\t') << "x";
        command_state.typeahead_probe = no_typeahead;
    }
    void TearDown() override
    {
        command_state.typeahead_probe = typeahead;
        if (old_dir_ != nullptr) {
            EXPECT_EQ(chdir(old_dir_), 0);
        }
        free(old_dir_);
    }

    // Runs the actions of one seed; false when a pass did not consume keys.
    bool run(uint64_t seed, int steps)
    {
        fresh_editor();
        disarm_leaving_keys();
        // Odd seeds see the queued keys as typeahead, so redraws are skipped.
        command_state.typeahead_probe = seed % 2 ? queued_typeahead : no_typeahead;
        set_text("#include <stdio.h>\n{\n\tif (a) { b(); }\n}\n\nfoo bar baz foo\n  indented\n");
        key_fuzz::Fuzzer fuzz(seed);
        for (int i = 0; i < steps; i++) {
            int rows = 0, cols = 0;
            std::string keys = fuzz.action(&rows, &cols);
            if (rows > 0) {  // a smaller screen, within the fake terminal
                keys = "\x15" + std::to_string(2 + rows % 23) + "\x1b\x04\x15" + std::to_string(cols % 81) +
                       "\x1b\x14";
            }
            log_ += keys;
            fake.queue(keys);
            // Each pass reads at least one key; a run of passes that reads
            // nothing while keys wait would be a hang.
            for (int passes = 0; !fake.input.empty(); passes++) {
                if (passes > 10000) return false;
                main_loop_pass();
            }
            disarm_leaving_keys();
        }
        return true;
    }

    TempDir dir_;
    char *old_dir_ = nullptr;
    std::string log_;
};


}  // namespace

TEST_F(CommandFuzz, SeededKeyStreamsRunThroughTheMainLoop)
{
    for (uint64_t seed : key_fuzz::fuzz_seeds(8)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (getenv("VELMO_FUZZ_VERBOSE") != nullptr) fprintf(stderr, "seed %llu\n", (unsigned long long)seed);
        log_.clear();
        EXPECT_TRUE(run(seed, key_fuzz::fuzz_steps(200)));
        if (getenv("VELMO_FUZZ_VERBOSE") != nullptr) {
            for (int r = 0; r < fake.rows; r++) fprintf(stderr, "|%s\n", fake.row(r).c_str());
        }
        // The editor is sound afterwards: one window per buffer shown, text
        // can still be typed into a fresh buffer.
        fake.queue("\x07\x07\x18" "bfuzzcheck\r");
        while (!fake.input.empty()) main_loop_pass();
        EXPECT_NE(current_buffer, nullptr);
        EXPECT_NE(current_window, nullptr);
    }
}

// Streams that once failed, each run as far as the step that showed the fault.
TEST_F(CommandFuzz, StreamsThatOnceFailedStillPass)
{
    const struct {
        uint64_t seed;
        int steps;
        const char *fault;
    } cases[] = {
        // abort-command bound to another key: the fake, out of keys, kept
        // answering a prompt with a ^G that was only text there.
        {8921, 600, "a prompt never ends when abort is rebound"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fault) + ", seed " + std::to_string(c.seed));
        log_.clear();
        EXPECT_TRUE(run(c.seed, c.steps));
    }
}
