// Key decoding and the keyboard macro store, fed through the fake terminal.
#include <gtest/gtest.h>

#include <string>

#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "core/globals.hpp"
#include "display/terminal.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// These tests push raw bytes through a fake terminal and check what the key layer returns: single
// decoded keys, whole command keys with their prefixes, keyboard macros, handed-back characters
// and pasted text. Bytes are queued first and then read through get_raw_key, get_key or
// get_command_key, so a wrong decode shows up either as a wrong code or as bytes left in the
// queue. The macro tests share command_state, whose state moves between stop, record and play as
// begin_macro, end_macro, execute_macro and abort_command run. The fixture calls fresh_editor
// before each test, so the tests do not rely on one another's order.
class Keys : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

// Stands in for the terminal's own typeahead check when installed as
// command_state.typeahead_probe, so "is a key waiting" is answered from the fake queue.
int queued_typeahead() { return fake.input.empty() ? FALSE : TRUE; }

// Keeps the bytes the macro replays or the terminal hands out, n of them.
std::string read_raw(int n)
{
    std::string out;
    // Reading below the decoder keeps an ESC as a plain byte, which lets callers compare the
    // result with the exact bytes typed.
    for (int i = 0; i < n; ++i) out += static_cast<char>(get_raw_key());
    return out;
}

}  // namespace

