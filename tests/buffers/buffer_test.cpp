// Buffers: switching, clearing, deleting, renaming, next-buffer and the
// buffer list.
#include <gtest/gtest.h>

#include <string>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "core/line.hpp"
#include "macro/command_line.hpp"
#include "files/file_commands.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string message_line() { return fake.row(fake.rows - 1); }

const char *const HEADINGS =
    "ACT MODES        Size Buffer        File\n"
    "--- -----        ---- ------        ----\n"
    "    .........         Global Modes\n";

std::string list_text(int all = FALSE)
{
    EXPECT_EQ(make_buffer_list(all), TRUE);
    return buffer_text(list_buffer);
}

// A buffer named `name` for the file `name` in `dir`, holding `text`, not yet
// read: its file is read when it is first shown.
Buffer *unread_buffer(TempDir &dir, const char *name, const char *text)
{
    put_file(dir.file(name), text);
    Buffer *b = find_buffer(name, TRUE, 0);
    velmo::strncpy(b->file_name, dir.file(name).c_str(), FILE_NAME_SIZE - 1);
    b->active = 0;
    return b;
}

class BufferTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

TEST_F(BufferTest, FreshListLayout)
{
    EXPECT_EQ(list_text(), std::string(HEADINGS) + "@   .........       0 main");
}

TEST_F(BufferTest, ListColumnsForFlagsModesSizesAndFiles)
{
    set_text("abc\nde");  // 4 + 3 bytes
    current_buffer->flags |= BUFFER_CHANGED | BUFFER_TRUNCATED;
    current_buffer->modes = MODE_WRAP | MODE_VIEW | MODE_ASAVE;
    velmo::strncpy(current_buffer->file_name, "/tmp/main.txt", FILE_NAME_SIZE - 1);
    Buffer *unread = find_buffer("fourteen_chars", TRUE, 0);
    unread->active = 0;
    velmo::strncpy(unread->file_name, "f14", FILE_NAME_SIZE - 1);
    Buffer *longest = find_buffer("fifteen_chars__", TRUE, 0);
    velmo::strncpy(longest->file_name, "f15", FILE_NAME_SIZE - 1);
    global_modes = MODE_CMODE;
    EXPECT_EQ(list_text(),
              "ACT MODES        Size Buffer        File\n"
              "--- -----        ---- ------        ----\n"
              "    .C.......         Global Modes\n"
              "@   .........       0 fifteen_chars__f15\n"
              "    .........       0 fourteen_charsf14\n"
              "@*# W...V...A       7 main          /tmp/main.txt");
}

TEST_F(BufferTest, HugeBufferWidensTheSizeColumn)
{
    std::string big(12345678 - 1, 'x');  // one line, plus its newline
    set_text(big);
    find_buffer("other", TRUE, 0);
    velmo::strncpy(current_buffer->file_name, "f", FILE_NAME_SIZE - 1);
    std::string list = list_text();
    EXPECT_EQ(list,
              "ACT MODES         Size Buffer        File\n"
              "--- -----         ---- ------        ----\n"
              "    .........          Global Modes\n"
              "@   ......... 12345678 main          f\n"
              "@   .........        0 other");
}

TEST_F(BufferTest, NewBuffersAreListedInNameOrder)
{
    for (const char *name : {"b", "a", "c"}) find_buffer(name, TRUE, 0);
    std::string list = list_text();
    size_t a = list.find(" a\n"), b = list.find(" b\n"), c = list.find(" c\n");
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(list.find("*List*"), std::string::npos);
    std::string all = list_text(TRUE);
    size_t row = all.rfind('\n', all.find("*List*"));
    ASSERT_NE(all.find("*List*"), std::string::npos);
    EXPECT_EQ(all.substr(row + 1, 14), "@   ......... ");  // the list itself is active
}

TEST_F(BufferTest, UnreadBufferIsReadOnFirstDisplay)
{
    TempDir dir;
    Buffer *b = unread_buffer(dir, "later.txt", "one\ntwo\n");
    global_modes = MODE_EXACT;
    EXPECT_EQ(list_text().find("    .........       0 later.txt"), std::string(HEADINGS).size());
    EXPECT_EQ(switch_buffer(b), TRUE);
    EXPECT_EQ(current_buffer, b);
    EXPECT_EQ(current_window->buffer, b);
    EXPECT_EQ(buffer_text(), "one\ntwo");
    EXPECT_EQ(current_window->dot_line, b->header->next);
    EXPECT_EQ(b->active, 1);
    EXPECT_NE(b->modes & MODE_EXACT, 0);
    EXPECT_EQ(b->window_count, 1);
    EXPECT_EQ(find_buffer("main", FALSE, 0)->window_count, 0);
    EXPECT_EQ(list_text().find("@   ...E.....       8 later.txt"), std::string(HEADINGS).size());
}

