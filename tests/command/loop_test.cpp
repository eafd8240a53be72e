// The command loop: numeric arguments, execute_key, keys typed ahead,
// and the paths that leave the editor.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "edit/motion.hpp"
#include "search/search.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

int no_typeahead() { return FALSE; }
int queued_typeahead() { return fake.input.empty() ? FALSE : TRUE; }

// A command that notes how it was called.
struct Call {
    // The count tells whether the command ran at all; -1 in f is neither TRUE nor FALSE, so a
    // stale value stands out.
    int count = 0;
    int f = -1;
    int n = -1;
};
// Global because a bound command is a plain function pointer and has no other place to leave its
// notes.
Call probe_call;
int probe_command(int f, int n)
{
    ++probe_call.count;
    probe_call.f = f;
    probe_call.n = n;
    // Leaves a mark that tests can look for in last_flags once execute_key has returned.
    this_flags = CMDFLAG_KILL;
    return TRUE;
}

// Binds `code` in the live table (replacing any binding it has).
void bind_for_test(int code, CommandFunction command)
{
    int i = 0;
    while (command_state.bindings[i].function != nullptr && command_state.bindings[i].code != code) ++i;
    if (command_state.bindings[i].function == nullptr) command_state.bindings[i + 1] = KeyBinding{0, nullptr};
    command_state.bindings[i] = KeyBinding{code, command};
}

class Loop : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        emergency_mode = 0;
        command_state.typeahead_probe = no_typeahead;
        probe_call = Call{};
    }
    void TearDown() override { command_state.typeahead_probe = typeahead; }

    // Runs main-loop passes until the queued keys and any playback are used up.
    void run_queued(std::string bytes)
    {
        fake.queue(bytes);
        for (int guard = 0; guard < 1000 && (!fake.input.empty() || command_state.keyboard_macro_state == MACRO_PLAY);
             ++guard)
            main_loop_pass();
    }
};

std::string slurp(const std::string &path)
{
    // Binary mode keeps line ends as they were written. A file that cannot be opened yields an
    // empty string, so a comparison with expected text fails.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private directory for files, removed at the end of the test.
struct TempDir {
    std::string path;
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmo-loop-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable storage.
        path = mkdtemp(pattern.data());
    }
    // The child of a death test ends through exit, which does not destroy local objects. The
    // directory therefore survives for the parent to inspect, and is removed when the parent's
    // test ends.
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string &name) const { return path + "/" + name; }
};


}  // namespace

