// The prompts: yes/no questions, replies with their editing keys, quoting and
// file-name completion, and command names with completion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "command/bindings.hpp"
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "display/display_state.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// Queued between key bytes: records the message line and the cursor column
// at that moment of the prompt.
constexpr int SNAPSHOT = 0x1000;

// What one marker records: the bottom screen row and the cursor column, read together so that echo
// and cursor position can be compared for the same moment.
struct Snapshot {
    std::string row;
    int column;
};
// Filled by get_char_with_snapshots and emptied by start(). A test that runs several prompts
// clears it itself, or the indexes of a later prompt would point at rows of an earlier one.
std::vector<Snapshot> snapshots;
int (*fake_get_char)() = nullptr;

// Stands in for term.get_char. A marker is taken when the prompt asks for its next key, so the
// snapshot shows the effect of all keys before it. A marker after the last key a prompt reads
// would stay in the queue, which is why tests put '|' before the closing key.
int get_char_with_snapshots()
{
    // Markers are removed before the real read; otherwise 0x1000 would reach the prompt as a key.
    // The empty check comes first because front() needs an element.
    while (!fake.input.empty() && fake.input.front() == SNAPSHOT) {
        fake.input.pop_front();
        snapshots.push_back({fake.row(term.last_row), display_state.physical_column});
    }
    return fake_get_char();
}

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override { start(24, 80); }
    // Sizes the screen and installs the wrapper. It runs a second time in tests that want another
    // width, so fresh_editor has to put the fake terminal's own get_char back first: saving the
    // wrapper in fake_get_char would make it call itself without end.
    void start(int rows, int cols)
    {
        fresh_editor(rows, cols);
        snapshots.clear();
        fake_get_char = term.get_char;
        term.get_char = get_char_with_snapshots;
    }
    // Queues key bytes; '|' in the text takes a snapshot.
    static void keys(const std::string &text)
    {
        // The unsigned loop variable keeps bytes from 0x80 up positive: "\xe9" is queued as 233,
        // not as a negative number. A '|' can't be typed through this helper.
        for (unsigned char c : text) fake.input.push_back(c == '|' ? SNAPSHOT : c);
    }
    std::string message_row() const { return fake.row(term.last_row); }
    // Runs get_string on a buffer full of 'X', so an answer that was never written can't pass for
    // an empty one. The default terminator is ^J, and the Return byte "\r" in the tests ends such
    // a reply.
    static int ask(const char *prompt, std::string *answer, int terminator = KEY_CONTROL | 'J', int size = TEXT_SIZE)
    {
        std::vector<char> buffer(static_cast<size_t>(size) + 1, 'X');
        int result = get_string(prompt, buffer.data(), size, terminator);
        *answer = buffer.data();
        return result;
    }
};

// ---- Yes/no ----------------------------------------------------------------------