TEST_F(BufferTest, SwitchingBackRestoresPoint)
{
    set_text("l1\nl2\nl3");
    set_point(2, 1);
    Buffer *main_buffer = current_buffer;
    Buffer *other = find_buffer("other", TRUE, 0);
    switch_buffer(other);
    EXPECT_EQ(current_window->dot_line, other->header);
    switch_buffer(main_buffer);
    EXPECT_EQ(current_window->dot_line, nth_line(main_buffer, 2));
    EXPECT_EQ(current_window->dot_offset, 1);
}

TEST_F(BufferTest, NextBuffer)
{
    EXPECT_EQ(next_buffer(FALSE, 1), FALSE);  // only "main" and the invisible list
    for (const char *name : {"a", "b", "c"}) find_buffer(name, TRUE, 0);
    free_buffer(find_buffer("main", FALSE, 0));  // shown: refused
    switch_buffer(find_buffer("c", FALSE, 0));
    ASSERT_EQ(free_buffer(find_buffer("main", FALSE, 0)), TRUE);
    struct Case {
        const char *from;
        int f, n;
        int result;
        const char *to;
    } cases[] = {
        {"c", FALSE, 1, TRUE, "a"},
        {"a", TRUE, 2, TRUE, "c"},
        {"a", TRUE, 0, FALSE, "a"},
        {"b", TRUE, -1, FALSE, "b"},
        {"b", FALSE, 7, TRUE, "c"},  // without an argument n is 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " n=" + std::to_string(c.n));
        switch_buffer(find_buffer(c.from, FALSE, 0));
        EXPECT_EQ(next_buffer(c.f, c.n), c.result);
        EXPECT_STREQ(current_buffer->name, c.to);
    }
}

TEST_F(BufferTest, NextBufferWithAHugeCountGoesRoundOnce)
{
    for (const char *name : {"a", "b"}) find_buffer(name, TRUE, 0);
    // Stepping 2^31 times would not finish within the test's time limit.
    EXPECT_EQ(next_buffer(TRUE, 2147483647), TRUE);  // three visible buffers: a full round is 3 steps
    EXPECT_STREQ(current_buffer->name, "a");
    EXPECT_EQ(next_buffer(TRUE, 2147483645), TRUE);  // two steps past whole rounds
    EXPECT_STREQ(current_buffer->name, "main");

    fresh_editor();  // from the invisible list, "main" is the only buffer to go to
    switch_buffer(list_buffer);
    EXPECT_EQ(next_buffer(TRUE, 2), FALSE);
    EXPECT_EQ(current_buffer, list_buffer);
    EXPECT_EQ(next_buffer(TRUE, 1), TRUE);
    EXPECT_STREQ(current_buffer->name, "main");
}

TEST_F(BufferTest, NameBufferFromACommandLineWithoutAFreeName)
{
    find_buffer("taken", TRUE, 0);
    EXPECT_EQ(execute_line("name-buffer taken"), FALSE);  // the line runs out: an empty name
    EXPECT_STREQ(current_buffer->name, "main");
    find_buffer("", TRUE, 0);  // a buffer made from a file name ending in "/"
    EXPECT_EQ(execute_line("name-buffer taken"), FALSE);  // used to ask again for ever
    EXPECT_STREQ(current_buffer->name, "main");
    EXPECT_EQ(execute_line("name-buffer free"), TRUE);
    EXPECT_STREQ(current_buffer->name, "free");
}

TEST_F(BufferTest, ClearAndFreeRefusals)
{
    set_text("keep me");
    current_buffer->flags |= BUFFER_CHANGED;
    fake.queue("n");
    EXPECT_EQ(clear_buffer(current_buffer), FALSE);
    EXPECT_EQ(buffer_text(), "keep me");
    EXPECT_EQ(message_line(), "Discard changes (y/n)?");
    EXPECT_EQ(free_buffer(current_buffer), FALSE);
    EXPECT_EQ(message_line(), "Buffer is being displayed");
    fake.queue("y");
    EXPECT_EQ(clear_buffer(current_buffer), TRUE);
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(current_window->dot_line, current_buffer->header);
}