// The key passed in may start an argument; the key passed out is the one that ended it and is to
// be executed. Each ^U multiplies by four, so ^U 5 ^U gives 20, but after a META digit ^U starts
// afresh at 4. A lone dash counts as -1 after ^U and as 0 after META. Digits stop at 999999999,
// since a tenth nine would not fit an int. Fifteen ^U reach 4^15 = 1073741824; the sixteenth would
// overflow and gives 1, from which the next makes 4.
TEST_F(Loop, NumericArguments)
{
    struct Case {
        const char *typed;
        std::string bytes;  // from the first key on
        int f, n, key;
    } cases[] = {
        {"x", "x", FALSE, 1, 'x'},
        {"^U x", "\x15x", TRUE, 4, 'x'},
        {"^U ^U x", "\x15\x15x", TRUE, 16, 'x'},
        {"^U 1 2 x", "\x15" "12x", TRUE, 12, 'x'},
        {"^U 0 x", "\x15" "0x", TRUE, 0, 'x'},
        {"^U - x", "\x15-x", TRUE, -1, 'x'},
        {"^U - 3 x", "\x15-3x", TRUE, -3, 'x'},
        {"^U - - (second dash is the key)", "\x15--", TRUE, -1, '-'},
        {"^U 5 - (dash after digits is the key)", "\x15" "5-", TRUE, 5, '-'},
        {"^U 5 ^U x", "\x15" "5\x15x", TRUE, 20, 'x'},
        {"M-1 2 x", "\x1b" "12x", TRUE, 12, 'x'},
        {"M-1 M-2 (a META key ends the digits)", "\x1b" "1\x1b" "2", TRUE, 1, KEY_META | '2'},
        {"M-- 5 x", "\x1b-5x", TRUE, -5, 'x'},
        {"M-5 - (inserts five dashes)", "\x1b" "5-", TRUE, 5, '-'},
        {"M-- - (a second dash is the key)", "\x1b--", TRUE, 0, '-'},
        {"M-5 ^U x (starts again from 4)", "\x1b" "5\x15x", TRUE, 4, 'x'},
        {"M-x (not a digit)", "\x1bx", FALSE, 1, KEY_META | 'X'},
        {"M-1 ^F", "\x1b" "1\x06", TRUE, 1, KEY_CONTROL | 'F'},
        {"digits past the int range stop growing", "\x15" "99999999999x", TRUE, 999999999, 'x'},
        {"sixteen ^U overflow to 1", std::string(16, '\x15') + "x", TRUE, 1, 'x'},
        {"seventeen ^U", std::string(17, '\x15') + "x", TRUE, 4, 'x'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        fake.input.clear();
        fake.queue(c.bytes);
        int key = get_command_key();
        // Both start at a value other than the defaults FALSE and 1, so the plain "x" case shows
        // that the function sets them even without an argument.
        int f = -1, n = -1;
        read_numeric_argument(&key, &f, &n);
        EXPECT_EQ(f, c.f);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(key, c.key);
        EXPECT_TRUE(fake.input.empty());
    }
}

TEST_F(Loop, ArgumentIsEchoedOnTheMessageLine)
{
    fake.queue("\x15-");
    int key = get_command_key(), f, n;
    // The 3 joins the dash still waiting in the queue, so the argument reads as -3 and x ends it.
    fake.queue("3x");
    read_numeric_argument(&key, &f, &n);
    EXPECT_EQ(fake.row(23), "Arg: -3");
    fake.queue("-x");
    // Starts from a META dash without decoding one. The queued dash is then the key that ends the
    // argument, so no number is echoed and x stays unread.
    key = KEY_META | '-';
    read_numeric_argument(&key, &f, &n);
    EXPECT_EQ(fake.row(23), "Arg:");
}

TEST_F(Loop, SelfInsertHonoursTheCount)
{
    struct Case {
        int f, n, result;
        const char *text;
    } cases[] = {
        {FALSE, 1, TRUE, "x"},
        {TRUE, 4, TRUE, "xxxx"},
        {TRUE, 0, TRUE, ""},
        {TRUE, -1, FALSE, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        fresh_editor();
        // A flag left by an earlier command must be gone after a typed character, even when a
        // negative count makes the insertion fail.
        last_flags = CMDFLAG_KILL;
        EXPECT_EQ(execute_key('x', c.f, c.n), c.result);
        EXPECT_EQ(buffer_text(), c.text);
        EXPECT_EQ(last_flags, 0);
    }
}

TEST_F(Loop, PrintableRangeSelfInserts)
{
    // These are the two ends of both ranges that insert themselves, 0x20 to 0x7E and 0xA0 to 0xFE.
    // 0xFF lies just past the second one and falls through to the beep for unbound keys.
    for (int c : {0x20, 0x7E, 0xA0, 0xFE}) {
        SCOPED_TRACE(c);
        fresh_editor();
        EXPECT_EQ(execute_key(c, FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), std::string(1, static_cast<char>(c)));
    }
    for (int c : {0xFF, 0x9B, KEY_CTLX | KEY_CONTROL | 'Y', KEY_SPEC | 'z'}) {
        SCOPED_TRACE(c);
        fresh_editor();
        EXPECT_EQ(execute_key(c, FALSE, 1), FALSE);
        EXPECT_EQ(buffer_text(), "");
        EXPECT_EQ(fake.beeps, 1);
        EXPECT_EQ(fake.row(23), "(Key not bound)");
    }
}

// A tab covers the columns up to the next multiple of eight. In "abc\tdef" it spans columns 3 to
// 7, so a character typed at offset 3 fits in front of it and the tab stays. At offset 7 it covers
// a single column and is replaced like other bytes.
TEST_F(Loop, OverModeReplacesExceptTabsBeforeTheirLastColumn)
{
    struct Case {
        const char *text;
        int line, offset;
        int key, n;
        const char *result;
        // Last and defaulted, so the cases that need no further mode can leave it out.
        int extra_modes = 0;
    } cases[] = {
        {"abc", 1, 1, 'X', 1, "aXc"},
        {"abc", 1, 1, 'X', 3, "aXXXc"},            // one byte goes whatever the count
        {"abc", 1, 3, 'X', 1, "abcX"},             // at the end of the line it inserts
        {"abc\tdef", 1, 3, 'X', 1, "abcX\tdef"},   // a tab at offset 3 stays
        {"abcdefg\tx", 1, 7, 'X', 1, "abcdefgXx"},  // a tab at offset 7 is replaced
        {"{\n    x", 2, 4, '}', 1, "{\n}", MODE_CMODE},  // the brace is placed, then replaces
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.offset));
        fresh_editor();
        set_text(c.text);
        set_point(c.line, c.offset);
        current_buffer->modes |= MODE_OVER | c.extra_modes;
        // The argument flag follows the count, as it would when typed: a count of 1 stands for a
        // key without an argument.
        EXPECT_EQ(execute_key(c.key, c.n != 1, c.n), TRUE);
        EXPECT_EQ(buffer_text(), c.result);
    }
}