TEST_F(PromptTest, YesNoIgnoresOtherKeys)
{
    // In the first case x, q and ^A are read and skipped, and the capital Y answers. ^G is not
    // skipped but ends the question with ABORT.
    struct Case { const char *keys; int result; } cases[] = {
        {"xq\x01Y", TRUE}, {"y", TRUE}, {"N", FALSE}, {"zn", FALSE}, {"\x07", ABORT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        fake.input.clear();
        keys(c.keys);
        EXPECT_EQ(ask_yes_no("Leave anyway"), c.result);
        EXPECT_TRUE(fake.input.empty());
    }
    // The question is still on the line after the last case, the abort, whereas a reply clears the
    // line when it ends.
    EXPECT_EQ(message_row(), "Leave anyway (y/n)?");
}

// A yes/no question takes its answer from the key queue even while command lines run;
// get_command_name does not, as the last test here shows.
TEST_F(PromptTest, YesNoReadsTheKeyboardInCommandLineMode)
{
    command_line_mode = TRUE;
    keys("y");
    EXPECT_EQ(ask_yes_no("Discard changes"), TRUE);
    command_line_mode = FALSE;
}

TEST_F(PromptTest, LongQuestionIsCut)
{
    start(24, 127);
    std::string question(150, 'q');
    keys("n");
    EXPECT_EQ(ask_yes_no(question.c_str()), FALSE);
    // 119 letters and the 7 characters of " (y/n)?" make 126, one less than the 127 columns: the
    // question is shortened, never its suffix.
    EXPECT_EQ(message_row(), std::string(119, 'q') + " (y/n)?");
}

TEST_F(PromptTest, QuestionTextIsNotAFormat)
{
    keys("y");
    EXPECT_EQ(ask_yes_no("Delete 100%d%s"), TRUE);
    EXPECT_EQ(message_row(), "Delete 100%d%s (y/n)?");
}

// All three prompts must return at once with a refusal. The 'y' left in the queue proves that none
// of them read a key, and the empty answer that get_string still ended the buffer.
TEST_F(PromptTest, EmergencyModeAnswersWithoutReadingKeys)
{
    emergency_mode = 1;
    keys("y");
    std::string answer;
    EXPECT_EQ(ask_yes_no("Leave anyway"), FALSE);
    EXPECT_EQ(ask("Find file: ", &answer), FALSE);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(get_command_name(), nullptr);
    EXPECT_EQ(fake.input.size(), 1u);
    emergency_mode = 0;
}

// ---- Replies ---------------------------------------------------------------------

TEST_F(PromptTest, EditingKeys)
{
    // Each marker stands just before the closing Return, because the row is blank once the reply
    // ends. Literals such as "ab\x7f" "c" are split since a hex escape would take the following c
    // as another digit.
    struct Case { const char *keys, *answer; int result; const char *shown; } cases[] = {
        {"ab\x7f" "c|\r", "ac", TRUE, "Name: ac"},
        {"ab\bc|\r", "ac", TRUE, "Name: ac"},
        {"abc\x15" "d|\r", "d", TRUE, "Name: d"},
        {"\x7f\x15|\r", "", FALSE, "Name:"},
        {"a\x11\x07|\r", "a\x07", TRUE, "Name: a^G"},      // quoted abort key
        {"\x16\x7f\x11\r|\r", "\x7f\r", TRUE, "Name: ^?^M"},  // ^V quotes too
        {"a\tb|\r", "a\tb", TRUE, "Name: a^Ib"},           // no completion at this prompt
        {"a b|\r", "a b", TRUE, "Name: a b"},
        {"\xe9t\xe9|\r", "\xe9t\xe9", TRUE, "Name: \xe9t\xe9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        snapshots.clear();
        keys(c.keys);
        std::string answer;
        EXPECT_EQ(ask("Name: ", &answer), c.result);
        EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(snapshots.size(), 1u);
        EXPECT_EQ(snapshots[0].row, c.shown);
        // The fake row comes without its trailing blank, so "Name: " is shown as 5 characters
        // while the cursor is at column 6. Only the empty reply, the one case returning FALSE,
        // needs that extra 1.
        EXPECT_EQ(snapshots[0].column, static_cast<int>(std::string(c.shown).size()) + (c.result ? 0 : 1));
        EXPECT_EQ(message_row(), "");  // the end of the reply clears the line
    }
}

TEST_F(PromptTest, AbortEndsThePrompt)
{
    keys("abc\x07" "def");
    std::string answer;
    EXPECT_EQ(ask("Name: ", &answer), ABORT);
    // "def" is still queued: the abort stops reading at ^G.
    EXPECT_EQ(fake.input.size(), 3u);
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
}

TEST_F(PromptTest, NewlineInAMultiLineReply)
{
    // With the META key as terminator, Return is a newline shown as <NL>.
    keys("a\rb|\x7f\x7f|\x1b");
    std::string answer;
    EXPECT_EQ(ask("Search: ", &answer, meta_key), TRUE);
    EXPECT_EQ(answer, "a");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].row, "Search: a<NL>b");
    // 8 columns of prompt, 1 for a, 4 for <NL> and 1 for b.
    EXPECT_EQ(snapshots[0].column, 14);
    EXPECT_EQ(snapshots[1].row, "Search: a");
    // The second delete takes back one character of the reply but all four columns of <NL>, from
    // 13 to 9.
    EXPECT_EQ(snapshots[1].column, 9);
    snapshots.clear();
    keys("a\rb\x1b");
    EXPECT_EQ(ask("Search: ", &answer, meta_key), TRUE);
    EXPECT_EQ(answer, "a\nb");
}