// Two-digit sequences become one letter: the second digit is added to 'P', '`' or 'p' for a first
// digit of 1, 2 or 3, so 15 gives 'U', 28 gives 'h' and 31 gives 'q'. By the same sum 23 and 29
// give 'c' and 'i', the codes that act as META and control-X prefixes. After a prefix, letters are
// folded to upper case by subtracting 0x20, which also turns '{' into '[' and 0xE9 into 0xC9.
TEST_F(Keys, DecodesPrefixesAndTerminalSequences)
{
    struct Case {
        const char *typed;
        // A std::string rather than a char pointer, because the NUL case holds a zero byte that
        // would end a C string and leave nothing to queue.
        std::string bytes;
        int code;
    } cases[] = {
        {"a", "a", 'a'},
        {"DEL", "\x7f", 0x7F},
        {"e acute", "\xe9", 0xE9},
        {"control-A", "\x01", 0x141},
        {"NUL", std::string(1, '\0'), 0x140},
        {"ESC [ A", "\x1b[A", KEY_SPEC | 'A'},
        {"ESC O A", "\x1bOA", KEY_SPEC | 'A'},
        {"ESC [ B", "\x1b[B", KEY_SPEC | 'B'},
        {"ESC O D", "\x1bOD", KEY_SPEC | 'D'},
        {"ESC [ 5 ~", "\x1b[5~", KEY_SPEC | '5'},
        {"ESC [ 2 ~", "\x1b[2~", KEY_SPEC | '2'},
        {"ESC [ 2 8 ~", "\x1b[28~", KEY_SPEC | 'h'},
        {"ESC [ 1 1 ~", "\x1b[11~", KEY_SPEC | 'Q'},
        {"ESC [ 1 5 ~", "\x1b[15~", KEY_SPEC | 'U'},
        {"ESC [ 3 1 ~", "\x1b[31~", KEY_SPEC | 'q'},
        {"ESC [ 4 5 ~ (an unknown first digit)", "\x1b[45~", KEY_SPEC | '?'},
        {"ESC [ c ~ (c and i need the closing key)", "\x1b[c~", KEY_SPEC | 'c'},
        {"ESC [ i ~", "\x1b[i~", KEY_SPEC | 'i'},
        {"ESC ESC [ 2 8 ~", "\x1b\x1b[28~", KEY_META | KEY_SPEC | 'h'},
        {"control-X ESC [ 2 8 ~", "\x18\x1b[28~", KEY_CTLX | KEY_SPEC | 'h'},
        {"ESC [ 2 9 ~ ESC [ A", "\x1b[29~\x1b[A", KEY_CTLX | KEY_SPEC | 'A'},
        {"ESC [ 2 3 ~ x (META prefix key)", "\x1b[23~x", KEY_META | 'X'},
        {"ESC [ 2 3 ~ ESC [ A", "\x1b[23~\x1b[A", KEY_META | KEY_SPEC | 'A'},
        {"ESC [ 2 9 ~ s (control-X prefix key)", "\x1b[29~s", KEY_CTLX | 'S'},
        {"ESC ESC [ A", "\x1b\x1b[A", KEY_META | KEY_SPEC | 'A'},
        {"ESC x", "\x1bx", KEY_META | 'X'},
        {"ESC X", "\x1bX", KEY_META | 'X'},
        {"ESC ESC x", "\x1b\x1bx", KEY_META | 'X'},
        {"ESC a", "\x1b" "a", 0x241},
        {"ESC {", "\x1b{", KEY_META | '['},
        {"ESC e acute", "\x1b\xe9", KEY_META | 0xC9},
        {"ESC control-F", "\x1b\x06", KEY_META | KEY_CONTROL | 'F'},
        {"ESC 5", "\x1b" "5", KEY_META | '5'},
        {"control-X s", "\x18s", KEY_CTLX | 'S'},
        {"control-X A", "\x18" "A", 0x441},
        {"control-X a", "\x18" "a", 0x441},
        {"control-X control-S", "\x18\x13", KEY_CTLX | KEY_CONTROL | 'S'},
        {"control-X (", "\x18(", KEY_CTLX | '('},
        {"control-X ESC [ A", "\x18\x1b[A", KEY_CTLX | KEY_SPEC | 'A'},
        {"control-X ESC x", "\x18\x1bx", KEY_META | 'X'},
        // Modified cursor and editing keys act as the unmodified key.
        {"control-Right ESC [ 1 ; 5 C", "\x1b[1;5C", KEY_SPEC | 'C'},
        {"shift-Down ESC [ 1 ; 2 B", "\x1b[1;2B", KEY_SPEC | 'B'},
        {"control-Delete ESC [ 3 ; 5 ~", "\x1b[3;5~", KEY_SPEC | '3'},
        {"shift-F5 ESC [ 1 5 ; 2 ~", "\x1b[15;2~", KEY_SPEC | 'U'},
        {"control-Home ESC [ 1 ; 5 H", "\x1b[1;5H", KEY_SPEC | 'H'},
        {"ESC O 5 D", "\x1bO5D", KEY_SPEC | 'D'},
        {"META control-Up", "\x1b\x1b[1;5A", KEY_META | KEY_SPEC | 'A'},
        {"control-X control-Left", "\x18\x1b[1;5D", KEY_CTLX | KEY_SPEC | 'D'},
        // Sequences the decoder does not know are read whole.
        {"ESC [ 2 4 ; 5 R (cursor report)", "\x1b[24;5R", UNKNOWN_KEY},
        {"ESC [ ? 1 ; 2 c (private)", "\x1b[?1;2c", UNKNOWN_KEY},
        {"ESC [ 1 2 3 ~", "\x1b[123~", UNKNOWN_KEY},
        {"ESC [ 1 SP q (intermediate)", "\x1b[1 q", UNKNOWN_KEY},
        {"ESC [ 2 0 0 ~ (paste start)", "\x1b[200~", PASTE_KEY},
        {"ESC ESC [ 2 0 0 ~", "\x1b\x1b[200~", PASTE_KEY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops what a failed case left behind, so that it cannot spoil the cases after it.
        fake.input.clear();
        fake.queue(c.bytes);
        EXPECT_EQ(get_command_key(), c.code);
        // The code alone is not enough: a decoder that stopped early could return the right key
        // and leave a '~' behind to be read as the next key.
        EXPECT_TRUE(fake.input.empty()) << "bytes left unread";
    }
}

// Moving the two roles is not symmetrical: ESC goes on working as a META prefix after meta_key
// changes, while control-X loses its prefix role and decodes as an ordinary control key.
TEST_F(Keys, RoleKeysFollowTheirGlobals)
{
    meta_key = KEY_CONTROL | 'A';
    ctlx_key = KEY_CONTROL | 'T';
    struct Case {
        const char *typed;
        const char *bytes;
        int code;
    } cases[] = {
        {"control-A x is META x", "\x01x", KEY_META | 'X'},
        {"ESC x still is META x", "\x1bx", KEY_META | 'X'},
        {"control-T s is control-X s", "\x14s", KEY_CTLX | 'S'},
        {"control-X is a plain key now", "\x18", KEY_CONTROL | 'X'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        fake.input.clear();
        fake.queue(c.bytes);
        EXPECT_EQ(get_command_key(), c.code);
        EXPECT_TRUE(fake.input.empty());
    }
}

TEST_F(Keys, GetKeyFoldsOnlyControlCharacters)
{
    // The length is passed explicitly and must match the seven bytes. A control byte gains 0x40
    // and the KEY_CONTROL bit, so 0x1B becomes 0x15B; DEL and 0xFF lie outside that range and come
    // back unchanged.
    fake.queue(std::string("\x01\x1b\x1f x\x7f\xff", 7));
    EXPECT_EQ(get_key(), 0x141);
    EXPECT_EQ(get_key(), 0x15B);
    EXPECT_EQ(get_key(), 0x15F);
    EXPECT_EQ(get_key(), ' ');
    EXPECT_EQ(get_key(), 'x');
    EXPECT_EQ(get_key(), 0x7F);
    EXPECT_EQ(get_key(), 0xFF);
    EXPECT_EQ(last_key, 0xFF);
}

TEST_F(Keys, CharacterFoldingRoundTrips)
{
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        int key = char_to_key(c);
        EXPECT_EQ(key_to_char(key), c);
        // The boundary is 0x20: 0x1F folds to 0x15F, while the space stays 0x20.
        EXPECT_EQ(key, c < 0x20 ? (KEY_CONTROL | (c + 0x40)) : c);
    }
    EXPECT_EQ(key_to_char(0x141), 1);
    // With KEY_SPEC set, only the low character survives, even when META is set too. Without it
    // the META bit is kept, and a control letter still folds: 'F' is 0x46, less 0x40 is 6.
    EXPECT_EQ(key_to_char(KEY_SPEC | 'A'), 'A');
    EXPECT_EQ(key_to_char(KEY_META | KEY_SPEC | 'A'), 'A');
    EXPECT_EQ(key_to_char(KEY_META | 'X'), KEY_META | 'X');
    EXPECT_EQ(key_to_char(KEY_META | KEY_CONTROL | 'F'), KEY_META | 6);
}

TEST_F(Keys, MacroReplaysItsRawKeysThenReadsTheTerminal)
{
    ASSERT_EQ(begin_macro(FALSE, 1), TRUE);
    fake.queue("a\x1b" "b");
    EXPECT_EQ(read_raw(3), "a\x1b" "b");
    ASSERT_EQ(end_macro(FALSE, 1), TRUE);
    EXPECT_EQ(command_state.keyboard_macro_end - command_state.keyboard_macro, 3);

    // Two rounds of the three recorded bytes make the six read next.
    ASSERT_EQ(execute_macro(TRUE, 2), TRUE);
    EXPECT_EQ(read_raw(6), "a\x1b" "ba\x1b" "b");
    // Reading the last recorded byte does not end playback. The next read finds the macro used up,
    // switches to MACRO_STOP and takes its byte from the terminal.
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_PLAY);
    fake.queue("z");
    EXPECT_EQ(get_raw_key(), 'z');
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
    EXPECT_TRUE(fake.input.empty());
}

