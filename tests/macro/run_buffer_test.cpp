// Macro buffers: directives, storing macros and procedures, running files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "macro/macro_fixture.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "files/file_commands.hpp"
#include "files/file_search.hpp"
#include "files/file_io.hpp"
#include "files/trusted_file.hpp"
#include "macro/macro_run.hpp"
#include "macro/macro_state.hpp"

namespace {

// Scripts are run from a buffer without a window, so what they insert lands in the current buffer
// and can be compared apart from the script's own text.
class RunBufferTest : public MacroTest {
protected:
    // Runs `script` from the buffer "script"; the text of "main" is `result`.
    int run_script(const std::string &script)
    {
        // make_buffer adds lines to a buffer that already exists, so a test that runs a second
        // script must first free "script" or use another name; otherwise the old lines would run
        // again before the new ones.
        Buffer *b = make_buffer("script", script);
        return run_buffer(b);
    }
};

// One row of the directive table. The inserted text acts as a trace of which lines ran and in what
// order, so give each branch its own letter when adding a row.
struct ScriptCase {
    const char *name;
    const char *script;
    int status;
    const char *inserted;  // text of "main" after the run
};

// In the !break row the inner loop inserts 1 and 2 and leaves at 3 before inserting it; the outer
// loop does this twice, hence "12|12|". In the label row "loo" matches *loop2 before *loop, so
// both later inserts run. The backward !goto inserts x while %n goes 1, 2, 3, and at 3 the test
// &les 3 3 is false.
TEST_F(RunBufferTest, DirectiveScripts)
{
    const ScriptCase cases[] = {
        {"comments and empty lines only", "; a comment\n\n   ; indented comment\n\t\n", TRUE, ""},
        {"nested if and else",
         "set %a 1\n"
         "!if &equ %a 1\n"
         "  !if &equ %a 2\n"
         "    insert-string X\n"
         "  !else\n"
         "    insert-string Y\n"
         "  !endif\n"
         "!else\n"
         "  insert-string Z\n"
         "!endif\n"
         "insert-string E",
         TRUE, "YE"},
        {"else at level zero skips to endif", "!else\ninsert-string no\n!endif\ninsert-string yes", TRUE, "yes"},
        {"false if skips a nested block",
         "!if FALSE\n!if TRUE\ninsert-string a\n!else\ninsert-string b\n!endif\ninsert-string c\n!endif\n"
         "insert-string d",
         TRUE, "d"},
        {"if by prefix", "!iffy TRUE\ninsert-string y\n!endif", TRUE, "y"},
        {"while counts to three",
         "set %i 1\n!while &les %i 4\n  insert-string %i\n  set %i &add %i 1\n!endwhile\ninsert-string .",
         TRUE, "123."},
        {"break leaves only the inner loop",
         "set %i 0\n"
         "!while &les %i 2\n"
         "  set %i &add %i 1\n"
         "  set %j 0\n"
         "  !while TRUE\n"
         "    set %j &add %j 1\n"
         "    !if &equ %j 3\n"
         "      !break\n"
         "    !endif\n"
         "    insert-string %j\n"
         "  !endwhile\n"
         "  insert-string |\n"
         "!endwhile",
         TRUE, "12|12|"},
        {"false while skips its body and a nested loop",
         "!while FALSE\n  !while TRUE\n    insert-string bad\n  !endwhile\n  insert-string bad2\n!endwhile\n"
         "insert-string ok",
         TRUE, "ok"},
        {"goto reaches the first label with the prefix",
         "!goto loo\ninsert-string skipped\n*loop2\ninsert-string reached\n*loop\ninsert-string end", TRUE,
         "reachedend"},
        {"goto never finds an indented label",
         "!goto target\n  *target\ninsert-string A\n*target2\ninsert-string B", TRUE, "B"},
        {"goto backwards with a counter",
         "set %n 0\n*again\ninsert-string x\nset %n &add %n 1\n!if &les %n 3\n!goto again\n!endif", TRUE, "xxx"},
        {"goto without a label", "!goto nowhere\ninsert-string no", FALSE, ""},
        {"return ends the run", "insert-string a\n!return\ninsert-string b", TRUE, "a"},
        {"return in a skipped block is ignored", "!if FALSE\n  !return\n!endif\ninsert-string a", TRUE, "a"},
        {"force ignores a failure", "insert-string a\n!force no-such-command\ninsert-string b", TRUE, "ab"},
        {"force in a skipped block does nothing", "!if FALSE\n!force insert-string no\n!endif", TRUE, ""},
        {"a failing line stops the run", "insert-string a\nno-such-command\ninsert-string b", FALSE, "a"},
        {"unknown directive", "insert-string a\n!bogus\ninsert-string b", FALSE, "a"},
        {"labels are passed over", "*start\ninsert-string a\n  *indented\ninsert-string b", TRUE, "ab"},
    };
    for (const ScriptCase &c : cases) {
        SCOPED_TRACE(c.name);
        set_text("");
        reset_macro_state();
        if (Buffer *old = find_buffer("script", FALSE, 0)) free_buffer(old);
        EXPECT_EQ(run_script(c.script), c.status);
        EXPECT_EQ(buffer_text(), c.inserted);
        // Checked after failing scripts as well: a level left above zero would make later command
        // lines succeed without doing anything.
        EXPECT_EQ(macro_state.skip_level, 0);
    }
}

// The loop messages name the buffer in quotes, here 'script'. In the last row the first pair
// matches, and the second !endwhile is the one left without a loop.
TEST_F(RunBufferTest, FailureMessages)
{
    const struct {
        const char *script;
        const char *message;
    } cases[] = {
        {"!goto nowhere", "%No such label"},
        {"!bogus", "%Unknown Directive"},
        {"insert-string a\n!break\n", "%!BREAK outside of any !WHILE loop"},
        {"!endwhile\n!while TRUE", "%!ENDWHILE with no preceding !WHILE in 'script'"},
        {"!while TRUE\ninsert-string a", "%!WHILE with no matching !ENDWHILE in 'script'"},
        {"!while TRUE\n!endwhile\n!endwhile", "%!ENDWHILE with no preceding !WHILE in 'script'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        set_text("");
        if (Buffer *old = find_buffer("script", FALSE, 0)) free_buffer(old);
        EXPECT_EQ(run_script(c.script), FALSE);
        EXPECT_EQ(message_line(), c.message);
    }
}

// Loops are matched over the whole buffer before the first line runs. The scan also looks inside
// the body of a store-macro, so a !break there without a loop refuses the script: nothing is
// inserted and storing never begins.
TEST_F(RunBufferTest, LoopScanStopsTheBufferBeforeAnyLineRuns)
{
    set_text("");
    EXPECT_EQ(run_script("insert-string ran\n5 store-macro\n!break\n!endm"), FALSE);
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(macro_state.storing_macro, FALSE);
}

TEST_F(RunBufferTest, FailingLinePutsPointOfTheBufferWindowsThere)
{
    set_text("set %x 1\n  set %y 2\n   no-such-command\nset %z 3");
    set_point(1, 4);
    // Cleared so that the WINDOW_HARD seen below must come from the run.
    current_window->flags = 0;
    EXPECT_EQ(run_buffer(current_buffer), FALSE);
    EXPECT_EQ(current_window->dot_line, nth_line(current_buffer, 3));
    EXPECT_EQ(current_window->dot_offset, 0);
    EXPECT_NE(current_window->flags & WINDOW_HARD, 0);
    // An unset variable reads as "ERROR", which shows that the line after the failing one did not
    // run.
    EXPECT_EQ(value_of("%z"), "ERROR");

    // With no window to move, the failing line is kept in the buffer's own remembered point.
    Buffer *script = make_buffer("script", "set %x 1\nno-such-command");
    EXPECT_EQ(run_buffer(script), FALSE);
    EXPECT_EQ(script->dot_line, nth_line(script, 2));
}

// While storing, a line loses its leading blanks and goes into the buffer instead of being run;
// comments and the closing !endm are left out. The line after !endm runs as usual, hence "after".
TEST_F(RunBufferTest, StoreMacroKeepsTheBodyUnindentedAndRunsNothing)
{
    set_text("");
    ASSERT_EQ(run_script("5 store-macro\n    insert-string one\n\t; a comment is dropped\n\tinsert-string two\n"
                         "!endm\ninsert-string after"),
              TRUE);
    EXPECT_EQ(buffer_text(), "after");
    // The number is padded to two digits, so argument 5 gives "*Macro 05*".
    Buffer *macro = find_buffer("*Macro 05*", FALSE, 0);
    ASSERT_NE(macro, nullptr);
    EXPECT_NE(macro->flags & BUFFER_INVISIBLE, 0);
    EXPECT_EQ(buffer_text(macro), "insert-string one\ninsert-string two");
    EXPECT_EQ(macro_state.storing_macro, FALSE);
    set_text("");
    EXPECT_EQ(execute_macro_5(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "onetwo");
    set_text("");
    // The count repeats the whole body: two runs give the text twice, and zero runs below still
    // return TRUE.
    EXPECT_EQ(execute_macro_5(TRUE, 2), TRUE);
    EXPECT_EQ(buffer_text(), "onetwoonetwo");
    set_text("");
    EXPECT_EQ(execute_macro_5(TRUE, 0), TRUE);
    EXPECT_EQ(buffer_text(), "");
}

// A directive that is not known ends the run with a failure even while lines are being stored.
// Lines stored before it stay in the macro's buffer.
TEST_F(RunBufferTest, StoringStopsAtAnUnknownDirective)
{
    EXPECT_EQ(run_script("6 store-macro\ninsert-string a\n!nonsense\n!endm"), FALSE);
    EXPECT_EQ(message_line(), "%Unknown Directive");
    EXPECT_EQ(buffer_text(find_buffer("*Macro 06*", FALSE, 0)), "insert-string a");
}

TEST_F(RunBufferTest, DeletingTheReceivingBufferEndsStoring)
{
    // Without !endm storing goes on after the run.
    ASSERT_EQ(run_script("7 store-macro\ninsert-string a"), TRUE);
    Buffer *macro = find_buffer("*Macro 07*", FALSE, 0);
    ASSERT_NE(macro, nullptr);
    ASSERT_EQ(macro_state.macro_store_buffer, macro);
    // Freeing the buffer has to clear the store pointer too, or the next run would append its
    // lines to freed memory.
    ASSERT_EQ(free_buffer(macro), TRUE);
    EXPECT_EQ(macro_state.macro_store_buffer, nullptr);
    EXPECT_EQ(macro_state.storing_macro, FALSE);
    set_text("");
    // With storing ended, this line is run and inserts b; were storing still on, it would be kept
    // and the text would stay empty.
    EXPECT_EQ(run_buffer(make_buffer("second", "insert-string b")), TRUE);
    EXPECT_EQ(buffer_text(), "b");
}

// Directives and labels other than !endm are stored as plain lines, without their indent, and take
// effect when the macro is run. The !if TRUE here therefore decides nothing until execute-macro-9.
TEST_F(RunBufferTest, StoredDirectivesRunLater)
{
    ASSERT_EQ(run_script("9 store-macro\n  !if TRUE\n  insert-string t\n  !endif\n  *label\n!endm"), TRUE);
    EXPECT_EQ(buffer_text(find_buffer("*Macro 09*", FALSE, 0)), "!if TRUE\ninsert-string t\n!endif\n*label");
    set_text("");
    EXPECT_EQ(execute_line("execute-macro-9"), TRUE);
    EXPECT_EQ(buffer_text(), "t");
}

TEST_F(RunBufferTest, NumberedMacroErrors)
{
    EXPECT_EQ(execute_macro_7(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "Macro not defined");
    EXPECT_EQ(execute_macro_40(TRUE, 0), FALSE);  // looked up even when nothing runs
    EXPECT_EQ(message_line(), "Macro not defined");
    // FALSE means that no argument was typed, so the 1 beside it does not count as a macro number.
    EXPECT_EQ(store_macro(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "No macro specified");
    // Numbers run from 1 to 40; 41 and the 0 below lie just outside, and neither may start
    // storing.
    EXPECT_EQ(store_macro(TRUE, 41), FALSE);
    EXPECT_EQ(message_line(), "Macro number out of range");
    EXPECT_EQ(store_macro(TRUE, 0), FALSE);
    EXPECT_EQ(macro_state.storing_macro, FALSE);
}

// Each buffer inserts its own number, so a command tied to the wrong buffer shows up as the wrong
// text. The sample takes both ends of the range and numbers around the tens.
TEST_F(RunBufferTest, EveryNumberedMacroRunsItsOwnBuffer)
{
    CommandFunction commands[] = {execute_macro_1,  execute_macro_10, execute_macro_19, execute_macro_20,
                                  execute_macro_31, execute_macro_39, execute_macro_40};
    int numbers[] = {1, 10, 19, 20, 31, 39, 40};
    // The bound is the length of both arrays; change all three together when adding a number.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(numbers[i]);
        char name[BUFFER_NAME_SIZE];
        // Must give the same padded name the commands look for, such as "*Macro 01*" for 1.
        snprintf(name, sizeof name, "*Macro %02d*", numbers[i]);
        make_buffer(name, "insert-string " + std::to_string(numbers[i]), BUFFER_INVISIBLE);
        set_text("");
        EXPECT_EQ(commands[i](FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), std::to_string(numbers[i]));
    }
}

// A procedure is a buffer with its name between asterisks, so "greet" is kept in "*greet*". Two
// runs by execute-procedure and one by run add up to "hihihi".
TEST_F(RunBufferTest, ProceduresAndBuffers)
{
    ASSERT_EQ(run_script("store-procedure greet\ninsert-string hi\n!endm"), TRUE);
    ASSERT_NE(find_buffer("*greet*", FALSE, 0), nullptr);
    set_text("");
    EXPECT_EQ(execute_line("2 execute-procedure greet"), TRUE);
    EXPECT_EQ(execute_line("run greet"), TRUE);
    EXPECT_EQ(buffer_text(), "hihihi");
    EXPECT_EQ(execute_line("run nope"), FALSE);
    EXPECT_EQ(message_line(), "No such procedure");
    EXPECT_EQ(execute_line("execute-buffer nope"), FALSE);
    EXPECT_EQ(message_line(), "No such buffer");
    set_text("");
    make_buffer("three", "insert-string x");
    EXPECT_EQ(execute_line("3 execute-buffer three"), TRUE);
    EXPECT_EQ(buffer_text(), "xxx");
    make_buffer("fails", "insert-string y\nno-such-command");
    set_text("");
    // Repeating stops at the first run that fails: y is inserted once, not three times.
    EXPECT_EQ(execute_line("3 execute-buffer fails"), FALSE);
    EXPECT_EQ(buffer_text(), "y");
}

// The argument decides the form: with 3 in front no procedure name is read, and the lines go to
// the numbered macro's buffer.
TEST_F(RunBufferTest, StoreProcedureWithAnArgumentIsStoreMacro)
{
    ASSERT_EQ(run_script("3 store-procedure\ninsert-string m3\n!endm"), TRUE);
    EXPECT_EQ(buffer_text(find_buffer("*Macro 03*", FALSE, 0)), "insert-string m3");
}

// The inner buffer ends inside an !if FALSE that is never closed. Its skipping must end with its
// own run, or the outer script's insert of B would be skipped as well.
TEST_F(RunBufferTest, NestedRunLeavesTheSkipLevelAtZero)
{
    make_buffer("inner", "!if FALSE\ninsert-string never");
    set_text("");
    EXPECT_EQ(run_script("execute-buffer inner\ninsert-string B"), TRUE);
    EXPECT_EQ(buffer_text(), "B");
}

// Storing empties the buffer whose lines are being run. The run must not depend on those lines: it
// goes on to "after" from the text it started with, and only the next run sees the new body.
TEST_F(RunBufferTest, StoreMacroIntoTheRunningBufferIsSafe)
{
    Buffer *macro = make_buffer("*Macro 01*",
                                "1 store-macro\ninsert-string new\n!endm\ninsert-string after", BUFFER_INVISIBLE);
    set_text("");
    EXPECT_EQ(execute_macro_1(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "after");
    EXPECT_EQ(buffer_text(macro), "insert-string new");
    set_text("");
    EXPECT_EQ(execute_macro_1(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "new");
}

// The third line fails, but by then the buffer has been emptied and has no third line to point at.
// Point falls back to the start of the buffer instead of to a line that is gone.
TEST_F(RunBufferTest, FailureAfterTheRunningBufferWasEmptiedPointsAtItsStart)
{
    Buffer *macro = make_buffer("*Macro 02*", "2 store-macro\n!endm\nno-such-command", BUFFER_INVISIBLE);
    EXPECT_EQ(execute_macro_2(FALSE, 1), FALSE);
    EXPECT_EQ(macro->dot_line, macro->header->next);
    EXPECT_EQ(macro->dot_offset, 0);
}

// The first line frees the buffer, yet the second still inserts and the third still fails.
// Handling that failure must not touch the freed buffer, and the failure also prevents the second
// repetition, so "after" appears once.
TEST_F(RunBufferTest, MacroThatDeletesItsOwnBufferFinishesFromItsCopy)
{
    make_buffer("doomed", "delete-buffer doomed\ninsert-string after\nno-such-command\ninsert-string never");
    set_text("");
    EXPECT_EQ(execute_line("2 execute-buffer doomed"), FALSE);
    EXPECT_EQ(find_buffer("doomed", FALSE, 0), nullptr);
    EXPECT_EQ(buffer_text(), "after");
}

// The macro is the text of the current buffer, and kill-region removes all of it while it runs.
// The last two lines still run: "done" is the whole text, and the variable proves that the end was
// reached.
TEST_F(RunBufferTest, MacroThatKillsItsOwnLinesRunsTheLinesAsTheyWere)
{
    set_text("beginning-of-file\nset-mark\nend-of-file\nkill-region\ninsert-string done\nset %after TRUE");
    EXPECT_EQ(run_buffer(current_buffer), TRUE);
    EXPECT_EQ(buffer_text(), "done");
    EXPECT_EQ(value_of("%after"), "TRUE");
}

// The first line overwrites itself. The new text is not run, since "replaced" is not inserted
// anywhere, and the run goes on with the second line, which puts A at point in front of the new
// text.
TEST_F(RunBufferTest, MacroThatRewritesItsCurrentLineGoesOn)
{
    set_text("set $line \"insert-string replaced\"\ninsert-string A");
    EXPECT_EQ(run_buffer(current_buffer), TRUE);
    EXPECT_EQ(buffer_text(), "Ainsert-string replaced\ninsert-string A");
}

// Only the tracing stops, not the macro: both lines are inserted. The percent sign in the first
// line also checks that the trace treats macro text as plain characters and not as a format.
TEST_F(RunBufferTest, DebugTraceShowsEachLineAndTheMetaKeyStopsIt)
{
    set_text("");
    macro_state.macro_debug = TRUE;
    fake.queue("\x1b");  // the meta key: tracing stops after the first line
    EXPECT_EQ(run_script("insert-string 50%\ninsert-string b"), TRUE);
    EXPECT_EQ(buffer_text(), "50%b");
    EXPECT_EQ(macro_state.macro_debug, FALSE);
    // A trace of the second line would have asked for a key that was not queued.
    EXPECT_EQ(fake.input_exhausted, 0);
}

TEST_F(RunBufferTest, DebugTraceTextAndAbort)
{
    set_text("");
    update(TRUE);
    macro_state.macro_debug = TRUE;
    // The space passes the trace of !if, and the abort key then comes at the insert before it has
    // run, so the text stays empty and the open !if must not leave a skip level.
    fake.queue(" ");
    fake.queue("\x07");
    EXPECT_EQ(run_script("!if TRUE\ninsert-string 5%\n!endif"), FALSE);
    EXPECT_EQ(message_line(), "(Macro aborted)");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(macro_state.skip_level, 0);
    macro_state.macro_debug = TRUE;
    // Three keys for three lines: a skipped line and !endif are traced too. Any of these ordinary
    // keys goes on to the next line, and the abort comes at !endif.
    fake.queue(" ");
    fake.queue("x");
    fake.queue("\x07");
    // A new name, because "script" still holds the lines of the first run.
    Buffer *b = make_buffer("trace", "!if FALSE\ninsert-string 5%\n!endif");
    EXPECT_EQ(run_buffer(b), FALSE);
    EXPECT_EQ(fake.input.size(), 0u);
}

// The macro line has 14 + 150 = 164 characters. The trace has to be cut to the screen while the
// line itself still runs whole and succeeds. The percent signs would also do damage if the text
// were used as a format.
TEST_F(RunBufferTest, LongTraceLinesAreCut)
{
    set_text("");
    update(TRUE);
    macro_state.macro_debug = TRUE;
    fake.queue(" ");
    std::string line = "insert-string " + std::string(150, '%');
    EXPECT_EQ(run_script(line), TRUE);
    std::string shown = message_line();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(shown.rfind("<<<script:0:insert-string %%%", 0), 0u) << shown;
    EXPECT_LE(shown.size(), static_cast<size_t>(term.columns));
}

TEST_F(RunBufferTest, DebugTraceShowsTheSkipLevel)
{
    set_text("");
    update(TRUE);
    macro_state.macro_debug = TRUE;
    fake.queue(" ");     // past the trace of the !if
    fake.queue("\x1b");  // the meta key at the second line: tracing stops there
    EXPECT_EQ(run_script("!if FALSE\n  insert-string 5%\n!endif"), TRUE);
    // The number between the colons is the skip level, 1 after !if FALSE. The line is shown
    // without its indent, and it is still on the message line because no later trace replaced it.
    EXPECT_EQ(message_line(), "<<<script:1:insert-string 5%>>>");
    EXPECT_EQ(buffer_text(), "");
}

// Each run inserts one x before it calls itself, so the text counts the runs that were let in:
// exactly MAX_RUN_DEPTH, after which the next is refused and the failure passes back through all
// the levels.
TEST_F(RunBufferTest, MacroThatRunsItselfWithoutEndFails)
{
    make_buffer("again", "insert-string x\nexecute-buffer again");
    set_text("");
    EXPECT_EQ(execute_line("execute-buffer again"), FALSE);
    EXPECT_EQ(message_line(), "%Macros nested too deeply");
    EXPECT_EQ(buffer_text(), std::string(MAX_RUN_DEPTH, 'x'));
    EXPECT_EQ(macro_state.skip_level, 0);
    // A recursion that ends in time runs to its end; later runs are not refused.
    make_buffer("count", "set %n &sub %n 1\n!if &gre %n 0\n  execute-buffer count\n!endif\ninsert-string y");
    set_text("");
    // Each run takes one from %n and goes deeper while it is above 0, so the values 49 down to 0
    // make 50 runs, each inserting y on its way out. MAX_RUN_DEPTH must be at least 50 for this to
    // pass.
    ASSERT_EQ(execute_line("set %n 50"), TRUE);
    EXPECT_EQ(execute_line("execute-buffer count"), TRUE);
    EXPECT_EQ(buffer_text(), std::string(50, 'y'));
}

TEST_F(RunBufferTest, RunFileRunsAndThenFreesItsBuffer)
{
    char path[] = "/tmp/velmo_macro_runXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "insert-string fromfile\nset %ran TRUE\n";
    // The size less one leaves the closing NUL out of the file.
    ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fd);
    set_text("");
    int buffers_before = 0;
    // The list is counted before and after, since a buffer left by the run could have any name.
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) ++buffers_before;
    EXPECT_EQ(run_file(path), TRUE);
    EXPECT_EQ(buffer_text(), "fromfile");
    int buffers_after = 0;
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) ++buffers_after;
    EXPECT_EQ(buffers_after, buffers_before);
    set_text("");
    EXPECT_EQ(execute_line((std::string("2 execute-file ") + path).c_str()), TRUE);
    EXPECT_EQ(buffer_text(), "fromfilefromfile");
    unlink(path);
    // Cleared first, so the empty message below shows that a missing file fails without a word.
    message_write("");
    EXPECT_EQ(execute_line((std::string("execute-file ") + path).c_str()), FALSE);
    EXPECT_EQ(message_line(), "");
}

// A failed run leaves no buffer behind, however it failed: such a buffer
// may hold the whole text of a file that was never meant to be shown.
TEST_F(RunBufferTest, RunFileLeavesNoBufferWhenItFails)
{
    // The text is used as a format with the buffer's name as its one argument, so a literal
    // percent sign in a new row must be doubled. The finished text has to fit in 255 characters.
    struct Case {
        const char *label;
        const char *text;      // the file's text; "%s" stands for its buffer's name
        bool restricted_read;  // the file is not one restricted mode reads
        const char *message;
    } cases[] = {
        {"a line that fails", "root:x:0:0:root:/root:/bin/sh\n", false, "(No such Function)"},
        {"a run that shows its own buffer first", "select-buffer %s\nno-such-command\n", false,
         "(No such Function)"},
        {"a run that changes its own buffer first", "select-buffer %s\nset $cmode 0\ninsert-string changed\nno-such-command\n", false,
         "(No such Function)"},
        {"a read that is refused", "insert-string never\n", true, "(That file is RESTRICTED)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A row may leave another buffer on display, so each starts from a new editor.
        fresh_editor();
        char path[] = "/tmp/velmo_macro_badXXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        char name[BUFFER_NAME_SIZE];
        // Derives the buffer name from the path, so that a script can select the very buffer it is
        // run from and the check below can look for it.
        make_buffer_name(name, path);
        char text[256];
        snprintf(text, sizeof text, c.text, name);
        ASSERT_EQ(write(fd, text, strlen(text)), static_cast<ssize_t>(strlen(text)));
        close(fd);
        set_text("kept");
        // Restricted mode is on just for the run and is lifted before the checks.
        restricted = c.restricted_read;
        int before = 0;
        for (Buffer *b = buffer_list; b != nullptr; b = b->next) ++before;
        EXPECT_EQ(run_file(path), FALSE);
        restricted = FALSE;
        EXPECT_EQ(message_line(), c.message);
        int after = 0;
        for (Buffer *b = buffer_list; b != nullptr; b = b->next) {
            ++after;
            EXPECT_STRNE(b->file_name, path);
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(find_buffer(name, FALSE, 0), nullptr);
        // Even if the script put its own buffer in the window, that buffer is gone now, and window
        // and current buffer must agree on the one holding "kept".
        EXPECT_EQ(current_window->buffer, current_buffer);
        EXPECT_EQ(buffer_text(), "kept");
        unlink(path);
    }
}

}  // namespace

namespace {

// Adds a private directory for tests that run command files from disk. The base set-up comes first
// and the base tear-down last, so the editor is ready for as long as the directory exists.
class CommandFileTest : public RunBufferTest {
protected:
    // The directory's path without a closing slash, so tests add "/name" to it.
    std::string dir;
    void SetUp() override
    {
        RunBufferTest::SetUp();
        char pattern[] = "/tmp/velmo_macro_dirXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // mkdtemp writes the real name over the X's in pattern, so it can be copied only after the
        // call.
        dir = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf " + dir;
        EXPECT_EQ(system(command.c_str()), 0);
        RunBufferTest::TearDown();
    }
    // A failed assertion leaves only this helper, not the test that called it, so the test goes on
    // without the file.
    void write_file(const std::string &path, const std::string &text)
    {
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
        chmod(path.c_str(), 0644);  // safe to run, whatever the umask
    }
};

// The same name stands in both directories with different text, so the inserted word tells which
// file was found.
TEST_F(CommandFileTest, ExecuteFileSearchesThePathButNotHomeFirst)
{
    mkdir((dir + "/home").c_str(), 0700);
    mkdir((dir + "/bin").c_str(), 0700);
    write_file(dir + "/home/probe.cmd", "insert-string home\n");
    write_file(dir + "/bin/probe.cmd", "insert-string path\n");
    std::string saved_home = getenv("HOME") != nullptr ? getenv("HOME") : "";
    std::string saved_path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("HOME", (dir + "/home").c_str(), 1);
    setenv("PATH", (dir + "/bin").c_str(), 1);
    set_text("");
    int status = execute_line("execute-file probe.cmd");
    setenv("HOME", saved_home.c_str(), 1);
    // Restored before tear-down, whose shell command needs PATH to find rm.
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(status, TRUE);
    EXPECT_EQ(buffer_text(), "path");
}

TEST_F(CommandFileTest, ReadHookThatMovesPointLeavesTheWindowInItsBuffer)
{
    // A read hook that looks at the first line of every file read, as a
    // hook choosing modes from a file's first line does.
    make_buffer("*Macro 01*", "beginning-of-file\nset %first $line", BUFFER_INVISIBLE);
    ASSERT_EQ(bind_key(HOOK_READ, execute_macro_1), TRUE);
    set_text("one\ntwo\nthree");
    set_point(2, 1);
    std::string path = dir + "/hooked.cmd";
    write_file(path, "set %ran yes\n");
    EXPECT_EQ(run_file(path.c_str()), TRUE);
    EXPECT_EQ(value_of("%ran"), "yes");
    ASSERT_EQ(current_window->buffer, current_buffer);
    // Point and the top line must belong to the buffer on display; a line of the file's buffer
    // would be left dangling once that buffer is freed.
    ASSERT_TRUE(buffer_holds_line(current_buffer, current_window->dot_line));
    ASSERT_TRUE(buffer_holds_line(current_buffer, current_window->top_line));
    EXPECT_EQ(point_line_number(), 2);
    EXPECT_EQ(current_window->dot_offset, 1);
    EXPECT_EQ(buffer_text(), "one\ntwo\nthree");
}

// Here the hook's choice wins: the file is still run, but the window stays on "other" instead of
// returning to the buffer shown before.
TEST_F(CommandFileTest, ReadHookThatSwitchesBuffersLeavesThatBufferCurrent)
{
    make_buffer("*Macro 01*", "select-buffer other", BUFFER_INVISIBLE);
    ASSERT_EQ(bind_key(HOOK_READ, execute_macro_1), TRUE);
    set_text("kept");
    std::string path = dir + "/switching.cmd";
    write_file(path, "set %ran yes\n");
    EXPECT_EQ(run_file(path.c_str()), TRUE);
    EXPECT_EQ(value_of("%ran"), "yes");
    EXPECT_STREQ(current_window->buffer->name, "other");
    ASSERT_EQ(current_buffer, current_window->buffer);
    // Inserts through the editor to show that window and current buffer really agree: the text
    // goes to "other" and "main" is unchanged.
    EXPECT_EQ(execute_line("insert-string here"), TRUE);
    EXPECT_EQ(buffer_text(current_buffer), "here");
    EXPECT_EQ(buffer_text(find_buffer("main", FALSE, 0)), "kept");
}

TEST_F(CommandFileTest, PathTooLongForAFileNameIsRefused)
{
    // Cut to a buffer's file name, this path would name the file "short".
    std::string cut = dir + "/" + std::string(FILE_NAME_SIZE - 2 - dir.size(), 'd');
    // The directory, a slash and FILE_NAME_SIZE - 2 less the directory's length add up to
    // FILE_NAME_SIZE - 1, the longest path that fits with its NUL. Adding "ef" goes two past that.
    ASSERT_EQ(cut.size(), static_cast<size_t>(FILE_NAME_SIZE - 1));
    write_file(cut, "insert-string wrong\n");
    write_file(cut + "ef", "insert-string right\n");
    set_text("");
    // Both files exist, so a silent cut would run the other one and insert "wrong".
    EXPECT_EQ(run_file((cut + "ef").c_str()), FALSE);
    EXPECT_EQ(message_line(), "(Command file name too long)");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(run_file(cut.c_str()), TRUE);  // a path that fits still runs
    EXPECT_EQ(buffer_text(), "wrong");
}

// The search looks in the current directory first and then along PATH, passing over files that
// others may write. Both planted files are of that kind, one open to everybody and one to its
// group, so nothing runs and &fin finds nothing.
TEST_F(CommandFileTest, UnsafeCommandFilesAlongTheSearchAreNotRun)
{
    std::string saved_path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    char saved_cwd[4096];
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
    for (const char *d : {"/cwd", "/bin1", "/bin2"}) mkdir((dir + d).c_str(), 0755);
    ASSERT_EQ(chdir((dir + "/cwd").c_str()), 0);
    setenv("PATH", (dir + "/bin1:" + dir + "/bin2").c_str(), 1);
    // The mode is set after writing, because write_file sets its own and the umask would cut one
    // given at creation.
    auto plant = [&](const std::string &path, const char *text, mode_t mode) {
        write_file(path, text);
        chmod(path.c_str(), mode);
    };
    plant(dir + "/cwd/x.cmd", "insert-string planted\n", 0666);
    plant(dir + "/bin1/x.cmd", "insert-string planted-on-path\n", 0664);

    set_text("");
    EXPECT_EQ(execute_line("execute-file x.cmd"), FALSE);
    EXPECT_EQ(message_line(), "(Start-up file x.cmd skipped: writable by others)");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(value_of("&fin x.cmd"), "");

    // The current directory's file made safe runs; then a safe one on PATH.
    chmod((dir + "/cwd/x.cmd").c_str(), 0644);
    EXPECT_EQ(execute_line("execute-file x.cmd"), TRUE);
    EXPECT_EQ(buffer_text(), "planted");
    unlink((dir + "/cwd/x.cmd").c_str());
    // The writable file in bin1 is still there and comes earlier on PATH, so finding this one
    // shows that the search goes on past a refused file.
    plant(dir + "/bin2/x.cmd", "insert-string safe\n", 0755);
    set_text("");
    EXPECT_EQ(execute_line("execute-file x.cmd"), TRUE);
    EXPECT_EQ(buffer_text(), "safe");
    EXPECT_EQ(value_of("&fin x.cmd"), dir + "/bin2/x.cmd");

    // Leaves the directory before tear-down removes it.
    EXPECT_EQ(chdir(saved_cwd), 0);
    setenv("PATH", saved_path.c_str(), 1);
}

// The check and the run happen at different times, and the name may lead to another file in
// between. The identity noted at the check is handed to run_file, which refuses a file that does
// not match, even one whose permissions would pass.
TEST_F(CommandFileTest, AFileSwappedInAfterTheCheckIsNotRun)
{
    fresh_editor(24, 160);  // room for the message with its long path
    std::string checked_file = dir + "/checked.cmd";
    std::string swapped_in = dir + "/swapped.cmd";
    std::string link = dir + "/run.cmd";
    write_file(checked_file, "insert-string checked\n");
    write_file(swapped_in, "insert-string swapped\n");
    chmod(checked_file.c_str(), 0644);
    chmod(swapped_in.c_str(), 0644);  // safe by itself, but not the file that was checked
    ASSERT_EQ(symlink(checked_file.c_str(), link.c_str()), 0);
    char why[TEXT_SIZE];
    FileIdentity checked;
    ASSERT_NE(find_startup_file(link.c_str(), why, sizeof why, &checked), nullptr);
    // Without a known identity the run below would have nothing to compare.
    ASSERT_TRUE(checked.known);

    set_text("");
    EXPECT_EQ(run_file(link.c_str(), &checked), TRUE);  // unchanged, it runs
    EXPECT_EQ(buffer_text(), "checked");

    ASSERT_EQ(unlink(link.c_str()), 0);
    // The link keeps its name and only its target changes, so a comparison of paths would notice
    // nothing.
    ASSERT_EQ(symlink(swapped_in.c_str(), link.c_str()), 0);
    set_text("");
    int before = 0;
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) ++before;
    EXPECT_EQ(run_file(link.c_str(), &checked), FALSE);
    EXPECT_EQ(message_line(), "(Start-up file " + link + " skipped: changed after it was checked)");
    EXPECT_EQ(buffer_text(), "");
    int after = 0;
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) ++after;
    // The refused file must not leave a buffer behind either.
    EXPECT_EQ(after, before);
    // Other reads of the same name are not held to the check once the run is over.
    EXPECT_EQ(file_open_read(link.c_str()), FILE_OK);
    // The open succeeded, so it has to be closed before another test reads a file.
    file_close();
}

}  // namespace