// An insertion that is refused (here: a count past the line-length limit)
// must not cost the byte that OVER mode would have replaced.
TEST_F(Loop, OverModeKeepsTheByteWhenTheInsertionFails)
{
    // The list needs elements of one type, and the combined value is an int, hence the conversion
    // of the single mode.
    for (int modes : {int{MODE_OVER}, MODE_OVER | MODE_CMODE}) {
        // In C mode the closing brace takes a different path from a letter, and both must insert
        // before they remove the old byte.
        for (int key : {'X', '}'}) {
            SCOPED_TRACE(std::to_string(modes) + " " + static_cast<char>(key));
            fresh_editor();
            set_text("abc");
            set_point(1, 1);
            current_buffer->modes |= modes;
            // Whether the refusal is FALSE or ABORT does not matter here, as long as it is not
            // success.
            EXPECT_NE(execute_key(key, TRUE, INT_MAX), TRUE);
            EXPECT_EQ(buffer_text(), "abc");
            EXPECT_EQ(current_window->dot_offset, 1);
        }
    }
}

TEST_F(Loop, CmodePlacesClosingBracesAndPoundLines)
{
    struct Case {
        const char *text;
        int line, offset;
        int key, n;
        const char *result;
    } cases[] = {
        {"if (a) {\n        x;\n        ", 3, 8, '}', 1, "if (a) {\n        x;\n}"},
        {"    ", 1, 4, '#', 3, "#"},  // one '#' whatever the count
        {"a", 1, 1, ')', 2, "a))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        fresh_editor();
        set_text(c.text);
        set_point(c.line, c.offset);
        current_buffer->modes |= MODE_CMODE;
        EXPECT_EQ(execute_key(c.key, c.n != 1, c.n), TRUE);
        EXPECT_EQ(buffer_text(), c.result);
    }
}

TEST_F(Loop, ViewModeRefusesTypedCharacters)
{
    set_text("abc");
    // OVER is set as well, to show that the refusal comes before a byte is removed.
    current_buffer->modes |= MODE_VIEW | MODE_OVER;
    EXPECT_EQ(execute_key('X', TRUE, 3), FALSE);
    EXPECT_EQ(buffer_text(), "abc");
    EXPECT_EQ(fake.row(23), "(Key illegal in VIEW mode)");
    EXPECT_GE(fake.beeps, 1);
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
}

// Both helpers return FALSE, so a command can hand their result straight back to its caller. They
// beep once each, which makes two.
TEST_F(Loop, RefusalsBeepAndSaySo)
{
    EXPECT_EQ(refuse_in_view_mode(), FALSE);
    EXPECT_EQ(fake.row(23), "(Key illegal in VIEW mode)");
    EXPECT_EQ(refuse_restricted(), FALSE);
    EXPECT_EQ(fake.row(23), "(That command is RESTRICTED)");
    EXPECT_EQ(fake.beeps, 2);
}

TEST_F(Loop, BoundKeyRunsItsCommandAndKeepsItsFlags)
{
    // A code with no binding of its own, as the test of printable characters shows, so binding it
    // disturbs no other command.
    const int key = KEY_CTLX | KEY_CONTROL | 'Y';
    bind_for_test(key, probe_command);
    last_flags = CMDFLAG_GOAL;
    EXPECT_EQ(execute_key(key, TRUE, 7), TRUE);
    EXPECT_EQ(probe_call.count, 1);
    EXPECT_EQ(probe_call.f, TRUE);
    EXPECT_EQ(probe_call.n, 7);
    // The flag set by the command replaces the earlier CMDFLAG_GOAL; the two are not merged. That
    // is how a command learns what the one just before it did.
    EXPECT_EQ(last_flags, CMDFLAG_KILL);
}

// The column is checked before the space goes in. At column 10 with a fill column of 10 the hook
// stays quiet, and the space moves point to 11; the next space finds 11 > 10 and runs it. The
// probe breaks no line, so both spaces end up in the text.
TEST_F(Loop, SpacePastTheFillColumnRunsTheWrapHookFirst)
{
    bind_for_test(HOOK_WRAP, probe_command);
    fill_column = 10;
    current_buffer->modes |= MODE_WRAP;
    set_text("aaaaaaaaaa");  // ten columns: not past the fill column
    set_point(1, 10);
    execute_key(' ', FALSE, 1);
    EXPECT_EQ(probe_call.count, 0);
    execute_key(' ', FALSE, 1);  // now at column 11
    EXPECT_EQ(probe_call.count, 1);
    EXPECT_EQ(buffer_text(), "aaaaaaaaaa  ");
    execute_key('b', FALSE, 1);  // only a space wraps
    EXPECT_EQ(probe_call.count, 1);
    execute_key(' ', TRUE, -1);  // nor does a negative count
    EXPECT_EQ(probe_call.count, 1);
}

TEST_F(Loop, UnboundHookBeepsLikeAnyUnboundKey)
{
    // Hooks are pseudo-keys in the same binding table, so unbinding one works as for a real key,
    // and running it then fails in the same way.
    ASSERT_EQ(unbind(HOOK_COMMAND), TRUE);
    EXPECT_EQ(run_hook(HOOK_COMMAND), FALSE);
    EXPECT_EQ(fake.row(23), "(Key not bound)");
}

TEST_F(Loop, AutosaveWritesTheFileEveryIntervalOfTypedCharacters)
{
    TempDir dir;
    changed_file_buffer("", dir.file("auto.txt"));
    current_buffer->modes |= MODE_ASAVE;
    autosave_interval = 3;
    // The counter runs down from the interval. Two characters bring it from 3 to 1 with nothing
    // written; the third triggers the save and sets it back to 3.
    autosave_count = 3;
    execute_key('a', FALSE, 1);
    execute_key('b', FALSE, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("auto.txt")));
    EXPECT_EQ(autosave_count, 1);
    execute_key('c', FALSE, 1);
    // Writing the file ends the last line with a newline, which the buffer text does not show.
    EXPECT_EQ(slurp(dir.file("auto.txt")), "abc\n");
    EXPECT_EQ(autosave_count, 3);
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
}