// The macro stores raw bytes, not decoded codes, so playback has to pass through the same decoder
// and rebuild the prefixes and the cursor sequence.
TEST_F(Keys, ReplayDecodesAsTypingDid)
{
    begin_macro(FALSE, 1);
    fake.queue("\x1bx\x18\x13\x1b[A");
    EXPECT_EQ(get_command_key(), KEY_META | 'X');
    EXPECT_EQ(get_command_key(), KEY_CTLX | KEY_CONTROL | 'S');
    EXPECT_EQ(get_command_key(), KEY_SPEC | 'A');
    end_macro(FALSE, 1);
    execute_macro(FALSE, 1);
    EXPECT_EQ(get_command_key(), KEY_META | 'X');
    EXPECT_EQ(get_command_key(), KEY_CTLX | KEY_CONTROL | 'S');
    EXPECT_EQ(get_command_key(), KEY_SPEC | 'A');
    // The queue was emptied while recording, so the macro must have supplied every byte of the
    // second round.
    EXPECT_EQ(fake.input_exhausted, 0);
}

TEST_F(Keys, EmptyMacroEndsPlaybackAtOnce)
{
    begin_macro(FALSE, 1);
    end_macro(FALSE, 1);
    // Even with a count of 3 there is nothing to replay: the command succeeds, and the first read
    // must fall through to the terminal instead of looping over an empty macro.
    ASSERT_EQ(execute_macro(TRUE, 3), TRUE);
    fake.queue("q");
    EXPECT_EQ(get_raw_key(), 'q');
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
}

