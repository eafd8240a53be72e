// Reading files into buffers, inserting them, finding them in buffers of
// their own, and the names those buffers get.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/loop.hpp"
#include "command/commands.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/line.hpp"
#include "files/file_commands.hpp"
#include "files/files_state.hpp"
#include "files/temp_dir.hpp"
#include "macro/command_line.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// Drives the file commands on a fresh editor whose screen and keyboard are faked, then checks the
// returned status, the last screen row, the buffer's text and flags and, where it matters, the
// bytes on disk. Keys go into the fake's queue before the command that will ask for them, since
// the command takes its answers from there. Buffers, windows, settings and the shared file state
// are globals, so a test that changes a setting or the working directory puts it back before it
// ends.
std::string message_line() { return fake.row(fake.rows - 1); }

class FileCommandsTest : public ::testing::Test {
protected:
    // Runs before each test, so buffers made by one test take no names in the next; MakeUniqueName
    // calls it again between its cases for the same reason.
    void SetUp() override { fresh_editor(); }
    // The fixture is built anew for each test, so the directory starts empty; the tests that count
    // its entries depend on that.
    TempDir dir;
};

TEST_F(FileCommandsTest, ReadReportsTheCountOfLines)
{
    // A line break ends a line and does not start another, so "a\nb\n" and "a\nb" both give 2
    // lines and the same buffer text. Only a count of 1 takes the singular in this report.
    struct Case {
        const char *text;
        const char *report;
        const char *buffer;
    } cases[] = {
        {"", "(Read 0 lines)", ""},
        {"only", "(Read 1 line)", "only"},
        {"a\nb\n", "(Read 2 lines)", "a\nb"},
        {"a\nb", "(Read 2 lines)", "a\nb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        put_file(dir.file("f"), c.text);
        // Set beforehand so that the flag check below proves the read clears it.
        current_buffer->flags |= BUFFER_INVISIBLE;
        EXPECT_EQ(read_into_buffer(dir.file("f").c_str(), FALSE), TRUE);
        EXPECT_EQ(message_line(), c.report);
        EXPECT_EQ(buffer_text(), c.buffer);
        EXPECT_EQ(current_buffer->flags & (BUFFER_CHANGED | BUFFER_INVISIBLE | BUFFER_TRUNCATED), 0);
        EXPECT_STREQ(current_buffer->file_name, dir.file("f").c_str());
        // The line after the header is the first of the buffer, so point must be at the top after
        // a read.
        EXPECT_EQ(current_window->dot_line, current_buffer->header->next);
    }
}

TEST_F(FileCommandsTest, MissingFileIsANewFileThatKeepsItsName)
{
    // With text already there, the empty buffer below shows that the old text was removed.
    set_text("old text");
    // FALSE here means that no file was read, not that the buffer was left alone: it has been
    // emptied and renamed.
    EXPECT_EQ(read_into_buffer(dir.file("nothing").c_str(), FALSE), FALSE);
    EXPECT_EQ(message_line(), "(New file)");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_STREQ(current_buffer->file_name, dir.file("nothing").c_str());
}

TEST_F(FileCommandsTest, ReadingAnEmptyNameTakesNoLock)
{
    // With a null buffer getcwd allocates the result, hence the free at the end. The test moves
    // into the empty directory because a lock made from an empty name would be a relative path and
    // show up there. The working directory belongs to the whole process, so it is restored before
    // the directory goes away.
    char *here = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(execute_line("read-file"), FALSE);  // the missing argument is an empty name
    EXPECT_EQ(message_line(), "(New file)");
    EXPECT_EQ(dir.entries().size(), 0u);  // no ".lock~"
    EXPECT_EQ(chdir(here), 0);
    free(here);
}

TEST_F(FileCommandsTest, ReadErrorIsReportedAndTruncates)
{
    EXPECT_EQ(read_into_buffer(dir.path().c_str(), FALSE), FALSE);  // a directory opens but cannot be read
    // The open succeeds and the first read fails, so the report carries both the error and a
    // count, here 0.
    EXPECT_EQ(message_line(), "(I/O ERROR, Read 0 lines)");
    EXPECT_NE(current_buffer->flags & BUFFER_TRUNCATED, 0);
}

// A FIFO named as a file to read is not read: the buffer stays empty and
// keeps the name, and inserting it inserts nothing.
TEST_F(FileCommandsTest, FifoIsNotReadAndTheBufferKeepsItsName)
{
    ASSERT_EQ(mkfifo(dir.file("notes").c_str(), 0644), 0);
    set_text("old text");
    EXPECT_EQ(read_into_buffer(dir.file("notes").c_str(), FALSE), FALSE);
    EXPECT_EQ(message_line(), "(" + dir.file("notes") + " is a FIFO, not read)");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_STREQ(current_buffer->file_name, dir.file("notes").c_str());
    // A refused file differs from a read error: nothing was cut short, so the buffer is not marked
    // truncated.
    EXPECT_EQ(current_buffer->flags & (BUFFER_TRUNCATED | BUFFER_CHANGED), 0);
    // The refusal is recorded in the shared file state as well as shown on the message line.
    EXPECT_TRUE(files_state.read_warning);

    // The insert must leave existing text alone, while the read above emptied the buffer.
    set_text("a");
    EXPECT_EQ(insert_file_text(dir.file("notes").c_str()), FALSE);
    EXPECT_EQ(message_line(), "(" + dir.file("notes") + " is a FIFO, not read)");
    EXPECT_EQ(buffer_text(), "a");
}

TEST_F(FileCommandsTest, DiscardChangesAnsweredNoKeepsTheText)
{
    set_text("edited");
    current_buffer->flags |= BUFFER_CHANGED;
    put_file(dir.file("f"), "file\n");
    // The changed flag is what makes the read ask; "n" must stop it before the text, or the flag,
    // is touched.
    fake.queue("n");
    EXPECT_EQ(read_into_buffer(dir.file("f").c_str(), FALSE), FALSE);
    EXPECT_EQ(buffer_text(), "edited");
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
    // The question is still on the message line because a refused read reports nothing after it.
    EXPECT_EQ(message_line(), "Discard changes (y/n)?");
}

// There is no limit on the number of lines: a file is read whole, however
// many it has, and is not marked truncated.
TEST_F(FileCommandsTest, ReadTakesEveryLine)
{
    std::string text;
    for (int i = 0; i < 1000000; ++i) text += "l\n";
    text += "last\n";
    put_file(dir.file("many"), text);
    EXPECT_EQ(read_into_buffer(dir.file("many").c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(Read 1000001 lines)");
    EXPECT_EQ(current_buffer->flags & BUFFER_TRUNCATED, 0);
    // Lines count from 1, so number 1000001 is "last", 4 bytes long. This shows that the end of
    // the file arrived, not just that the count is right.
    EXPECT_EQ(nth_line(current_buffer, 1000001)->used, 4);
}

// Running out of memory stops a read or an insert where it happened: the
// lines read so far stay, the buffer is marked truncated and the report says
// so.
TEST_F(FileCommandsTest, OutOfMemoryStopsTheReadAndKeepsTheLinesRead)
{
    std::string text;
    // Each line holds its own number, so the text of a line tells which line of the file it came
    // from.
    for (int i = 1; i <= 1000; ++i) text += std::to_string(i) + "\n";
    put_file(dir.file("f"), text);

    core_state.line_allocations_left = 500;
    // The status is TRUE although the read stopped early, so a caller must look at the truncated
    // flag to learn that text is missing.
    EXPECT_EQ(read_into_buffer(dir.file("f").c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(OUT OF MEMORY, Read 500 lines)");
    EXPECT_NE(current_buffer->flags & BUFFER_TRUNCATED, 0);
    EXPECT_EQ(std::string(nth_line(current_buffer, 500)->text, 3), "500");
    // The header closes the list of lines, so stepping one past the last line arrives at it.
    // Reaching it at 501 proves that exactly 500 lines are held.
    EXPECT_EQ(nth_line(current_buffer, 501), current_buffer->header);

    set_text("x");
    // The read above set this flag; clearing it lets the last check prove that an insert sets it
    // too.
    current_buffer->flags &= ~BUFFER_TRUNCATED;
    // Set after set_text, so that building the text cannot use up part of the seven.
    core_state.line_allocations_left = 7;
    EXPECT_EQ(insert_file_text(dir.file("f").c_str()), TRUE);
    EXPECT_EQ(message_line(), "(OUT OF MEMORY, Inserted 7 lines)");
    // The lines that did fit stay in file order above the old line, just as after a complete
    // insert.
    EXPECT_EQ(buffer_text(), "1\n2\n3\n4\n5\n6\n7\nx");
    EXPECT_NE(current_buffer->flags & BUFFER_TRUNCATED, 0);
    EXPECT_EQ(core_state.line_allocations_left, -1);  // the seam has gone back to normal
}

TEST_F(FileCommandsTest, LargeFileReadsAndWritesBackWhole)
{
    std::string text;
    std::string line(62, 'x');
    // The last digit follows the line number, so a line lost, doubled or moved in the middle
    // changes the text and is caught by the comparison.
    for (int i = 0; i < 400000; ++i) text += line + std::to_string(i % 10) + "\n";  // 25.2 MB
    put_file(dir.file("big"), text);
    ASSERT_EQ(read_into_buffer(dir.file("big").c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(Read 400000 lines)");
    ASSERT_EQ(write_buffer(dir.file("copy").c_str()), TRUE);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, megabytes each, on
    // failure.
    EXPECT_TRUE(get_file(dir.file("copy")) == text);
}

TEST_F(FileCommandsTest, InsertPutsLinesBeforePointsLine)
{
    set_text("first\nsecond");
    // Point is in the middle of "first", yet the insert does not split that line: whole lines go
    // in above it.
    set_point(1, 3);
    put_file(dir.file("ins"), "x\ny\n");
    EXPECT_EQ(insert_file_text(dir.file("ins").c_str()), TRUE);
    EXPECT_EQ(buffer_text(), "x\ny\nfirst\nsecond");
    EXPECT_EQ(message_line(), "(Inserted 2 lines)");
    // Point stays with its line, which was number 1 and is number 3 after two lines went in above,
    // but moves to the start of it.
    EXPECT_EQ(current_window->dot_line, nth_line(current_buffer, 3));
    EXPECT_EQ(current_window->dot_offset, 0);
    EXPECT_EQ(current_window->mark_line, nth_line(current_buffer, 1));
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
}

TEST_F(FileCommandsTest, InsertedLinesAreUndoneInOneStepAndReadingStartsTheHistoryAfresh)
{
    struct Case {
        int line, offset;  // where point is
        const char *text;  // after the insertion
    } cases[] = {{1, 3, "x\ny\nfirst\nsecond"}, {2, 0, "first\nx\ny\nsecond"}, {3, 0, "first\nsecond\nx\ny"}};
    put_file(dir.file("ins"), "x\ny\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        set_text("first\nsecond");
        set_point(c.line, c.offset);
        ASSERT_EQ(insert_file_text(dir.file("ins").c_str()), TRUE);
        EXPECT_EQ(buffer_text(), c.text);
        // A single undo has to take out both lines, and the single redo below has to bring both
        // back.
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), "first\nsecond");
        // Undoing the only change also takes back the changed flag.
        EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
        ASSERT_EQ(redo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.text);
    }
    // A file read into the buffer leaves nothing to undo.
    put_file(dir.file("f"), "read\n");
    // The redo left the buffer with an unsaved change. Without clearing the flag the read would
    // stop to ask about discarding it, and no key is queued to answer.
    current_buffer->flags &= ~BUFFER_CHANGED;
    ASSERT_EQ(read_into_buffer(dir.file("f").c_str(), FALSE), TRUE);
    EXPECT_EQ(undo(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "(Nothing to undo)");
    EXPECT_EQ(buffer_text(), "read");
}

TEST_F(FileCommandsTest, InsertReportsAndFailures)
{
    set_text("a\nb");
    set_point(2, 0);
    put_file(dir.file("one"), "only\n");
    EXPECT_EQ(insert_file_text(dir.file("one").c_str()), TRUE);
    EXPECT_EQ(message_line(), "(Inserted 1 line)");
    EXPECT_EQ(buffer_text(), "a\nonly\nb");
    put_file(dir.file("empty"), "");
    EXPECT_EQ(insert_file_text(dir.file("empty").c_str()), TRUE);
    // The insert report uses the singular for 0, where the read report says "0 lines".
    EXPECT_EQ(message_line(), "(Inserted 0 line)");
    // Nothing went in between them, so mark and point share a line.
    EXPECT_EQ(current_window->mark_line, current_window->dot_line);

    set_text("a");
    // Cleared so that the mode flag checked below can only come from the insert that fails.
    current_window->flags = 0;
    EXPECT_EQ(insert_file_text(dir.file("none").c_str()), FALSE);
    EXPECT_EQ(message_line(), "(No such file)");
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
    EXPECT_NE(current_window->flags & WINDOW_MODE, 0);  // the mode line shows the change
}

// A global, because a bound command is a plain function and has nowhere else to keep a count.
int hook_runs = 0;
// Has the signature of a command, so that bind_key accepts it; both arguments are ignored.
int count_hook_run(int, int)
{
    ++hook_runs;
    return TRUE;
}

TEST_F(FileCommandsTest, FindFileAgainShowsTheOldBuffer)
{
    ASSERT_EQ(bind_key(HOOK_BUFFER, count_hook_run), TRUE);
    put_file(dir.file("f.txt"), "disk\n");
    EXPECT_EQ(find_file_buffer(dir.file("f.txt").c_str(), FALSE), TRUE);
    EXPECT_EQ(hook_runs, 1);
    Buffer *b = current_buffer;
    EXPECT_STREQ(b->name, "f.txt");
    // The disk copy now differs from the buffer, so finding "disk" again below proves that the
    // second find did not read the file.
    put_file(dir.file("f.txt"), "changed on disk\n");
    switch_buffer(find_buffer("main", FALSE, 0));
    // Switching to "main" can itself run the hook, so counting starts after it.
    hook_runs = 0;
    EXPECT_EQ(find_file_buffer(dir.file("f.txt").c_str(), FALSE), TRUE);
    EXPECT_EQ(current_buffer, b);
    EXPECT_EQ(buffer_text(), "disk");
    EXPECT_EQ(message_line(), "(Old buffer)");
    EXPECT_EQ(hook_runs, 2);  // once by the switch, once more for the old buffer
    // Takes count_hook_run off the hook, so that later buffer switches do not run it.
    reset_bindings();
}

TEST_F(FileCommandsTest, SameBaseNameAsksForABufferName)
{
    // Two files with the same last part both want the buffer name "x.c", which is what brings up
    // the question.
    ASSERT_EQ(mkdir(dir.file("one").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("two").c_str(), 0755), 0);
    put_file(dir.file("one/x.c"), "one\n");
    put_file(dir.file("two/x.c"), "two\n");
    ASSERT_EQ(find_file_buffer(dir.file("one/x.c").c_str(), FALSE), TRUE);
    // The answer must be waiting before the second find, which asks for a name as soon as "x.c"
    // turns out to be taken.
    fake.queue("other\r");
    ASSERT_EQ(find_file_buffer(dir.file("two/x.c").c_str(), FALSE), TRUE);
    EXPECT_STREQ(current_buffer->name, "other");
    EXPECT_EQ(buffer_text(), "two");
    EXPECT_EQ(buffer_text(find_buffer("x.c", FALSE, 0)), "one");
}

TEST_F(FileCommandsTest, EmptyBufferNameReusesTheBuffer)
{
    ASSERT_EQ(mkdir(dir.file("one").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("two").c_str(), 0755), 0);
    put_file(dir.file("one/x.c"), "one\n");
    put_file(dir.file("two/x.c"), "two\n");
    ASSERT_EQ(find_file_buffer(dir.file("one/x.c").c_str(), FALSE), TRUE);
    Buffer *first = current_buffer;
    // Leaves the buffer before it is reused; the window count of 1 at the end shows that coming
    // back counted the window once.
    switch_buffer(find_buffer("main", FALSE, 0));
    // Return alone is an empty name, which means taking over the buffer already called "x.c": its
    // text is replaced and no second buffer is made.
    fake.queue("\r");
    ASSERT_EQ(find_file_buffer(dir.file("two/x.c").c_str(), FALSE), TRUE);
    EXPECT_EQ(current_buffer, first);
    EXPECT_EQ(buffer_text(), "two");
    EXPECT_EQ(current_window->dot_line, first->header->next);
    EXPECT_EQ(first->window_count, 1);
}

TEST_F(FileCommandsTest, CommandLineWithoutABufferNameReusesTheBuffer)
{
    ASSERT_EQ(mkdir(dir.file("one").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("two").c_str(), 0755), 0);
    put_file(dir.file("one/x.c"), "one\n");
    put_file(dir.file("two/x.c"), "two\n");
    find_buffer("", TRUE, 0);  // an empty name is taken too
    ASSERT_EQ(find_file_buffer(dir.file("one/x.c").c_str(), FALSE), TRUE);
    Buffer *first = current_buffer;
    // The command line gives the file but no buffer name, and the missing argument counts as an
    // empty one. The buffer made above has that very name, so the find must settle on reuse
    // without treating it as one more name that is taken.
    std::string line = "find-file \"" + dir.file("two/x.c") + "\"";
    EXPECT_EQ(execute_line(line.c_str()), TRUE);  // used to ask "Buffer name: " for ever
    EXPECT_EQ(current_buffer, first);
    EXPECT_EQ(buffer_text(), "two");
}

TEST_F(FileCommandsTest, MakeBufferName)
{
    // The name starts after the last slash, ends before a semicolon and is cut to 15 bytes:
    // "/tmp/x.c;3" gives "x.c", and the 16 letters a to p lose the p. A path that ends in a slash
    // gives an empty name.
    struct Case {
        const char *file;
        const char *name;
        bool utf8 = false;
    } cases[] = {
        {"/tmp/x.c;3", "x.c"},
        {"plain", "plain"},
        {"dir/sub/", ""},
        {"/a/sixteen_chars_.txt", "sixteen_chars_."},
        {"abcdefghijklmnop", "abcdefghijklmno"},
        // Under a UTF-8 locale the name ends between whole characters.
        {"abcdefghijklm\xE4\xB8\xAD.c", "abcdefghijklm", true},
        {"abcdefghijkl\xE4\xB8\xAD.c", "abcdefghijkl\xE4\xB8\xAD", true},
        {"abcdefghijklm\xE4\xB8\xAD.c", "abcdefghijklm\xE4\xB8", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The wide character takes 3 bytes. After 13 letters it would end at byte 16, so UTF-8
        // mode drops it whole; after 12 it ends at byte 15 and just fits. Without UTF-8 mode the
        // cut falls at byte 15 and leaves two of its bytes.
        set_utf8_text(c.utf8);
        char name[BUFFER_NAME_SIZE];
        make_buffer_name(name, c.file);
        EXPECT_STREQ(name, c.name);
    }
    set_utf8_text(false);
}

TEST_F(FileCommandsTest, MakeUniqueName)
{
    // A free name is returned as it is. A taken one gets a digit that counts up, and after 9
    // another digit follows while there is room, so "x9" leads to "x90". At 15 bytes the digit
    // replaces the last letter instead, and a 9 there carries to the left: "abcdefghijkl999"
    // becomes "abcdefghijk1000".
    struct Case {
        std::vector<const char *> taken;
        const char *start;
        const char *result;
    } cases[] = {
        {{"main0"}, "main", "main1"},
        {{"x", "x0", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9"}, "x", "x90"},
        {{}, "free", "free"},
        {{"abcdefghijklmno"}, "abcdefghijklmno", "abcdefghijklmn0"},
        {{"abcdefghijklmn9", "abcdefghijklm10"}, "abcdefghijklmn9", "abcdefghijklm11"},
        {{"abcdefghijkl999"}, "abcdefghijkl999", "abcdefghijk1000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        // Buffers made for the previous case would still hold their names and change the result.
        fresh_editor();
        for (const char *t : c.taken) find_buffer(t, TRUE, 0);
        char name[BUFFER_NAME_SIZE];
        velmo::strncpy(name, c.start, BUFFER_NAME_SIZE - 1);
        EXPECT_EQ(make_unique_name(name), TRUE);
        EXPECT_STREQ(name, c.result);
    }
}

TEST_F(FileCommandsTest, MakeUniqueNameFailsWhenNoNameIsLeft)
{
    // All 15 bytes are nines, so there is neither room for another digit nor a letter for the
    // carry to replace.
    find_buffer("999999999999999", TRUE, 0);
    char name[BUFFER_NAME_SIZE] = "999999999999999";
    EXPECT_EQ(make_unique_name(name), FALSE);
    EXPECT_EQ(message_line(), "%Cannot make a unique buffer name");
}

TEST_F(FileCommandsTest, SaveFileCases)
{
    set_text("text");
    // Names the buffer without reading or creating a file, so the directory stays empty until a
    // save really writes.
    velmo::strncpy(current_buffer->file_name, dir.file("s").c_str(), FILE_NAME_SIZE - 1);
    EXPECT_EQ(save_file(FALSE, 1), TRUE);  // unchanged: nothing written
    EXPECT_EQ(dir.entries().size(), 0u);

    // The changed flag gets the save past its early return; the truncated flag makes it ask first,
    // because the buffer may hold only part of the file.
    current_buffer->flags |= BUFFER_CHANGED | BUFFER_TRUNCATED;
    fake.queue("n");
    EXPECT_EQ(save_file(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "(Aborted)");
    EXPECT_EQ(dir.entries().size(), 0u);

    // The refused save left both flags set, so the same call asks again and this time goes
    // through.
    fake.queue("y");
    EXPECT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_EQ(get_file(dir.file("s")), "text\n");

    // An unchanged buffer would return TRUE, as in the first call, and the missing name would not
    // be reported.
    current_buffer->flags |= BUFFER_CHANGED;
    current_buffer->file_name[0] = '\0';
    EXPECT_EQ(save_file(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "No file name");
}

TEST_F(FileCommandsTest, RestrictedModeRefusesFileCommands)
{
    restricted = 1;
    // No keys are queued, so each command has to refuse before it asks for a file name.
    for (CommandFunction c : {read_file, insert_file, find_file, view_file, write_file, change_file_name}) {
        fake.clear_log();
        EXPECT_EQ(c(FALSE, 1), FALSE);
        EXPECT_EQ(message_line(), "(That command is RESTRICTED)");
    }
    // The setting is global; left on, it would make the file commands of later tests refuse.
    restricted = 0;
}

TEST_F(FileCommandsTest, ViewOfANewFileDoesNotSetView)
{
    fake.queue(dir.file("nofile") + "\r");
    // The missing file makes the find return FALSE, and VIEW is then not set, so the new empty
    // buffer can still be edited.
    EXPECT_EQ(view_file(FALSE, 1), FALSE);
    EXPECT_EQ(current_buffer->modes & MODE_VIEW, 0);

    put_file(dir.file("v"), "see\n");
    fake.queue(dir.file("v") + "\r");
    EXPECT_EQ(view_file(FALSE, 1), TRUE);
    EXPECT_NE(current_buffer->modes & MODE_VIEW, 0);
    EXPECT_EQ(save_file(FALSE, 1), FALSE);  // VIEW refuses it
}

TEST_F(FileCommandsTest, ChangeFileNameLeavesViewMode)
{
    current_buffer->modes |= MODE_VIEW;
    // Only the buffer's name changes; no file called "renamed" has to exist.
    fake.queue("renamed\r");
    EXPECT_EQ(change_file_name(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->file_name, "renamed");
    EXPECT_EQ(current_buffer->modes & MODE_VIEW, 0);
    // An empty answer is accepted and clears the name.
    fake.queue("\r");
    EXPECT_EQ(change_file_name(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->file_name, "");
}

TEST_F(FileCommandsTest, WriteFileNamesTheBuffer)
{
    set_text("w");
    current_buffer->flags |= BUFFER_CHANGED;
    fake.queue(dir.file("w") + "\r");
    // The target does not exist yet, so the name is the only thing asked for. A successful write
    // takes over that name and clears the changed flag.
    EXPECT_EQ(write_file(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->file_name, dir.file("w").c_str());
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
    EXPECT_EQ(get_file(dir.file("w")), "w\n");
}

// write-file typed at the keyboard asks before writing over a file other
// than the buffer's own; n or the abort key write nothing.
TEST_F(FileCommandsTest, WriteFileAsksBeforeWritingOverAnotherFile)
{
    // Whether to ask depends on which file the name leads to, not on its spelling: "link" leads to
    // "own", so it counts as the buffer's own file. In "xY" the x is no answer and is passed over,
    // and the capital Y counts as yes.
    struct Case {
        const char *what;
        const char *target;  // below dir; "own" is the buffer's file, "link" a link to it
        const char *keys;    // typed after the name
        int result;
        bool asked;
        bool written;
    } cases[] = {
        {"new file", "new", "", TRUE, false, true},
        {"another file, y", "other", "y", TRUE, true, true},
        {"another file, n", "other", "n", FALSE, true, false},
        {"another file, abort", "other", "\x07", ABORT, true, false},
        {"another file, other keys then y", "other", "xY", TRUE, true, true},
        {"its own file", "own", "", TRUE, false, true},
        {"its own file by another name", "link", "", TRUE, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("new"));
        // Earlier cases write over these files, so each case puts the original text back.
        put_file(dir.file("other"), "other text\n");
        put_file(dir.file("own"), "own text\n");
        std::filesystem::remove_all(dir.file("link"));
        // The relative target is resolved from the link's own directory, so it leads to "own"
        // beside it. The old link is removed first because symlink fails if the name exists.
        ASSERT_EQ(symlink("own", dir.file("link").c_str()), 0);
        set_text("buffer text");
        velmo::strncpy(current_buffer->file_name, dir.file("own").c_str(), FILE_NAME_SIZE - 1);
        current_buffer->flags |= BUFFER_CHANGED;
        fake.queue(dir.file(c.target) + "\r" + c.keys);
        // Emptied so that a question found below was asked in this case and not in an earlier one.
        fake.output.clear();
        EXPECT_EQ(write_file(FALSE, 1), c.result);
        // Looks through all the output, because a later message has replaced the question on the
        // message line by now.
        EXPECT_EQ(fake.output.find("File exists, overwrite (y/n)? ") != std::string::npos, c.asked);
        if (c.written) {
            EXPECT_EQ(get_file(dir.file(c.target)), "buffer text\n");
            EXPECT_STREQ(current_buffer->file_name, dir.file(c.target).c_str());
        } else {
            EXPECT_EQ(message_line(), "(Aborted)");
            EXPECT_EQ(get_file(dir.file("other")), "other text\n");
            EXPECT_STREQ(current_buffer->file_name, dir.file("own").c_str());
            EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
        }
        // A key left over would mean that the question ended too early, for example at the x of
        // "xY", and it would also answer a prompt in the next case.
        EXPECT_TRUE(fake.input.empty());
    }
}

// From a command line (a macro, a start-up file) write-file asks nothing.
TEST_F(FileCommandsTest, WriteFileFromACommandLineWritesOverUnasked)
{
    put_file(dir.file("other"), "other text\n");
    set_text("buffer text");
    // The file exists and is not the buffer's own, which makes the typed command ask; no keys are
    // queued here, so a question would get no answer.
    EXPECT_EQ(execute_line(("write-file " + dir.file("other")).c_str()), TRUE);
    EXPECT_EQ(get_file(dir.file("other")), "buffer text\n");
    EXPECT_EQ(message_line(), "(Wrote 1 line)");
}

}  // namespace
