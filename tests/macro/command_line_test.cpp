// Command lines: tokens, counts, prompts answered from the line.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "files/lock.hpp"
#include "macro/macro_fixture.hpp"
#include "macro/macro_state.hpp"

namespace {

// The rest column shows how far reading went. After a plain token one separator is taken, so
// "\tabc\t\tdef" leaves "\tdef", while a closing quote ends the token by itself and leaves the
// blank after it. The opening quote stays in the token. An escaped quote opens no string, so the
// blank in ~"a b still splits.
TEST(MacroToken, SplittingTable)
{
    const struct {
        const char *source;
        const char *token;
        const char *rest;
    } cases[] = {
        {"  abc def", "abc", "def"},
        {"\tabc\t\tdef", "abc", "\tdef"},
        {"\"a b\" c", "\"a b", " c"},
        {"x\"a b\"y", "x\"a b", "y"},
        {"\"unclosed text", "\"unclosed text", ""},
        {"a~tb c", "a\tb", "c"},
        {"~n~t~r~b~f", "\n\t\r\b\f", ""},
        {"~~ x", "~", "x"},
        {"~ x", " x", ""},
        {"a~", "a", ""},
        {"~\"a b", "\"a", "b"},
        {"\"in ~\" quote\" z", "\"in \" quote", " z"},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        char token[TEXT_SIZE];
        const char *rest = next_token(c.source, token, TEXT_SIZE);
        EXPECT_STREQ(token, c.token);
        EXPECT_STREQ(rest, c.rest);
    }
}

TEST(MacroToken, LongTokenIsCutAndItsTailSkipped)
{
    // The 200 letters must outnumber TEXT_SIZE - 1, or nothing would be cut.
    std::string source = std::string(200, 'x') + " next";
    char token[TEXT_SIZE];
    const char *rest = next_token(source.c_str(), token, TEXT_SIZE);
    EXPECT_EQ(std::string(token), std::string(TEXT_SIZE - 1, 'x'));
    EXPECT_STREQ(rest, "next");
    // Four bytes hold three letters and the NUL: "abcdef g" gives "abc", "def" is dropped and the
    // rest starts at "g".
    char small[4];
    rest = next_token("abcdef g", small, sizeof small);
    EXPECT_STREQ(small, "abc");
    EXPECT_STREQ(rest, "g");
}

using CommandLineTest = MacroTest;

// A leading value becomes the command's count, whether a digit, a variable or a function: %n is 2
// and moves two places, &add 1 2 moves three. A leading minus is not taken as a count, so -3 is
// looked up as a command name and fails.
TEST_F(CommandLineTest, CommandLineTable)
{
    const struct {
        const char *line;
        int status;
        const char *text;       // buffer after the line, "|" marking point
        const char *message;    // message line after, or null when not checked
    } cases[] = {
        {"4 forward-character", TRUE, "abcd|efgh", nullptr},
        {"forward-character", TRUE, "a|bcdefgh", nullptr},
        {"-3 forward-character", FALSE, "|abcdefgh", "(No such Function)"},
        {"%n forward-character", TRUE, "ab|cdefgh", nullptr},
        {"insert-string \"a b\"", TRUE, "a b|abcdefgh", nullptr},
        {"insert-string a~tb", TRUE, "a\tb|abcdefgh", nullptr},
        {"insert-string", TRUE, "|abcdefgh", nullptr},
        {"no-such-command", FALSE, "|abcdefgh", "(No such Function)"},
        {"   ", FALSE, "|abcdefgh", "(No such Function)"},
        {"&add 1 2 forward-character", TRUE, "abc|defgh", nullptr},
        {"insert-string &cat x &upp y", TRUE, "xY|abcdefgh", nullptr},
        {"2 insert-string zz", TRUE, "zzzz|abcdefgh", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        set_text("abcdefgh");
        ASSERT_EQ(execute_line("set %n 2"), TRUE);
        // Emptied first, so that a message left by an earlier row cannot satisfy this one.
        message_write("");
        EXPECT_EQ(execute_line(c.line), c.status);
        std::string shown = buffer_text();
        // The offset counts within point's line, so it serves as an index into the whole text only
        // while the text is a single line.
        shown.insert(static_cast<size_t>(current_window->dot_offset), "|");
        EXPECT_EQ(shown, c.text);
        if (c.message != nullptr) {
            EXPECT_EQ(message_line(), c.message);
        }
        // Both must be back to rest after failed lines too, or the next prompt would read from a
        // dead line instead of the keyboard.
        EXPECT_EQ(command_line_mode, FALSE);
        EXPECT_EQ(macro_state.command_cursor, nullptr);
    }
}

TEST_F(CommandLineTest, StatusOfTheLastCommandIsKept)
{
    set_text("ab");
    ASSERT_EQ(execute_line("forward-character"), TRUE);
    EXPECT_EQ(value_of("$status"), "TRUE");
    // Point goes to the end of "ab", so the five steps have nowhere to go and the command fails.
    set_point(1, 2);
    EXPECT_EQ(execute_line("5 forward-character"), FALSE);
    EXPECT_EQ(macro_state.command_status, FALSE);
}

// A skipped line succeeds even with an unknown command name, so a false !if can hold lines that
// would fail if run.
TEST_F(CommandLineTest, SkippingMakesEveryLineSucceedWithoutEffect)
{
    set_text("abc");
    macro_state.skip_level = 1;
    EXPECT_EQ(execute_line("no-such-command"), TRUE);
    EXPECT_EQ(execute_line("insert-string x"), TRUE);
    EXPECT_EQ(buffer_text(), "abc");
    macro_state.skip_level = 0;
}

TEST_F(CommandLineTest, FindFileTakesItsNameFromAVariable)
{
    char path[] = "/tmp/velmo_macro_ffXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "file text\n", 10), 10);
    close(fd);
    // The joined string is gone after this statement, so find-file below depends on the variable
    // holding its own copy of the path.
    ASSERT_EQ(execute_line((std::string("set %f ") + path).c_str()), TRUE);
    EXPECT_EQ(execute_line("find-file %f"), TRUE);
    EXPECT_STREQ(current_buffer->file_name, path);
    EXPECT_EQ(buffer_text(), "file text");
    release_locks();  // find-file locked it
    unlink(path);
}

TEST_F(CommandLineTest, PromptsReadTheKeyboardOutsideACommandLine)
{
    char answer[TEXT_SIZE];
    fake.queue("typed\r");
    EXPECT_EQ(next_argument("Ask: ", answer, TEXT_SIZE, char_to_key('\n')), TRUE);
    EXPECT_STREQ(answer, "typed");
    // Sets by hand the state of a running command line whose tokens are used up; no key is queued,
    // so the empty answer comes from the line.
    command_line_mode = TRUE;
    macro_state.command_cursor = "";
    EXPECT_EQ(next_argument("Ask: ", answer, TEXT_SIZE, char_to_key('\n')), TRUE);  // missing: empty
    EXPECT_STREQ(answer, "");
    macro_state.command_cursor = "abcdef more";
    EXPECT_EQ(next_argument("Ask: ", answer, 4, char_to_key('\n')), TRUE);
    EXPECT_STREQ(answer, "abc");  // the token is cut to the buffer
    EXPECT_STREQ(macro_state.command_cursor, "more");
    command_line_mode = FALSE;
}

TEST_F(CommandLineTest, ExecuteNamedCommandFromALineAndTheKeyboard)
{
    set_text("abcdef");
    EXPECT_EQ(execute_line("3 execute-named-command forward-character"), TRUE);
    EXPECT_EQ(current_window->dot_offset, 3);
    EXPECT_EQ(execute_line("execute-named-command nonesuch"), FALSE);
    EXPECT_EQ(message_line(), "(No such function)");
    fake.queue("backward-character\r");
    // Point stands at 3 because the unknown name moved nothing; two steps back give 1.
    EXPECT_EQ(execute_named_command(TRUE, 2), TRUE);
    EXPECT_EQ(current_window->dot_offset, 1);
}

TEST_F(CommandLineTest, ExecuteCommandLineRunsTheTypedLine)
{
    set_text("abcdef");
    fake.queue("2 forward-character\r");
    EXPECT_EQ(execute_command_line(FALSE, 1), TRUE);
    EXPECT_EQ(current_window->dot_offset, 2);
    fake.queue("\x07");
    EXPECT_EQ(execute_command_line(FALSE, 1), ABORT);
}

// The typed "forw" is dropped on abort and never looked up. ABORT and FALSE are separate results,
// each with its own message.
TEST_F(CommandLineTest, AbortingTheCommandNameIsAnAbortNotAnUnknownName)
{
    fake.queue("forw\x07");
    EXPECT_EQ(execute_named_command(FALSE, 1), ABORT);
    EXPECT_EQ(message_line(), "(Aborted)");
    fake.queue("nonesuch\r");
    EXPECT_EQ(execute_named_command(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "(No such function)");
}

TEST_F(CommandLineTest, CommandLinesNestAndKeepTheOuterTokens)
{
    set_text("");
    make_buffer("inner", "insert-string in");
    // The inner &cat joins b and c, then the outer one puts a in front, giving "abc".
    EXPECT_EQ(execute_line("insert-string &cat a &cat b c"), TRUE);
    // The inner run reads its own tokens, and the outer line still returns TRUE with three tokens
    // unread.
    EXPECT_EQ(execute_line("execute-buffer inner extra tokens are ignored"), TRUE);
    EXPECT_EQ(buffer_text(), "abcin");
}

}  // namespace
