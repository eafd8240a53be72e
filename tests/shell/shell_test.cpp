// Shell commands: the order in which the terminal is handed to the child and
// taken back, the refusals, the "command" buffer and the filter, and that no
// working file or file descriptor is left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "files/temp_dir.hpp"
#include "macro/command_line.hpp"
#include "shell/shell.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// The fake keeps flushes only as a count: log them with the other operations.
void logging_flush()
{
    ++fake.flushes;
    fake.ops += "flush\n";
}

// Counts the directory entries, which include "." and ".." and the descriptor opendir itself
// holds. That surplus is the same on both sides of a comparison, so the number has meaning only
// against another call's result.
int open_descriptors()
{
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    if (d == nullptr) return -1;
    while (readdir(d) != nullptr) ++n;
    closedir(d);
    return n;
}

// The terminal operations of the hand-back, from `before` operations ahead
// of the first close (the prompt's own flushes come earlier).
std::vector<std::string> hand_back(size_t before = 1)
{
    // Works on the newline-separated log in fake.ops. An entry must end in a newline: without one,
    // find gives npos, end + 1 wraps to 0 and the scan starts over. Stubs that append to the log
    // have to keep to this.
    std::vector<std::string> all;
    size_t at = 0;
    while (at < fake.ops.size()) {
        size_t end = fake.ops.find('\n', at);
        std::string op = fake.ops.substr(at, end - at);
        at = end + 1;
        // Entries outside this set, such as erase_page, are dropped, so the expected lists stay
        // free of drawing. A move is matched by its prefix because the entry carries its
        // coordinates, as in "move 23 0".
        if (op == "open" || op == "close" || op == "keyboard_open" || op == "keyboard_close" || op == "flush" ||
            op.rfind("move", 0) == 0)
            all.push_back(op);
    }
    size_t first_close = 0;
    while (first_close < all.size() && all[first_close] != "close") ++first_close;
    // With no close in the log there was no hand-back; the empty list then fails the comparison
    // with an expected sequence.
    if (first_close == all.size()) return {};
    // For flush, flush, close and before = 1, first_close is 2 and the result starts at index 1,
    // the nearer flush. When fewer operations than asked for come before the close, it starts at 0
    // instead of wrapping below zero.
    return std::vector<std::string>(all.begin() + (first_close > before ? first_close - before : 0), all.end());
}

using Ops = std::vector<std::string>;

// The whole screen was redrawn once the terminal came back, before anything
// the command goes on to ask or say.
bool redrawn_on_return()
{
    // The leading newline keeps "keyboard_open" from matching as "open". It also means an open
    // that is the very first log entry is not found, which does no harm here because a flush and a
    // close come ahead of it.
    size_t open = fake.ops.rfind("\nopen\n");
    return open != std::string::npos && fake.ops.find("erase_page", open) != std::string::npos;
}

// The first n of the operations: what the reading of the output does after
// the terminal is back belongs to the file commands.
Ops first(Ops ops, size_t n)
{
    // Only shortens. Growing the list with resize would pad it with empty strings and hide in the
    // failure output how many operations were really logged.
    if (ops.size() > n) ops.resize(n);
    return ops;
}

// Points TMPDIR at an empty directory and records the number of open descriptors before a test
// body runs, so expect_clean can tell afterwards whether a command left something behind. Files
// the tests make on purpose belong in dir, since whatever is found in tmp counts as a leftover.
class ShellTest : public ::testing::Test {
protected:
    TempDir dir;     // working directory of the test's files
    TempDir tmp;     // TMPDIR: where the private working files go
    std::string saved_tmpdir;
    // Tells an unset TMPDIR from one set to an empty string, so TearDown can restore either state
    // exactly.
    bool had_tmpdir = false;
    int descriptors = 0;