TEST_F(BufferTest, SelectBufferCreatesWithGlobalModes)
{
    global_modes = MODE_WRAP | MODE_MAGIC;
    fake.queue("fresh\r");
    EXPECT_EQ(select_buffer(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->name, "fresh");
    EXPECT_EQ(current_buffer->modes, MODE_WRAP | MODE_MAGIC);
    EXPECT_EQ(buffer_text(), "");
}

TEST_F(BufferTest, DeleteBuffer)
{
    Buffer *b = find_buffer("scratch", TRUE, 0);
    Line *l = allocate_line(1);
    l->text[0] = 'z';
    l->next = l->prev = b->header;
    b->header->next = b->header->prev = l;
    b->flags |= BUFFER_CHANGED;

    fake.queue("scratch\rn");
    EXPECT_EQ(delete_buffer(FALSE, 1), FALSE);
    EXPECT_EQ(find_buffer("scratch", FALSE, 0), b);
    EXPECT_EQ(message_line(), "Discard changes (y/n)?");

    fake.queue("scratch\ry");
    EXPECT_EQ(delete_buffer(FALSE, 1), TRUE);
    EXPECT_EQ(find_buffer("scratch", FALSE, 0), nullptr);

    fake.queue("nothing\r");
    EXPECT_EQ(delete_buffer(FALSE, 1), TRUE);
    fake.queue("*List*\r");
    EXPECT_EQ(delete_buffer(FALSE, 1), TRUE);
    EXPECT_EQ(find_buffer("*List*", FALSE, 0), list_buffer);
    fake.queue("main\r");
    EXPECT_EQ(delete_buffer(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "Buffer is being displayed");
}

// A file read into the list's buffer makes it visible, but it stays the
// list's buffer: delete-buffer leaves it, and list-buffers still has it.
TEST_F(BufferTest, DeleteBufferLeavesTheListBufferAfterAFileWasReadIntoIt)
{
    TempDir dir;
    put_file(dir.file("notes"), "notes\n");
    ASSERT_EQ(list_buffers(FALSE, 1), TRUE);
    ASSERT_EQ(next_window(FALSE, 1), TRUE);
    ASSERT_EQ(read_into_buffer(dir.file("notes").c_str(), FALSE), TRUE);
    ASSERT_EQ(next_window(FALSE, 1), TRUE);
    ASSERT_EQ(delete_other_windows(FALSE, 1), TRUE);
    ASSERT_EQ(list_buffer->window_count, 0);

    fake.queue("*List*\r");
    EXPECT_EQ(delete_buffer(FALSE, 1), TRUE);
    ASSERT_EQ(find_buffer("*List*", FALSE, 0), list_buffer);
    EXPECT_EQ(buffer_text(list_buffer), "notes");
    EXPECT_EQ(free_buffer(list_buffer), FALSE);  // nor by the commands that free buffers they find by name
    ASSERT_EQ(find_buffer("*List*", FALSE, 0), list_buffer);
    EXPECT_EQ(list_buffers(FALSE, 1), TRUE);
    EXPECT_NE(buffer_text(list_buffer).find("main"), std::string::npos);
}

// While a buffer's file is read on its first display, the buffer is current
// but not yet in the window; a read hook that deletes it is refused, as for
// any current buffer.
TEST_F(BufferTest, ReadHookCannotDeleteTheBufferBeingRead)
{
    TempDir dir;
    Buffer *b = unread_buffer(dir, "late", "late text\n");
    ASSERT_EQ(execute_line("bind-to-key delete-buffer M-FNR"), TRUE);
    fake.queue("late\r");
    EXPECT_EQ(switch_buffer(b), TRUE);
    ASSERT_EQ(find_buffer("late", FALSE, 0), b);
    EXPECT_EQ(current_buffer, b);
    EXPECT_EQ(buffer_text(b), "late text");
    EXPECT_EQ(b->window_count, 1);
}

int windows_showing(const Buffer *b)
{
    int count = 0;
    for (const Window *w = window_list; w != nullptr; w = w->next) count += w->buffer == b;
    return count;
}

// A read hook that switches to another buffer while a file is read on its
// first display leaves the windows as that switch made them: the current
// buffer is the one the window shows, and every count of windows is right.
TEST_F(BufferTest, ReadHookThatSwitchesBuffersLeavesWindowsConsistent)
{
    TempDir dir;
    Buffer *b = unread_buffer(dir, "late", "late text\n");
    find_buffer("other", TRUE, 0);
    ASSERT_EQ(execute_line("bind-to-key select-buffer M-FNR"), TRUE);
    fake.queue("other\r");
    EXPECT_EQ(switch_buffer(b), TRUE);
    EXPECT_EQ(current_buffer, current_window->buffer);
    EXPECT_STREQ(current_buffer->name, "other");
    for (const Buffer *each = buffer_list; each != nullptr; each = each->next) {
        SCOPED_TRACE(each->name);
        EXPECT_EQ(each->window_count, windows_showing(each));
    }
    EXPECT_EQ(buffer_text(b), "late text");
    EXPECT_EQ(b->active, 1);
}

TEST_F(BufferTest, NameBufferAsksAgainForATakenName)
{
    find_buffer("taken", TRUE, 0);
    fake.queue("taken\rmine\r");
    EXPECT_EQ(name_buffer(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->name, "mine");
    EXPECT_TRUE(fake.input.empty());
    fake.queue("mine\r");  // its own name is fine
    EXPECT_EQ(name_buffer(FALSE, 1), TRUE);
    fake.queue("\r");
    EXPECT_EQ(name_buffer(FALSE, 1), FALSE);
    EXPECT_STREQ(current_buffer->name, "mine");
}

TEST_F(BufferTest, UnmarkBuffer)
{
    current_buffer->flags |= BUFFER_CHANGED;
    EXPECT_TRUE(changed_buffers_exist());
    EXPECT_EQ(unmark_buffer(FALSE, 1), TRUE);
    EXPECT_FALSE(changed_buffers_exist());
    list_buffer->flags |= BUFFER_CHANGED;
    EXPECT_FALSE(changed_buffers_exist());  // invisible buffers do not count
}

TEST_F(BufferTest, ListBuffersSplitsAndKeepsTheCursor)
{
    Window *before = current_window;
    EXPECT_EQ(list_buffers(FALSE, 1), TRUE);
    ASSERT_NE(window_list->next, nullptr);
    EXPECT_EQ(current_window, before);
    EXPECT_EQ(current_buffer, before->buffer);
    Window *other = window_list == before ? before->next : window_list;
    EXPECT_EQ(other->buffer, list_buffer);
    EXPECT_EQ(list_buffer->window_count, 1);
    EXPECT_EQ(other->dot_line, list_buffer->header->next);
    EXPECT_EQ(find_buffer("main", FALSE, 0)->window_count, 1);
    EXPECT_EQ(list_buffers(TRUE, 1), TRUE);  // shown already: no new window
    EXPECT_EQ(window_list->next->next, nullptr);
    EXPECT_NE(buffer_text(list_buffer).find("*List*"), std::string::npos);
}

// A file read into the list's buffer makes it an ordinary buffer, which
// the next list-buffers must not wipe with the user's changes unasked; a
// list buffer that is only the list is rebuilt without a question.
TEST_F(BufferTest, ListBuffersAsksBeforeWipingAFileReadIntoTheList)
{
    struct Case {
        const char *answer;
        int result;
        bool kept;
    } cases[] = {{"n", FALSE, true}, {"y", TRUE, false}};
    TempDir dir;
    put_file(dir.file("notes"), "notes\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        fresh_editor();
        ASSERT_EQ(list_buffers(FALSE, 1), TRUE);
        ASSERT_EQ(next_window(FALSE, 1), TRUE);
        ASSERT_EQ(current_buffer, list_buffer);
        ASSERT_EQ(read_into_buffer(dir.file("notes").c_str(), FALSE), TRUE);
        ASSERT_EQ(insert_chars(1, 'X'), TRUE);
        fake.queue(c.answer);
        EXPECT_EQ(list_buffers(FALSE, 1), c.result);
        EXPECT_EQ(buffer_text(list_buffer) == "Xnotes", c.kept) << buffer_text(list_buffer);
        EXPECT_EQ((list_buffer->flags & BUFFER_CHANGED) != 0, c.kept);
    }
    fresh_editor();
    list_buffer->flags |= BUFFER_CHANGED;
    fake.queue("n");
    EXPECT_EQ(list_buffers(FALSE, 1), TRUE);  // no question: the "n" is left unread
    EXPECT_NE(buffer_text(list_buffer).find("main"), std::string::npos);
}

}  // namespace