TEST_F(Loop, KeyboardMacroRecordsAndReplaysThroughTheLoop)
{
    run_queued("\x18(ab\x18)");
    EXPECT_EQ(buffer_text(), "ab");
    run_queued("\x15" "3\x18" "E");
    EXPECT_EQ(buffer_text(), "abababab");
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
}

namespace {

// Where the cursor stands when the terminal is first read after a playback.
int (*terminal_read)() = nullptr;
// A row of -1 means that no read has been noted yet. Later reads must not overwrite the first
// position, which is the one in question.
int cursor_row_at_read = -1, cursor_col_at_read = -1;
int read_noting_the_cursor()
{
    if (cursor_row_at_read < 0) {
        cursor_row_at_read = fake.cursor_row;
        cursor_col_at_read = fake.cursor_col;
    }
    return terminal_read();
}

}  // namespace

// A macro whose playback ends while a prompt waits for the rest of its
// answer: the result is drawn, but the prompt keeps its line and the cursor,
// so the keys typed next are echoed after the prompt, not over the text. A
// macro that ends between commands leaves the cursor at point.
TEST_F(Loop, PlaybackEndingInAPromptLeavesTheCursorAfterThePrompt)
{
    struct Case {
        const char *what;
        std::string played;  // the macro; the terminal then gives 'Q' and ^G
        int row, col;        // cursor at the first terminal read
    } cases[] = {
        {"select-buffer reply", "\x18" "Bma", 23, 14},
        {"command name", "\x1bxfor", 23, 5},
        {"describe-key", "\x18?", 23, 15},
        {"yes/no question", "x\x18\x03", 23, 44},
        {"between commands", "ab", 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_editor();
        set_text("hello");
        terminal_read = term.get_char;
        term.get_char = read_noting_the_cursor;
        cursor_row_at_read = cursor_col_at_read = -1;
        std::copy(c.played.begin(), c.played.end(), command_state.keyboard_macro);
        command_state.keyboard_macro_end = command_state.keyboard_macro + c.played.size();
        execute_macro(FALSE, 1);
        fake.queue("Q");
        for (int pass = 0; pass < 5 && cursor_row_at_read < 0; ++pass) main_loop_pass();
        term.get_char = terminal_read;
        EXPECT_EQ(cursor_row_at_read, c.row);
        EXPECT_EQ(cursor_col_at_read, c.col);
        for (int r = 0; r < 22; ++r) EXPECT_EQ(fake.row(r).find('Q'), std::string::npos) << fake.row(r);
    }
}

// Keys typed ahead in one burst each run: none is dropped because it repeats
// the one before.
TEST_F(Loop, EveryRepeatedKeyTypedAheadRuns)
{
    struct Case {
        const char *what;
        std::string text;
        std::string keys;
        std::string expected;
    };
    const Case cases[] = {
        {"eight backspaces", "abcdefghij", "\x05" + std::string(8, '\x08'), "ab"},
        {"five ^D", "abcdefg", std::string(5, '\x04'), "fg"},
        {"four ^K", "1\n2\n3\n4\n5\n6", std::string(4, '\x0b'), "3\n4\n5\n6"},
        {"three ^F then x", "abcdef", "\x06\x06\x06x", "abcxdef"},
    };
    command_state.typeahead_probe = queued_typeahead;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set_text(c.text);
        run_queued(c.keys);
        EXPECT_EQ(buffer_text(), c.expected);
    }
}

