// The abort key typed during long work stops it with ABORT and "(Aborted)",
// leaving the buffer whole and (for a refill or a save) as it was.
#include <gtest/gtest.h>

#include <string>

#include "command/commands.hpp"
#include "command/command_state.hpp"
#include "command/interrupt.hpp"
#include "edit/edit_cases.hpp"
#include "files/file_commands.hpp"
#include "files/temp_dir.hpp"

using namespace edit_cases;

namespace {

// Replaces the probe for the abort key with a counter that reports the key at one chosen look,
// then runs long commands and checks what they leave behind. A test prepares its text, sets
// abort_at, and compares the buffer, the file or the message row after the ABORT.
int probes = 0;     // looks for the abort key so far
int abort_at = 0;   // the look that finds it (0: never)

// The counter goes up before the comparison, so looks are numbered from 1 and an abort_at of 0 is
// not met. The key is reported at a single look, not at later ones.
bool fake_probe() { return ++probes == abort_at; }

class InterruptTest : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // Reset after the base set-up, so that looks made there are not counted.
        probes = 0;
        abort_at = 0;
        command_state.abort_key_probe = fake_probe;
        // With no interval to wait out, the looks do not depend on the speed of the machine.
        command_state.abort_look_nanoseconds = 0;
    }
    void TearDown() override
    {
        command_state.abort_key_probe = saved_probe;
        command_state.abort_look_nanoseconds = saved_interval;
    }

private:
    // Initialised when the fixture is built, before SetUp puts the fake in place, so these hold
    // the real values for TearDown.
    bool (*saved_probe)() = command_state.abort_key_probe;
    long long saved_interval = command_state.abort_look_nanoseconds;
};

std::string many_lines(int n, const char *line)
{
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(line) + "\n";
    return text;
}

int line_count()
{
    int n = 0;
    // The lines form a ring through the header, which is not a line itself, so an empty buffer
    // gives 0.
    for (const Line *l = current_buffer->header->next; l != current_buffer->header; l = l->next) ++n;
    return n;
}

TEST_F(InterruptTest, NothingTypedChangesNothing)
{
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(pending_interruption(), Interruption::none);
    EXPECT_GT(probes, 0);
}

TEST_F(InterruptTest, RefillStopsBeforeChangingAnything)
{
    const std::string text = many_lines(3000, "some words in a line");
    set_text(text);
    // Cleared after set_text so that a flag found later can only come from the refill.
    current_buffer->flags &= ~BUFFER_CHANGED;
    abort_at = 5;
    EXPECT_EQ(run(fill_paragraph), ABORT);
    EXPECT_EQ(buffer_text(), text);
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
    EXPECT_EQ(message_line(), "(Aborted)");
}

TEST_F(InterruptTest, CaseRegionStopsBetweenLines)
{
    set_text(many_lines(3000, "abc"));
    set_point(1, 0);
    // The header stands behind the last line, so the region reaches from the first line to the end
    // of the buffer.
    current_window->mark_line = current_buffer->header;
    current_window->mark_offset = 0;
    abort_at = 3;
    EXPECT_EQ(run(case_region_upper), ABORT);
    std::string done = buffer_text();
    size_t upper = done.find("abc");
    ASSERT_NE(upper, std::string::npos);
    EXPECT_GT(upper, 0u);  // some lines were changed, the rest not
    // Each line takes 4 bytes, so an offset of 160 means 40 changed lines. A line left half
    // changed would break one of the two comparisons.
    EXPECT_EQ(done.substr(0, upper), many_lines(static_cast<int>(upper / 4), "ABC"));
    EXPECT_EQ(done.substr(upper), many_lines(3000 - static_cast<int>(upper / 4), "abc"));
}

TEST_F(InterruptTest, ReadingKeepsWhatWasReadAsATruncatedBuffer)
{
    TempDir dir;
    put_file(dir.file("big"), many_lines(5000, "line"));
    abort_at = 4;
    EXPECT_EQ(read_into_buffer(dir.file("big").c_str(), FALSE), ABORT);
    EXPECT_GT(line_count(), 0);
    EXPECT_LT(line_count(), 5000);
    EXPECT_NE(current_buffer->flags & BUFFER_TRUNCATED, 0);
    EXPECT_EQ(message_line(), "(Aborted)");
}

TEST_F(InterruptTest, AStoppedSaveLeavesTheFileAsItWas)
{
    TempDir dir;
    put_file(dir.file("f"), "old\n");
    set_text(many_lines(5000, "new text"));
    abort_at = 4;
    EXPECT_EQ(write_buffer(dir.file("f").c_str()), ABORT);
    EXPECT_EQ(get_file(dir.file("f")), "old\n");
    // No temporary file may remain beside the old one.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"f"});
    EXPECT_EQ(message_line(), "(Aborted)");
}

}  // namespace