// A size of 4 holds three characters and the terminating NUL. The dropped letters are not echoed
// either, so the row matches the reply.
TEST_F(PromptTest, TextBeyondTheBufferIsDropped)
{
    keys("abcdef|\r");
    std::string answer;
    EXPECT_EQ(ask("Name: ", &answer, KEY_CONTROL | 'J', 4), TRUE);
    EXPECT_EQ(answer, "abc");
    EXPECT_EQ(snapshots[0].row, "Name: abc");
}

// The prompt takes 6 columns and 13 letters fill up to 19; the other 13 letters join the reply
// unseen. The 26 deletes must therefore move the cursor only for letters that were shown, or it
// would run back into the prompt.
TEST_F(PromptTest, EchoStopsBeforeTheLastColumn)
{
    start(24, 20);
    keys("abcdefghijklmnopqrstuvwxyz|" + std::string(26, '\x7f') + "|\r");
    std::string answer;
    EXPECT_EQ(ask("Name: ", &answer), FALSE);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].row, "Name: abcdefghijklm");  // 19 of the 20 columns
    EXPECT_EQ(snapshots[0].column, 19);
    EXPECT_EQ(snapshots[1].row, "Name:");
    EXPECT_EQ(snapshots[1].column, 6);
    EXPECT_EQ(fake.overflows, 0);
    // Writing the bottom right cell can make a terminal scroll, so the echo must leave it alone.
    EXPECT_EQ(fake.bottom_right_writes, 0);
}

TEST_F(PromptTest, WithoutInputEchoNothingIsShownOrErased)
{
    display_input = FALSE;
    keys("secret|\x7f\x7f|\r");
    std::string answer;
    EXPECT_EQ(ask("Encryption String: ", &answer), TRUE);
    EXPECT_EQ(answer, "secr");
    EXPECT_EQ(snapshots[0].row, "Encryption String:");
    EXPECT_EQ(snapshots[1].row, "Encryption String:");
    // 19 is the length of the prompt with its blank: the two deletes shorten the reply to "secr"
    // but must not erase prompt text.
    EXPECT_EQ(snapshots[1].column, 19);
}

TEST_F(PromptTest, PromptTextIsNotAFormat)
{
    keys("|\r");
    std::string answer;
    ask("100%s sure: ", &answer);
    EXPECT_EQ(snapshots[0].row, "100%s sure:");
}

TEST_F(PromptTest, ReplyEndsWithReturn)
{
    keys("abc\r");
    char buffer[TEXT_SIZE];
    EXPECT_EQ(reply("Use buffer: ", buffer, TEXT_SIZE), TRUE);
    EXPECT_STREQ(buffer, "abc");
    keys("x\x1b" "y\r");
    // Here ESC ends the reply, so "y" and the Return stay unread.
    EXPECT_EQ(reply_with_terminator("Search: ", buffer, TEXT_SIZE, meta_key), TRUE);
    EXPECT_STREQ(buffer, "x");
}

// ---- File-name completion ----------------------------------------------------------

class CompletionTest : public PromptTest {
protected:
    std::string dir;
    char saved_cwd[4096] = "";
    void SetUp() override
    {
        // The override replaces the base SetUp, so it has to be called here to install the
        // snapshot reader.
        PromptTest::SetUp();
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/velmo-complete-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        for (const char *name : {"notes1", "notes2", "other"}) std::ofstream(name) << "x\n";
    }
    void TearDown() override
    {
        // Leaves the directory before removing it, so that later tests don't run in a deleted one.
        EXPECT_EQ(chdir(saved_cwd), 0);
        EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (const Snapshot &s : snapshots) out.push_back(s.row);
        return out;
    }
};

// Successive tabs give notes1, notes2, the empty reply, then notes1 again, with one beep in all.
TEST_F(CompletionTest, TabCyclesThroughTheMatches)
{
    keys("not\t|\t|\t|\t|\r");
    std::string answer;
    int beeps_before = fake.beeps;
    EXPECT_EQ(ask("Find file: ", &answer), TRUE);
    EXPECT_EQ(answer, "notes1");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Find file: notes1", "Find file: notes2", "Find file:",
                                                "Find file: notes1"}));
    EXPECT_EQ(snapshots[2].column, 11);
    EXPECT_EQ(fake.beeps - beeps_before, 1);
}