TEST_F(Keys, RecordingStopsWithABeepAtTheLimit)
{
    begin_macro(FALSE, 1);
    std::string typed;
    // Cycling through the alphabet makes a lost or shifted byte visible when the strings are
    // compared.
    for (int i = 0; i < 300; ++i) typed += static_cast<char>('A' + i % 26);
    fake.queue(typed);
    // Reaching the limit ends only the recording; all 300 keys still reach the reader.
    EXPECT_EQ(read_raw(300), typed);
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
    EXPECT_EQ(command_state.keyboard_macro_end - command_state.keyboard_macro, MACRO_LIMIT);
    // Because recording has stopped, the keys after the limit do not beep again.
    EXPECT_EQ(fake.beeps, 1);

    execute_macro(FALSE, 1);
    EXPECT_EQ(read_raw(MACRO_LIMIT), typed.substr(0, MACRO_LIMIT));
    fake.queue("!");
    EXPECT_EQ(get_raw_key(), '!');
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
}

TEST_F(Keys, MacroCommandsRefuseInTheWrongState)
{
    EXPECT_EQ(end_macro(FALSE, 1), FALSE);
    EXPECT_EQ(fake.row(23), "%Macro not active");
    ASSERT_EQ(begin_macro(FALSE, 1), TRUE);
    EXPECT_EQ(fake.row(23), "(Start macro)");
    EXPECT_EQ(begin_macro(FALSE, 1), FALSE);
    EXPECT_EQ(fake.row(23), "%Macro already active");
    EXPECT_EQ(execute_macro(FALSE, 1), FALSE);
    // The refused commands must leave the recording running, so that the keys typed next are still
    // stored.
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_RECORD);
    fake.queue("xy");
    read_raw(2);
    EXPECT_EQ(end_macro(FALSE, 1), TRUE);
    EXPECT_EQ(fake.row(23), "(End macro)");

    // A zero or negative count succeeds without starting playback.
    EXPECT_EQ(execute_macro(TRUE, 0), TRUE);
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
    EXPECT_EQ(execute_macro(TRUE, -2), TRUE);
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);

    // end-macro during playback does nothing, so a recorded ^X ) is harmless.
    execute_macro(FALSE, 1);
    EXPECT_EQ(end_macro(FALSE, 1), TRUE);
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_PLAY);
}

