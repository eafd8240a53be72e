// Leaving the editor: exit-velmo and its question, quick-exit, and the
// emergency save after a hang-up or a termination signal, which writes
// rescue files and no file of a buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"
#include "display/terminal.hpp"
#include "files/exit_commands.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

class ExitDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        emergency_mode = 0;
    }
    void TearDown() override { emergency_mode = 0; }
};

// Adds a line of text at the end of a buffer that no window shows.
void append_line(Buffer *b, const std::string &text)
{
    Line *line = allocate_line(static_cast<int32_t>(text.size()));
    text.copy(line->text, text.size());
    line->next = b->header;
    line->prev = b->header->prev;
    b->header->prev->next = line;
    b->header->prev = line;
}


}  // namespace

TEST_F(ExitDeathTest, ExitWithAnArgumentLeavesWithThatStatus)
{
    set_text("changed");
    current_buffer->flags |= BUFFER_CHANGED;
    EXPECT_EXIT(exit_velmo(TRUE, 3), ::testing::ExitedWithCode(3), "");
    set_text("");
    EXPECT_EXIT(exit_velmo(FALSE, 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(ExitDeathTest, ExitAsksWhenChangedBuffersRemain)
{
    set_text("changed");
    current_buffer->flags |= BUFFER_CHANGED;
    fake.queue("xn");  // any key but y, n or the abort key asks again
    EXPECT_EQ(exit_velmo(FALSE, 1), FALSE);
    EXPECT_EQ(fake.row(23), "");
    EXPECT_TRUE(fake.input.empty());
    fake.queue("\x07");
    EXPECT_EQ(exit_velmo(FALSE, 1), ABORT);
    fake.queue("y");
    EXPECT_EXIT(exit_velmo(FALSE, 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(ExitDeathTest, QuickExitSavesChangedFileBuffersThenLeaves)
{
    TempDir dir;
    changed_file_buffer("saved text", dir.file("q.txt"));
    EXPECT_EXIT(quick_exit(FALSE, 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(get_file(dir.file("q.txt")), "saved text\n");
}

TEST_F(ExitDeathTest, QuickExitStopsAtAFailedSaveAndKeepsTheCurrentBuffer)
{
    changed_file_buffer("text", "/nonexistent-dir/velmo/q.txt");
    Buffer *former = current_buffer;
    EXPECT_NE(quick_exit(FALSE, 1), TRUE);
    EXPECT_EQ(current_buffer, former);
    EXPECT_EQ(current_window->buffer, current_buffer);
}

// Nothing is written over a buffer's file: the text of every changed buffer
// goes to a rescue file, one without a usable directory of its own to
// "velmo.save" in the current directory; the status is 0 when every text was
// kept.
TEST_F(ExitDeathTest, EmergencyExitRescuesEveryChangedBufferAndWritesNoFile)
{
    TempDir dir;
    changed_file_buffer("main text", "/nonexistent-dir/velmo/a.txt");
    Buffer *other = find_buffer("other", TRUE, 0);
    ASSERT_NE(other, nullptr);
    append_line(other, "other text");
    velmo::strncpy(other->file_name, dir.file("b.txt").c_str(), FILE_NAME_SIZE - 1);
    other->flags |= BUFFER_CHANGED;
    Buffer *unchanged = find_buffer("unchanged", TRUE, 0);
    velmo::strncpy(unchanged->file_name, dir.file("c.txt").c_str(), FILE_NAME_SIZE - 1);
    std::ofstream(dir.file("b.txt")) << "on disk\n";
    EXPECT_EXIT(
        {
            if (chdir(dir.path().c_str()) != 0) _exit(99);
            emergency_exit(SIGHUP);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(get_file(dir.file("b.txt")), "on disk\n");
    EXPECT_EQ(get_file(dir.file("b.txt.save")), "other text\n");
    EXPECT_EQ(get_file(dir.file("velmo.save")), "main text\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.txt.save")));
}

TEST_F(ExitDeathTest, EmergencyExitAsksNothing)
{
    TempDir dir;
    changed_file_buffer("text", dir.file("e.txt"));
    current_buffer->flags |= BUFFER_TRUNCATED;  // save-file would ask about this one
    // No key is queued: a question would be answered by the fake's abort key
    // and be counted as an exhausted read.
    EXPECT_EXIT(
        {
            emergency_exit(SIGTERM);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("e.txt")));
    EXPECT_EQ(get_file(dir.file("e.txt.save")), "text\n");
}

// A changed buffer whose text cannot be kept anywhere (a CRYPT buffer with
// no key, as nobody can type one) makes the exit status 1.
TEST_F(ExitDeathTest, EmergencyExitThatLosesATextLeavesWithOne)
{
    TempDir dir;
    changed_file_buffer("secret", dir.file("k.txt"));
    current_buffer->modes |= MODE_CRYPT;
    current_buffer->crypt_key[0] = '\0';
    EXPECT_EXIT(
        {
            if (chdir(dir.path().c_str()) != 0) _exit(99);
            emergency_exit(SIGHUP);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("k.txt.save")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("velmo.save")));
}

TEST_F(ExitDeathTest, HangUpSignalIsRecordedAndASecondOneDuringTheSaveExitsAtOnce)
{
    hangup_pending = 0;
    emergency_signal(SIGHUP);
    EXPECT_EQ(hangup_pending, 1);
    hangup_pending = 0;
    EXPECT_EXIT(
        {
            emergency_mode = 1;
            emergency_signal(SIGTERM);
        },
        ::testing::ExitedWithCode(1), "");
}