// While keys wait, the screen is not redrawn between them; once they are
// done, the next read brings the screen up to date.
TEST_F(Loop, KeysTypedAheadSkipTheRedrawsBetweenThem)
{
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\n";
    set_text(text);
    update(TRUE);
    command_state.typeahead_probe = queued_typeahead;
    fake.clear_log();
    int flushes_before = fake.flushes;
    run_queued(std::string(200, '\x0e'));
    EXPECT_EQ(current_line_number(), 201);
    EXPECT_LT(fake.flushes - flushes_before, 50);
    command_state.typeahead_probe = no_typeahead;
    run_queued("\x07");  // its read brings the screen up to date
    bool shown = false;
    for (int r = 0; r < fake.rows - 2; ++r) shown = shown || fake.row(r) == "line 201";
    EXPECT_TRUE(shown);
}

// A command that reads keys of its own, typed twice ahead: the second press
// runs and reads its own keys.
TEST_F(Loop, ACommandThatReadsKeysRunsAgainWhenTypedTwice)
{
    command_state.typeahead_probe = queued_typeahead;
    run_queued("\x18?\x18\x03\x18?\x05");  // describe-key twice
    EXPECT_EQ(fake.row(23), ": describe-key ^E end-of-line");
    run_queued("\x11\x01\x11\x02");  // quote-character twice
    EXPECT_EQ(buffer_text(), "\x01\x02");
}

TEST_F(Loop, TypedCharactersNewlinesAndTabsAllRun)
{
    command_state.typeahead_probe = queued_typeahead;
    run_queued("aaa\r\r\t\t");
    EXPECT_EQ(buffer_text(), "aaa\n\n\t\t");
}

TEST_F(Loop, EveryKeyOfARecordingRuns)
{
    command_state.typeahead_probe = queued_typeahead;
    set_text("abcdef");
    run_queued("\x18(\x06\x06\x06\x18)");
    EXPECT_EQ(current_window->dot_offset, 3);
    run_queued("\x18" "E");
    EXPECT_EQ(current_window->dot_offset, 6);
}

// ---- The key reader after a hang-up --------------------------------------------

using LoopDeathTest = Loop;

TEST_F(LoopDeathTest, HangUpDuringAMacroReplayIsActedOnAtOnce)
{
    TempDir dir;
    begin_macro(FALSE, 1);
    fake.queue("abc");
    for (int i = 0; i < 3; ++i) get_raw_key();
    end_macro(FALSE, 1);
    changed_file_buffer("text", dir.file("m.txt"));
    execute_macro(TRUE, 1000000);
    EXPECT_EXIT(
        {
            hangup_pending = 1;
            get_raw_key();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(dir.file("m.txt.save")), "text\n");
}

TEST_F(Loop, NoKeyIsReadDuringTheEmergencySave)
{
    fake.queue("y");
    emergency_mode = 1;
    int c = get_raw_key();
    emergency_mode = 0;
    EXPECT_EQ(c, 0x07);  // the abort key, so every question is answered no
    // The queued y is still there, so the abort key was made up rather than read.
    EXPECT_EQ(fake.input.size(), 1u);
}

// Lines typed ahead or inserted by insert-string into a new, empty buffer
// stay in view: the window's top line stays on the first line.
TEST_F(Loop, TheFirstLineOfANewBufferStaysInView)
{
    struct Case {
        const char *what;
        std::string keys;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"typed ahead", "one\rtwo\rthree", {"one", "two", "three"}},
        {"insert-string", "\x1bxinsert-string\rab\rcd\x1b", {"ab", "cd"}},
    };
    command_state.typeahead_probe = queued_typeahead;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_editor();
        update(TRUE);
        run_queued(c.keys);
        update(FALSE);
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(fake.row(static_cast<int>(r)), c.rows[r]);
    }
}