    void SetUp() override
    {
        fresh_editor();
        // Installed after fresh_editor. Tests that call fresh_editor again and then compare
        // flushes install it again themselves.
        term.flush = logging_flush;
        const char *t = getenv("TMPDIR");
        had_tmpdir = t != nullptr;
        // Copied before the setenv below, which may invalidate the pointer getenv returned.
        if (had_tmpdir) saved_tmpdir = t;
        setenv("TMPDIR", tmp.path().c_str(), 1);
        // Taken last, so descriptors opened during the set-up are part of the baseline and not
        // reported as leaks.
        descriptors = open_descriptors();
    }
    // Runs even when an ASSERT ends the test body early, so a changed TMPDIR does not reach the
    // next test.
    void TearDown() override
    {
        if (had_tmpdir)
            setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    void expect_clean() const
    {
        EXPECT_TRUE(tmp.entries().empty()) << "working files left behind";
        EXPECT_EQ(open_descriptors(), descriptors) << "file descriptors leaked";
    }
    // The commands under test create this file, so its existence shows that a child really ran. It
    // lies in dir, outside the directory expect_clean requires to be empty.
    std::string marker() const { return dir.file("marker"); }
    bool marker_exists() const { return access(marker().c_str(), F_OK) == 0; }
};

// ---- shell-command and execute-program --------------------------------------

TEST_F(ShellTest, ShellCommandHandsTheTerminalBackAndWaitsForReturnOrSpace)
{
    struct Case {
        const char *end_key;
    } cases[] = {{"\r"}, {" "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end_key[0] == '\r' ? "return" : "space");
        // The editor is not renewed between the cases, so the log is emptied here; otherwise
        // hand_back would find the first close of the previous case.
        fake.clear_log();
        // The keys up to the first return answer the command prompt. Then x, q and ^G must be
        // swallowed by the wait, and end_key must end it, which leaves the queue empty.
        fake.queue("echo ran > " + marker() + "\rxq\x07" + c.end_key);
        ASSERT_EQ(shell_command(FALSE, 1), TRUE);
        EXPECT_TRUE(marker_exists());
        EXPECT_TRUE(fake.input.empty()) << "other keys are ignored until return or space";
        EXPECT_EQ(hand_back(), (Ops{"flush", "close", "keyboard_close", "open", "flush", "keyboard_open"}));
        EXPECT_NE(fake.output.find("(End)\r\n"), std::string::npos);
        EXPECT_TRUE(screen_garbage);
        // Removed so that the next case cannot pass on the file this one made.
        unlink(marker().c_str());
    }
    expect_clean();
}

TEST_F(ShellTest, ShellCommandFromACommandLineDoesNotWait)
{
    std::string line = "shell-command \"echo ran > " + marker() + "\"";
    fake.queue("x");
    ASSERT_EQ(execute_line(line.c_str()), TRUE);
    EXPECT_TRUE(marker_exists());
    EXPECT_EQ(fake.input.size(), 1u);  // no key was read
    EXPECT_EQ(fake.output.find("(End)"), std::string::npos);
    // Compared with the typed command, the flush between open and keyboard_open is absent, in line
    // with there being no (End) prompt to show.
    EXPECT_EQ(hand_back(), (Ops{"flush", "close", "keyboard_close", "open", "keyboard_open"}));
}

TEST_F(ShellTest, ExecuteProgramAlwaysWaitsThenTakesTheKeyboardBack)
{
    struct Case {
        const char *how;
        std::function<int()> run;
    } cases[] = {
        {"typed", [&] {
             fake.queue("echo ran > " + marker() + "\rx ");
             return execute_program(FALSE, 1);
         }},
        {"from a command line", [&] {
             fake.queue("x ");
             std::string line = "execute-program \"echo ran > " + marker() + "\"";
             return execute_line(line.c_str());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        fake.clear_log();
        ASSERT_EQ(c.run(), TRUE);
        EXPECT_TRUE(marker_exists());
        EXPECT_TRUE(fake.input.empty());
        EXPECT_EQ(hand_back(), (Ops{"flush", "close", "keyboard_close", "open", "flush", "keyboard_open"}));
        EXPECT_NE(fake.output.find('\n'), std::string::npos);
        EXPECT_NE(fake.output.find("(End)"), std::string::npos);
        EXPECT_LT(fake.output.find('\n'), fake.output.find("(End)"));
        EXPECT_TRUE(screen_garbage);
        unlink(marker().c_str());
    }
}

// ---- Refusals and cancelled prompts ------------------------------------------

struct Named {
    const char *name;
    int (*command)(int, int);
};
// The commands that ask for a command line. i-shell asks for nothing, so it is left out here and
// added separately where the restriction is tested.
const Named prompted[] = {{"shell-command", shell_command},
                          {"execute-program", execute_program},
                          {"pipe-command", pipe_command},
                          {"filter-buffer", filter_buffer}};

TEST_F(ShellTest, RestrictedModeRefusesEveryShellCommandBeforeAsking)
{
    std::vector<Named> all(std::begin(prompted), std::end(prompted));
    all.push_back({"i-shell", i_shell});
    for (const Named &c : all) {
        SCOPED_TRACE(c.name);
        fresh_editor();
        restricted = TRUE;
        fake.queue("true\r");
        EXPECT_EQ(c.command(FALSE, 1), FALSE);
        EXPECT_EQ(fake.row(23), "(That command is RESTRICTED)");
        // "true" and the return make five keys; with five still queued, the refusal came before
        // the prompt read anything.
        EXPECT_EQ(fake.input.size(), 5u);
        EXPECT_EQ(fake.count("close"), 0);
    }
}

TEST_F(ShellTest, ACancelledPromptIsReturnedWithoutRunningAnything)
{
    for (const Named &c : prompted) {
        SCOPED_TRACE(c.name);
        fresh_editor();
        fake.queue("\x07");
        EXPECT_EQ(c.command(FALSE, 1), ABORT);
        EXPECT_EQ(fake.count("close"), 0);
    }
}

// ---- pipe-command --------------------------------------------------------------

Window *window_showing(const char *buffer_name)
{
    // Gives the first match in window list order, or null when no window shows a buffer of that
    // name, so callers check the result.
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (strcmp(w->buffer->name, buffer_name) == 0) return w;
    return nullptr;
}

TEST_F(ShellTest, PipeCommandShowsTheOutputInAViewBufferNamedCommand)
{
    fake.queue("printf 'one\\ntwo\\n'\r");
    ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
    EXPECT_EQ(count_windows(), 2);
    EXPECT_STREQ(current_buffer->name, "command");
    EXPECT_STREQ(current_buffer->file_name, "command");
    EXPECT_EQ(current_window->buffer, current_buffer);
    EXPECT_EQ(buffer_text(), "one\ntwo");
    EXPECT_TRUE(current_buffer->modes & MODE_VIEW);
    for (Window *w = window_list; w != nullptr; w = w->next) EXPECT_TRUE(w->flags & WINDOW_MODE);
    EXPECT_EQ(fake.row(23), "(Read 2 lines)");
    EXPECT_EQ(first(hand_back(), 5), (Ops{"flush", "close", "keyboard_close", "open", "keyboard_open"}));
    EXPECT_TRUE(redrawn_on_return());
    expect_clean();
}

// Three windows: main, main and the output. Which window is current decides
// what goes before the new output is shown.
TEST_F(ShellTest, PipeCommandAgainDropsTheOldOutputAndItsWindow)
{
    // The split and the first output give three windows. With the output window current, it alone
    // goes, leaving two, and the new output makes three. With another window current, that one
    // alone stays, and the new output makes two.
    struct Case {
        const char *how;
        bool output_window_current;
        int windows_after;
    } cases[] = {
        {"output window current: only it goes", true, 3},
        {"another window current: only that one stays", false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        fresh_editor();
        ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
        fake.queue("echo old\r");
        ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
        ASSERT_EQ(count_windows(), 3);
        Buffer *old = find_buffer("command", FALSE, 0);
        ASSERT_NE(old, nullptr);
        if (!c.output_window_current) {
            // One window shows the old output at this point, so if it is the head of the list, the
            // next window is certain to show something else.
            Window *other = window_list->buffer != old ? window_list : window_list->next;
            switch_window(other, false);
        }
        fake.queue("echo new\r");
        ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
        EXPECT_EQ(count_windows(), c.windows_after);
        Buffer *now = find_buffer("command", FALSE, 0);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(buffer_text(now), "new");
        int showing = 0;
        for (Window *w = window_list; w != nullptr; w = w->next) showing += w->buffer == now;
        EXPECT_EQ(showing, 1);
        EXPECT_EQ(current_buffer, now);
    }
    expect_clean();
}

TEST_F(ShellTest, PipeCommandStopsWhenTheOldOutputCannotBeDeleted)
{
    fake.queue("echo old\r");
    ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
    // A second window on the output: deleting the current one leaves it shown.
    Window *out = window_showing("command");
    ASSERT_NE(out, nullptr);
    Window *other = out == window_list ? out->next : window_list;
    // The window is detached from its old buffer before it is attached to the output's. After the
    // switch below, the output is on show in two windows, and the current one is the window the
    // command will try to remove.
    leave_window(other);
    attach_window(other, out->buffer);
    switch_window(out, false);
    // The first pipe-command logged a close of its own, which would spoil the zero count below.
    fake.clear_log();
    fake.queue("echo ran > " + marker() + "\r");
    EXPECT_EQ(pipe_command(FALSE, 1), FALSE);
    EXPECT_FALSE(marker_exists());
    EXPECT_EQ(fake.count("close"), 0);
    EXPECT_EQ(buffer_text(find_buffer("command", FALSE, 0)), "old");
    expect_clean();
}

TEST_F(ShellTest, PipeCommandWithNoOutputGivesAnEmptyBuffer)
{
    fake.queue("true\r");
    ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->name, "command");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(fake.row(23), "(Read 0 lines)");
    expect_clean();
}

// The buffer hook sees the output, as after finding a file.
TEST_F(ShellTest, PipeCommandRunsTheBufferHookOnTheOutput)
{
    // Static so that the lambda can use it without a capture and still convert to a plain function
    // pointer. The starting value tells a hook that did not run from one that saw an empty buffer.
    static std::string seen;
    seen = "(not run)";
    ASSERT_EQ(bind_key(HOOK_BUFFER, [](int, int) -> int {
                  seen = buffer_text();
                  return TRUE;
              }),
              TRUE);
    fake.queue("echo output\r");
    ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
    EXPECT_EQ(seen, "output");
}

// The whole command line goes to the output file: every command of a list or
// pipeline, and redirections the user wrote keep their meaning.
TEST_F(ShellTest, PipeCommandCapturesTheWholeCommandLine)
{
    struct Case {
        const char *line;
        const char *text;
    };
    const Case cases[] = {
        {"echo one; echo two", "one\ntwo"},
        {"printf 'b\\na\\nc\\n' | sort -r | head -2", "c\nb"},
        {"echo a && echo b || echo c", "a\nb"},
        {"echo kept # a comment", "kept"},
        {"echo hidden >/dev/null; echo shown", "shown"},
        {"false; echo after", "after"},
        {"velmo-no-such-command-here 2>/dev/null", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        fake.queue(std::string(c.line) + "\r");
        ASSERT_EQ(pipe_command(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.text);
    }
    expect_clean();
}

// ---- filter-buffer ---------------------------------------------------------------

class FilterTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the fresh editor that the text and file
        // name are then put into. The name is written straight into the buffer; the tests check
        // that it survives the filter's use of working files.
        ShellTest::SetUp();
        set_text("pear\napple\nfig");
        strcpy(current_buffer->file_name, "fruit.txt");
    }
};

TEST_F(FilterTest, SortsTheTextKeepsTheFileNameAndMarksTheBufferChanged)
{
    fake.queue("sort\r");
    ASSERT_EQ(filter_buffer(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "apple\nfig\npear");
    EXPECT_STREQ(current_buffer->file_name, "fruit.txt");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
    EXPECT_TRUE(current_window->flags & WINDOW_MODE);
    EXPECT_EQ(first(hand_back(), 5), (Ops{"flush", "close", "keyboard_close", "open", "keyboard_open"}));
    EXPECT_NE(fake.output.find('\n'), std::string::npos);
    EXPECT_TRUE(redrawn_on_return());
    expect_clean();
}

TEST_F(FilterTest, IsUndoneAndRedoneInOneStep)
{
    set_point(2, 2);
    fake.queue("sort\r");
    ASSERT_EQ(filter_buffer(FALSE, 1), TRUE);
    ASSERT_EQ(buffer_text(), "apple\nfig\npear");
    ASSERT_EQ(undo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "pear\napple\nfig");
    EXPECT_EQ(point_line_number(), 2);
    EXPECT_EQ(current_window->dot_offset, 2);
    EXPECT_FALSE(current_buffer->flags & BUFFER_CHANGED);  // back to the text as it was read
    EXPECT_EQ(undo(FALSE, 1), FALSE);
    ASSERT_EQ(redo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "apple\nfig\npear");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
}

TEST_F(FilterTest, ACommandThatCannotRunEmptiesTheBufferAndSucceeds)
{
    // The shell's error text is sent away, so the filter's output is empty. The outcome follows
    // that output and not the child's exit status: the buffer is emptied and the command still
    // returns TRUE.
    fake.queue("velmo-no-such-command-here 2>/dev/null\r");
    ASSERT_EQ(filter_buffer(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "");
    EXPECT_STREQ(current_buffer->file_name, "fruit.txt");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
    expect_clean();
}

// The buffer's text feeds the whole command line, a pipeline or a list.
TEST_F(FilterTest, TheWholeCommandLineReadsTheTextAndWritesTheOutput)
{
    struct Case {
        const char *line;
        const char *text;
    };
    const Case cases[] = {
        {"sort -r | head -2", "pear\nfig"},
        {"head -1; echo end", "pear\nend"},
        {"grep -v fig | tr a-z A-Z", "PEAR\nAPPLE"},
        {"grep nothing-like-this", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        set_text("pear\napple\nfig");
        fake.queue(std::string(c.line) + "\r");
        ASSERT_EQ(filter_buffer(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.text);
    }
    expect_clean();
}

TEST_F(FilterTest, IsRefusedInViewMode)
{
    current_buffer->modes |= MODE_VIEW;
    fake.queue("sort\r");
    EXPECT_EQ(filter_buffer(FALSE, 1), FALSE);
    EXPECT_EQ(fake.row(23), "(Key illegal in VIEW mode)");
    EXPECT_EQ(fake.input.size(), 5u);
    EXPECT_EQ(buffer_text(), "pear\napple\nfig");
}

TEST_F(FilterTest, AFilterFileThatCannotBeWrittenStopsBeforeTheCommand)
{
    // A CRYPT buffer without a key, and an empty answer to the key prompt.
    current_buffer->modes |= MODE_CRYPT;
    // The first return ends the command line, the second is the empty answer to the key prompt.
    // The write then fails before the terminal is handed over, so neither the marker nor a close
    // may appear.
    fake.queue("echo ran > " + marker() + "\r\r");
    EXPECT_EQ(filter_buffer(FALSE, 1), FALSE);
    EXPECT_EQ(fake.row(23), "(Cannot write filter file)");
    EXPECT_STREQ(current_buffer->file_name, "fruit.txt");
    EXPECT_FALSE(marker_exists());
    EXPECT_EQ(fake.count("close"), 0);
    EXPECT_EQ(buffer_text(), "pear\napple\nfig");
    expect_clean();
}

// The text changed since it was saved, so reading the output asks first.
TEST_F(FilterTest, TheAnswerToDiscardChangesDecidesTheOutcome)
{
    // The command returns TRUE for all three answers, so the caller cannot tell a refused read
    // from a completed one by the status; the text shows the difference. A null message means the
    // message line is not checked.
    struct Case {
        const char *answer;
        const char *text;
        const char *message;
    } cases[] = {
        {"n", "pear\napple\nfig", "(Execution failed)"},
        {"\x07", "pear\napple\nfig", nullptr},
        {"y", "apple\nfig\npear", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        set_text("pear\napple\nfig");
        // Set by hand because this flag is what brings up the question. The plain sort test leaves
        // it alone and queues no answer.
        current_buffer->flags |= BUFFER_CHANGED;
        fake.queue(std::string("sort\r") + c.answer);
        EXPECT_EQ(filter_buffer(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), c.text);
        EXPECT_STREQ(current_buffer->file_name, "fruit.txt");
        EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
        if (c.message != nullptr) {
            update(FALSE);  // the redraw after the command keeps what it said
            EXPECT_EQ(fake.row(23), c.message);
        }
        expect_clean();
    }
}

// The filter input is written as any write of the buffer is, enciphered for a
// CRYPT buffer, and the output is read back through the same key.
TEST_F(FilterTest, ACryptBufferGoesThroughTheFilterEnciphered)
{
    current_buffer->modes |= MODE_CRYPT;
    // One queue serves two commands: set_encryption_key reads "key" and filter_buffer reads the
    // tee line. tee passes its input through unchanged and also keeps a copy, so the file holds
    // exactly what the child was given.
    fake.queue("key\rtee " + dir.file("seen") + "\r");
    ASSERT_EQ(set_encryption_key(FALSE, 1), TRUE);
    ASSERT_EQ(filter_buffer(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "pear\napple\nfig");
    std::string seen = get_file(dir.file("seen"));
    // Enciphering keeps the length: 5 + 6 + 4 = 15 bytes, counting the line end written after
    // "fig", which the buffer text does not show.
    EXPECT_EQ(seen.size(), std::string("pear\napple\nfig\n").size());
    EXPECT_EQ(seen.find("apple"), std::string::npos);
    expect_clean();
}

// ---- i-shell -------------------------------------------------------------------

// Runs i-shell with standard input holding `input`, so that a shell started
// by it reads its commands from there.
int i_shell_with_input(const std::string &input)
{
    // Keeps the real standard input so it can be put back afterwards. Returns -1 if the descriptor
    // or the pipe cannot be had, which fails the caller's comparison with TRUE.
    int saved = dup(STDIN_FILENO);
    int p[2];
    if (saved < 0 || pipe(p) != 0) return -1;
    (void)!write(p[1], input.data(), input.size());
    // The input is written before anything reads it, so it must fit in the pipe's buffer. The
    // write end is closed before the shell starts; an open copy would keep the shell from seeing
    // end of file, and it would wait for more commands.
    close(p[1]);
    dup2(p[0], STDIN_FILENO);
    close(p[0]);
    int status = i_shell(FALSE, 1);
    // Also drops the last reference to the pipe's read end, since p[0] itself was closed earlier.
    dup2(saved, STDIN_FILENO);
    close(saved);
    return status;
}

TEST_F(ShellTest, InteractiveShellRunsShellOrShWhenItIsEmpty)
{
    const char *saved = getenv("SHELL");
    std::string saved_shell = saved != nullptr ? saved : "";
    struct Case {
        std::string shell;
        std::string expected;
    } cases[] = {
        {"", "/bin/sh\n"},
        {"echo from-shell-variable > " + marker(), "from-shell-variable\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shell);
        fresh_editor();
        term.flush = logging_flush;
        setenv("SHELL", c.shell.c_str(), 1);
        ASSERT_EQ(i_shell_with_input("echo $0 > " + marker() + "\n"), TRUE);
        EXPECT_EQ(get_file(marker()), c.expected);
        EXPECT_EQ(hand_back(2), (Ops{"move 23 0", "flush", "close", "keyboard_close", "open", "keyboard_open"}));
        EXPECT_TRUE(screen_garbage);
        unlink(marker().c_str());
    }
    if (saved != nullptr)
        setenv("SHELL", saved_shell.c_str(), 1);
    else
        unsetenv("SHELL");
}

// The terminal came back smaller: windows that no longer fit go, and the
// bottom one ends above the new message line.
TEST_F(ShellTest, InteractiveShellFitsTheWindowsToTheTerminalItComesBackTo)
{
    const char *saved = getenv("SHELL");
    std::string saved_shell = saved != nullptr ? saved : "";
    // A shell that exits at once, so this test needs no prepared standard input.
    setenv("SHELL", "true", 1);
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    ASSERT_EQ(count_windows(), 2);
    term.open = [] {
        fake.ops += "open\n";
        term.last_row = 9;
    };
    EXPECT_EQ(i_shell(FALSE, 1), TRUE);
    EXPECT_EQ(count_windows(), 1);
    EXPECT_EQ(window_list->top_row, 0);
    // With last_row 9 the message line is row 9, the mode line row 8, and rows 0 to 7 are left for
    // text.
    EXPECT_EQ(window_list->rows, 8);
    EXPECT_EQ(current_window, window_list);
    EXPECT_EQ(current_buffer, window_list->buffer);
    if (saved != nullptr)
        setenv("SHELL", saved_shell.c_str(), 1);
    else
        unsetenv("SHELL");
}

// Every window has at least one text row and its mode line above the message
// line, and the bottom one ends just above it.
bool windows_fill_the_screen()
{
    // top_row + rows is the row of a window's mode line. For last_row 9, a single window with
    // top_row 0 and 8 rows has its mode line on row 8: below 9, and equal to last_row - 1 as the
    // bottom window requires.
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->rows < 1 || w->top_row + w->rows >= term.last_row) return false;
    Window *bottom = last_window();
    return bottom->top_row + bottom->rows == term.last_row - 1;
}

// The terminal changed size while the command ran: the windows are fitted to
// the size found on the way back, as after a size change, and a filter's
// output still goes to the buffer it read, even when its window did not fit.
TEST_F(ShellTest, CommandsFitTheWindowsToTheTerminalTheyComeBackTo)
{
    struct Case {
        const char *name;
        int (*command)(int, int);
        const char *keys;
    } cases[] = {
        {"shell-command", shell_command, "true\r "},
        {"execute-program", execute_program, "true\r "},
        {"pipe-command", pipe_command, "echo out\r"},
        {"filter-buffer", filter_buffer, "sort\r"},
    };
    // The screen starts with its message line on row 23, so 9 makes it smaller and 29 makes it
    // larger.
    for (int new_last_row : {9, 29}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " to last row " + std::to_string(new_last_row));
            fresh_editor();
            term.flush = logging_flush;
            // The bottom window is current and shows the text to filter.
            set_text("pear\napple");
            ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
            Buffer *text = current_buffer;
            Window *bottom = last_window();
            Window *top = window_list;
            // The two windows are given different buffers so that a filter which wrote to
            // whichever buffer was current after the refit, instead of the one it read, would be
            // caught by the checks on "other".
            leave_window(top);
            attach_window(top, find_buffer("other", TRUE, 0));
            switch_window(bottom, false);
            // Static so the lambda below needs no capture. The value is assigned in a separate
            // statement because a static's initializer runs once, and later rounds would keep the
            // first size.
            static int last_row;
            last_row = new_last_row;
            term.open = [] {
                fake.ops += "open\n";
                term.last_row = last_row;
            };
            fake.queue(c.keys);
            EXPECT_EQ(c.command(FALSE, 1), TRUE);
            EXPECT_TRUE(windows_fill_the_screen());
            if (c.command == filter_buffer) {
                EXPECT_EQ(current_buffer, text);
                EXPECT_EQ(current_window->buffer, text);
                EXPECT_EQ(buffer_text(text), "apple\npear");
                EXPECT_EQ(buffer_text(find_buffer("other", FALSE, 0)), "");
            }
        }
    }
    expect_clean();
}

TEST_F(ShellTest, WorkingFilesGoToTmpWhenTmpdirCannotHoldThem)
{
    struct Case {
        const char *how;
        std::string tmpdir;
    } cases[] = {
        {"missing", dir.file("no-such-dir")},
        {"too long for a file name", "/" + std::string(90, 'd')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        // Created after TMPDIR is set and destroyed at the end of the round, so the cases do not
        // share a file. Both unusable directories must lead to the same fallback, a path short
        // enough to leave room for its terminator in FILE_NAME_SIZE bytes.
        TempFile file;
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.path.rfind("/tmp/velmo-", 0), 0u) << file.path;
        EXPECT_LT(file.path.size(), static_cast<size_t>(FILE_NAME_SIZE));
        EXPECT_EQ(mode_of(file.path), 0600u);
    }
}

TEST_F(ShellTest, AContinueTakesTheTerminalAgainAndFitsTheWindows)
{
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    term.open = [] {
        fake.ops += "open\n";
        term.last_row = 9;
    };
    fake.clear_log();
    on_resume();
    // Nothing is asked for ahead of the close: the sequence starts with the close itself. Later
    // entries are cut off, so the redraw may change without touching this check.
    EXPECT_EQ(first(hand_back(0), 3), (Ops{"close", "open", "keyboard_open"}));
    EXPECT_EQ(count_windows(), 1);
    EXPECT_EQ(window_list->rows, 8);
}

}  // namespace