TEST_F(Keys, AbortStopsRecordingAndKeepsTheKeys)
{
    begin_macro(FALSE, 1);
    fake.queue("abc");
    read_raw(3);
    int beeps = fake.beeps;
    EXPECT_EQ(abort_command(FALSE, 1), ABORT);
    EXPECT_EQ(fake.beeps, beeps + 1);
    EXPECT_EQ(fake.row(23), "(Aborted)");
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
    // An abort closes the macro at the keys recorded so far, so it can be replayed without an
    // end_macro.
    execute_macro(FALSE, 1);
    EXPECT_EQ(read_raw(3), "abc");
    EXPECT_EQ(abort_command(FALSE, 1), ABORT);  // and playback
    EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
}

// ---- Handing keys back -------------------------------------------------------

// Characters handed back are read first, in order, and a macro being recorded
// keeps them once.
TEST_F(Keys, HandedBackCharactersAreReadFirstAndRecordedOnce)
{
    begin_macro(FALSE, 1);
    fake.queue("abz");
    EXPECT_EQ(read_raw(2), "ab");
    unread_keys("ab");
    EXPECT_TRUE(raw_key_waiting());
    // The handed-back "ab" comes first and is not stored again; only 'z' is new, so the macro ends
    // up with three keys, not five.
    EXPECT_EQ(read_raw(3), "abz");
    end_macro(FALSE, 1);
    EXPECT_EQ(command_state.keyboard_macro_end - command_state.keyboard_macro, 3);
    execute_macro(FALSE, 1);
    EXPECT_EQ(get_raw_key(), 'a');
    // During playback a handed-back key also goes ahead of the rest of the macro, so the order is
    // still "abz".
    unread_keys("a");
    EXPECT_EQ(read_raw(3), "abz");
    EXPECT_EQ(fake.input_exhausted, 0);
}

// After an ESC, a paste start is taken only when all of it is already waiting;
// anything else is handed back untouched.
TEST_F(Keys, PasteFollowsOnlyWhenTheWholeStartIsWaiting)
{
    struct Case {
        const char *what;
        // The ESC is left out, since paste_follows is called after it has been read.
        std::string waiting;
        bool paste;
        std::string left;
    };
    const Case cases[] = {
        {"paste start", "[200~hi", true, "hi"},
        {"cursor key", "[A", false, "[A"},
        {"part of a start", "[20", false, "[20"},
        {"a letter", "x", false, "x"},
        {"nothing", "", false, ""},
    };
    // raw_key_waiting and paste_follows must see the fake queue here; without this probe the
    // waiting bytes could go unnoticed.
    command_state.typeahead_probe = queued_typeahead;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fake.input.clear();
        fake.queue(c.waiting);
        EXPECT_EQ(paste_follows(), c.paste);
        // Draining whatever remains shows that a refused start comes back complete and in order:
        // for "[20" all three bytes must reappear. After a real start only "hi" is left.
        std::string left;
        while (raw_key_waiting()) left += static_cast<char>(get_raw_key());
        EXPECT_EQ(left, c.left);
    }
    // Puts the regular probe back, because the pointer is shared state.
    command_state.typeahead_probe = typeahead;
}

// An ESC inside the paste is text unless the whole end mark follows: ESC [20x matches the mark up
// to its last digits and must still be returned in full. The abort key ends the text early and is
// itself dropped.
TEST_F(Keys, PastedTextEndsAtItsEndMark)
{
    const struct {
        const char *what;
        std::string bytes;
        std::string text;
        std::string after;
    } cases[] = {
        {"plain", "one\rtwo\x1b[201~x", "one\rtwo", "x"},
        {"an ESC inside", "a\x1b[Ab\x1b[201~", "a\x1b[Ab", ""},
        {"a partial end mark", "a\x1b[20x\x1b[201~", "a\x1b[20x", ""},
        {"the abort key ends it", "ab\x07" "c", "ab", "c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fake.input.clear();
        fake.queue(c.bytes);
        EXPECT_EQ(read_pasted_text(), c.text);
        // Reads exactly as many bytes as should follow, so a reader that swallowed one too many
        // fails here.
        EXPECT_EQ(read_raw(static_cast<int>(c.after.size())), c.after);
    }
}