// A space completes at a file prompt, so when nothing matches it is not added to the text; at
// "Name: " it is an ordinary character.
TEST_F(CompletionTest, NoMatchKeepsTheTextAndBeeps)
{
    keys("zz |\r");
    std::string answer;
    EXPECT_EQ(ask("Insert file: ", &answer), TRUE);
    EXPECT_EQ(answer, "zz");
    EXPECT_EQ(snapshots[0].row, "Insert file: zz");
    EXPECT_EQ(fake.beeps, 1);
}

TEST_F(CompletionTest, AnotherKeyEndsTheCycleAndTheTextStaysEditable)
{
    // After "notes1", typing x ends the cycle; the next tab expands "notes1x*".
    keys("no\tx\t|\x7f\x7f" "2|\r");
    std::string answer;
    EXPECT_EQ(ask("View file: ", &answer), TRUE);
    EXPECT_EQ(answer, "notes2");
    EXPECT_EQ(snapshots[0].row, "View file: notes1x");
    EXPECT_EQ(snapshots[1].row, "View file: notes2");
}

TEST_F(CompletionTest, PatternsWithWildcardsAreUsedAsTheyAre)
{
    keys("*1\t|\r");
    std::string answer;
    EXPECT_EQ(ask("Read file: ", &answer), TRUE);
    EXPECT_EQ(answer, "notes1");
    keys("o*|\r");  // not a completion: the star is typed text
    EXPECT_EQ(ask("Write file: ", &answer), TRUE);
    EXPECT_EQ(answer, "o*");
}

// "notes1" is cut to the three characters that fit beside the NUL.
TEST_F(CompletionTest, CompletionIsCutToTheBuffer)
{
    keys("not\t|\r");
    std::string answer;
    EXPECT_EQ(ask("File to execute: ", &answer, KEY_CONTROL | 'J', 4), TRUE);
    EXPECT_EQ(answer, "not");
}

// ---- Command names --------------------------------------------------------------------

TEST_F(PromptTest, UniqueCompletionIsAcceptedAtOnce)
{
    // get_command_name takes no prompt text; the caller writes it first, and the name is echoed
    // after it.
    message_write(": ");
    keys("bind x");
    EXPECT_EQ(get_command_name(), bind_to_key);
    EXPECT_EQ(message_row(), ": bind-to-key");
    EXPECT_EQ(fake.input.size(), 1u);  // nothing more was read
    EXPECT_EQ(display_state.physical_column, 13);
}

// The space stops at "execute-", where the names part. ESC completes too, but "execute-macro" is
// not accepted at once: the prompt reads on until Return.
TEST_F(PromptTest, CompletionExtendsAsFarAsTheNamesAgree)
{
    message_write(": ");
    keys("exe |m\x1b|\r");
    EXPECT_EQ(get_command_name(), execute_macro);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].row, ": execute-");
    EXPECT_EQ(snapshots[1].row, ": execute-macro");
}

TEST_F(PromptTest, CommandNameKeys)
{
    // Return wants an exact name and does not complete, so "no" gives null just as the abort does.
    struct Case { const char *keys; CommandFunction result; } cases[] = {
        {"nop\r", nop},
        {"n\x01o\x0bp\r", nop},          // other control characters do nothing
        {"nopx\x7f\r", nop},
        {"xyz\x15nop\r", nop},
        {"no\r", nullptr},               // no exact name
        {"zzz \r", nullptr},             // no name begins so: a beep
        {"nop\x07", nullptr},
        {"run\r", execute_procedure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        fake.input.clear();
        keys(c.keys);
        EXPECT_EQ(get_command_name(), c.result);
        EXPECT_TRUE(fake.input.empty());
    }
}

TEST_F(PromptTest, CommandNameErasesWhatItShows)
{
    message_write(": ");
    keys("abc|\x7f|\x15|\r");
    EXPECT_EQ(get_command_name(), nullptr);
    EXPECT_EQ(snapshots[0].row, ": abc");
    EXPECT_EQ(snapshots[1].row, ": ab");
    EXPECT_EQ(snapshots[2].row, ":");
    // ^U erases the typed letters and stops behind the caller's ": ".
    EXPECT_EQ(snapshots[2].column, 2);
}

TEST_F(PromptTest, CommandNameFromACommandLineReadsNoKeys)
{
    command_line_mode = TRUE;
    keys("nop\r");
    // Without an executing line the interpreter gives no argument.
    EXPECT_EQ(get_command_name(), nullptr);
    EXPECT_EQ(fake.input.size(), 4u);
    command_line_mode = FALSE;
}

}  // namespace
