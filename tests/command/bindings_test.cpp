// The command-name and binding tables, key names and the binding commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "command/bindings.hpp"
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "display/display_state.hpp"
#include "core/line.hpp"
#include "macro/command_line.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// Checks the command and binding tables entry by entry against hand-written copies, then the
// conversion of key names to codes and back, and last the commands that bind, unbind and describe
// keys. Tests built on BindingTest start from a fresh editor, queue raw key bytes in the fake
// terminal, call a command, and then look at the live table in command_state, the role keys such
// as meta_key, and the message row. The live table is packed and ends at the first null function,
// so many tests check the count and the slot behind it together. The order of both expected tables
// matters, because they are compared by index.
const char *const expected_names[] = {
    "abort-command", "add-mode", "add-global-mode", "apropos",
    "backward-character", "begin-macro", "beginning-of-file", "beginning-of-line",
    "bind-to-key", "buffer-position", "case-region-lower", "case-region-upper",
    "case-word-capitalize", "case-word-lower", "case-word-upper", "change-file-name",
    "change-screen-size", "change-screen-width", "clear-and-redraw", "clear-message-line",
    "copy-region", "count-words", "ctlx-prefix", "delete-blank-lines",
    "delete-buffer", "delete-mode", "delete-global-mode", "delete-next-character",
    "delete-next-word", "delete-other-windows", "delete-previous-character", "delete-previous-word",
    "delete-window", "describe-bindings", "describe-key", "detab-line",
    "end-macro", "end-of-file", "end-of-line", "entab-line",
    "exchange-point-and-mark", "execute-buffer", "execute-command-line", "execute-file",
    "execute-macro", "execute-macro-1", "execute-macro-2", "execute-macro-3",
    "execute-macro-4", "execute-macro-5", "execute-macro-6", "execute-macro-7",
    "execute-macro-8", "execute-macro-9", "execute-macro-10", "execute-macro-11",
    "execute-macro-12", "execute-macro-13", "execute-macro-14", "execute-macro-15",
    "execute-macro-16", "execute-macro-17", "execute-macro-18", "execute-macro-19",
    "execute-macro-20", "execute-macro-21", "execute-macro-22", "execute-macro-23",
    "execute-macro-24", "execute-macro-25", "execute-macro-26", "execute-macro-27",
    "execute-macro-28", "execute-macro-29", "execute-macro-30", "execute-macro-31",
    "execute-macro-32", "execute-macro-33", "execute-macro-34", "execute-macro-35",
    "execute-macro-36", "execute-macro-37", "execute-macro-38", "execute-macro-39",
    "execute-macro-40", "execute-named-command", "execute-procedure", "execute-program",
    "exit-velmo", "fill-paragraph", "filter-buffer", "find-file",
    "forward-character", "goto-line", "goto-matching-fence", "grow-window",
    "handle-tab", "hunt-forward", "hunt-backward", "help",
    "i-shell", "incremental-search", "insert-file", "insert-space",
    "insert-string", "justify-paragraph", "kill-paragraph", "kill-region",
    "kill-to-end-of-line", "list-buffers", "meta-prefix", "move-window-down",
    "move-window-up", "name-buffer", "newline", "newline-and-indent",
    "next-buffer", "next-line", "next-page", "next-paragraph",
    "next-window", "next-word", "nop", "open-line",
    "overwrite-string", "pipe-command", "previous-line", "previous-page",
    "previous-paragraph", "previous-window", "previous-word", "query-replace-string",
    "quick-exit", "quote-character", "read-file", "redo", "redraw-display",
    "resize-window", "restore-window", "replace-string", "reverse-incremental-search",
    "run", "save-file", "save-window", "scroll-next-up",
    "scroll-next-down", "search-forward", "search-reverse", "select-buffer",
    "set", "set-encryption-key", "set-fill-column", "set-mark",
    "shell-command", "shrink-window", "split-current-window", "store-macro",
    "store-procedure", "suspend-velmo", "transpose-characters", "trim-line",
    "unbind-key",
    "undo", "universal-argument", "unmark-buffer", "update-screen",
    "view-file", "wrap-word", "write-file", "write-message",
    "yank",
};

// Entry i must match default_bindings[i], so a new default goes in at the same place here. The key
// texts must be spelled exactly as key_name writes them, since the text is compared after a round
// trip through the code. The last entries, M-FNC, M-FNR and M-FNX, are also relied on by the
// unbind test, which expects them at the end of the table.
const std::pair<const char *, const char *> expected_bindings[] = {
    {"^A", "beginning-of-line"},
    {"^B", "backward-character"},
    {"^C", "insert-space"},
    {"^D", "delete-next-character"},
    {"^E", "end-of-line"},
    {"^F", "forward-character"},
    {"^G", "abort-command"},
    {"^H", "delete-previous-character"},
    {"^I", "handle-tab"},
    {"^J", "newline-and-indent"},
    {"^K", "kill-to-end-of-line"},
    {"^L", "clear-and-redraw"},
    {"^M", "newline"},
    {"^N", "next-line"},
    {"^O", "open-line"},
    {"^P", "previous-line"},
    {"^Q", "quote-character"},
    {"^R", "search-reverse"},
    {"^S", "search-forward"},
    {"^T", "transpose-characters"},
    {"^U", "universal-argument"},
    {"^V", "next-page"},
    {"^W", "kill-region"},
    {"^X", "ctlx-prefix"},
    {"^Y", "yank"},
    {"^Z", "previous-page"},
    {"^]", "meta-prefix"},
    {"^_", "undo"},
    {"^X^B", "list-buffers"},
    {"^X^C", "exit-velmo"},
    {"^X^A", "detab-line"},
    {"^X^D", "save-file"},
    {"^X^E", "entab-line"},
    {"^X^F", "find-file"},
    {"^X^I", "insert-file"},
    {"^X^L", "case-region-lower"},
    {"^X^M", "delete-mode"},
    {"^X^N", "move-window-down"},
    {"^X^O", "delete-blank-lines"},
    {"^X^P", "move-window-up"},
    {"^X^R", "read-file"},
    {"^X^S", "save-file"},
    {"^X^T", "trim-line"},
    {"^X^U", "case-region-upper"},
    {"^X^V", "view-file"},
    {"^X^W", "write-file"},
    {"^X^X", "exchange-point-and-mark"},
    {"^X^Z", "shrink-window"},
    {"^X?", "describe-key"},
    {"^X!", "shell-command"},
    {"^X@", "pipe-command"},
    {"^X#", "filter-buffer"},
    {"^X$", "execute-program"},
    {"^X=", "buffer-position"},
    {"^X(", "begin-macro"},
    {"^X)", "end-macro"},
    {"^X^", "grow-window"},
    {"^X0", "delete-window"},
    {"^X1", "delete-other-windows"},
    {"^X2", "split-current-window"},
    {"^XA", "set"},
    {"^XB", "select-buffer"},
    {"^XC", "i-shell"},
    {"^XD", "suspend-velmo"},
    {"^XE", "execute-macro"},
    {"^XF", "set-fill-column"},
    {"^XK", "delete-buffer"},
    {"^XM", "add-mode"},
    {"^XN", "change-file-name"},
    {"^XO", "next-window"},
    {"^XP", "previous-window"},
    {"^XQ", "quote-character"},
    {"^XR", "reverse-incremental-search"},
    {"^XS", "incremental-search"},
    {"^XU", "undo"},
    {"^XW", "resize-window"},
    {"^XX", "next-buffer"},
    {"^XZ", "grow-window"},
    {"M-^C", "count-words"},
    {"M-^D", "change-screen-size"},
    {"M-^E", "execute-procedure"},
    {"M-^F", "goto-matching-fence"},
    {"M-^H", "delete-previous-word"},
    {"M-^K", "unbind-key"},
    {"M-^L", "redraw-display"},
    {"M-^M", "delete-global-mode"},
    {"M-^N", "name-buffer"},
    {"M-^R", "query-replace-string"},
    {"M-^S", "change-screen-size"},
    {"M-^T", "change-screen-width"},
    {"M-^V", "scroll-next-down"},
    {"M-^W", "kill-paragraph"},
    {"M-^Z", "scroll-next-up"},
    {"M- ", "set-mark"},
    {"M-?", "help"},
    {"M-!", "redraw-display"},
    {"M-.", "set-mark"},
    {"M->", "end-of-file"},
    {"M-<", "beginning-of-file"},
    {"M-~", "unmark-buffer"},
    {"M-A", "apropos"},
    {"M-B", "previous-word"},
    {"M-C", "case-word-capitalize"},
    {"M-D", "delete-next-word"},
    {"M-E", "set-encryption-key"},
    {"M-F", "next-word"},
    {"M-G", "goto-line"},
    {"M-J", "justify-paragraph"},
    {"M-K", "bind-to-key"},
    {"M-L", "case-word-lower"},
    {"M-M", "add-global-mode"},
    {"M-N", "next-paragraph"},
    {"M-P", "previous-paragraph"},
    {"M-Q", "fill-paragraph"},
    {"M-R", "replace-string"},
    {"M-S", "search-forward"},
    {"M-U", "case-word-upper"},
    {"M-V", "previous-page"},
    {"M-W", "copy-region"},
    {"M-X", "execute-named-command"},
    {"M-Z", "quick-exit"},
    {"M-_", "redo"},
    {"M-\x7f", "delete-previous-word"},
    {"FN1", "incremental-search"},
    {"FN2", "yank"},
    {"FN3", "kill-region"},
    {"FN4", "set-mark"},
    {"FN5", "previous-page"},
    {"FN6", "next-page"},
    {"FNA", "previous-line"},
    {"FNB", "next-line"},
    {"FNC", "forward-character"},
    {"FND", "backward-character"},
    {"FNc", "meta-prefix"},
    {"FNd", "backward-character"},
    {"FNe", "next-line"},
    {"FNf", "beginning-of-file"},
    {"FNh", "help"},
    {"FNi", "ctlx-prefix"},
    {"\x7f", "delete-previous-character"},
    {"M-FNW", "wrap-word"},
    {"M-FNC", "nop"},
    {"M-FNR", "nop"},
    {"M-FNX", "nop"},
};

// The returned std::string holds its own copy of the characters, so the result outlives the local
// buffer that key_name is given to work in.
std::string name_of(int code)
{
    char text[KEY_NAME_SIZE];
    return key_name(code, text);
}

// Reads the row back from the fake terminal, so the tests compare what was really put on the
// screen and not a string kept inside the editor.
std::string message_row() { return fake.row(term.last_row); }

class BindingTest : public ::testing::Test {
protected:
    // The bindings and role keys are global, so a binding changed by one test would otherwise
    // still be there in the next. Tests declared with plain TEST skip this step.
    void SetUp() override { fresh_editor(); }
};

// ---- Tables ------------------------------------------------------------------

TEST(CommandTableTest, NamesInTableOrderAndOneNamePerFunctionButRun)
{
    // Both lengths are asserted before the loop, because a mismatch would make it index past the
    // end of the shorter table.
    ASSERT_EQ(command_count, 171);
    ASSERT_EQ(std::size(expected_names), 171u);
    for (int i = 0; i < command_count; ++i) {
        SCOPED_TRACE(expected_names[i]);
        EXPECT_STREQ(command_table[i].name, expected_names[i]);
        ASSERT_NE(command_table[i].function, nullptr);
        // The lookup runs in both directions: name to function here, and function back to name
        // below.
        EXPECT_EQ(find_command(expected_names[i]), command_table[i].function);
        // Two names share one function: "run" finds the same function as "execute-procedure".
        // Going from function to name can give only one of them, and it is the one that stands
        // earlier in the table.
        const char *shown = strcmp(expected_names[i], "run") == 0 ? "execute-procedure" : expected_names[i];
        EXPECT_STREQ(command_name(command_table[i].function), shown);
    }
    // The entry behind the last command has a null function, which lets a walk over the table stop
    // without knowing command_count.
    EXPECT_EQ(command_table[command_count].function, nullptr);
    // The numbered macros end at 40, so the next number must find nothing.
    EXPECT_EQ(find_command("execute-macro-41"), nullptr);
    EXPECT_EQ(find_command("Yank"), nullptr);  // exact and case-sensitive
    EXPECT_EQ(find_command("yan"), nullptr);
}

TEST_F(BindingTest, DefaultBindingsInOrderAndKeyNamesRoundTrip)
{
    // As with the commands, equal lengths are required before the two tables are walked side by
    // side.
    ASSERT_EQ(default_binding_count, 144);
    ASSERT_EQ(std::size(expected_bindings), 144u);
    for (int i = 0; i < default_binding_count; ++i) {
        const auto &[text, name] = expected_bindings[i];
        SCOPED_TRACE(text);
        // The expected text is parsed first and the resulting code is used for all the checks
        // below. For "^X^C" that is 0x400 + 0x100 + 0x43 = 0x543.
        int code = parse_key_name(text);
        EXPECT_EQ(default_bindings[i].code, code);
        // Turning the code back must give the same spelling, which also shows that no two texts in
        // the table fall together on one code.
        EXPECT_EQ(name_of(code), text);
        EXPECT_STREQ(command_name(default_bindings[i].function), name);
        // The live table starts as a copy of the defaults.
        EXPECT_EQ(command_state.bindings[i].code, code);
        // The lookup by code must agree with the entry itself, so an earlier entry with the same
        // code but another command would be noticed here.
        EXPECT_EQ(find_binding(code), default_bindings[i].function);
        EXPECT_STREQ(bound_command_name(text), name);
    }
    // Slot 144 is the first one behind the defaults, and its null function is the end mark that
    // the count depends on.
    EXPECT_EQ(command_state.bindings[144].function, nullptr);
    EXPECT_EQ(binding_count(), 144);
}

TEST(KeyNameTest, BothWays)
{
    // A code is a character in the low byte plus flag bits: 0x100 for control, 0x200 for M-, 0x400
    // for the ^X prefix and 0x800 for FN. "M-^XFNA" is 0x200 + 0x400 + 0x800 + 0x41 = 0xE41. A ^X
    // with nothing behind it is no prefix but the control key itself, so "^X" is 0x158, and a lone
    // "^" is the plain character 0x5E.
    struct Case { int code; const char *text; } cases[] = {
        {0x543, "^X^C"}, {0x343, "M-^C"}, {0xA57, "M-FNW"}, {0x220, "M- "}, {0x141, "^A"},
        {0x863, "FNc"},  {0x45E, "^X^"},  {0x15E, "^^"},    {0x5E, "^"},   {0x27F, "M-\x7f"},
        {0x158, "^X"},   {0x358, "M-^X"}, {0x558, "^X^X"},  {0x41, "A"},  {0xC41, "^XFNA"},
        {0xE41, "M-^XFNA"}, {0x446, "^XF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(name_of(c.code), c.text);
        EXPECT_EQ(parse_key_name(c.text), c.code);
    }
}

TEST(KeyNameTest, ParsingFoldsCaseAndRawControls)
{
    // These spellings parse but are not what key_name writes, so they are tested in one direction
    // only. Letters fold to upper case except after FN, where case tells keys apart: "FNa" stays
    // 0x861. A raw control byte gains the control flag, so 0x1B becomes 0x15B. After FN a ^X is an
    // ordinary control key and the rest is ignored, giving 0x958 for "FN^XA". "^XFN" has no
    // character after FN, so it is read as ^X followed by F, 0x446.
    struct Case { const char *text; int code; } cases[] = {
        {"M-x", 0x258}, {"FNa", 0x861}, {"^Xs", 0x453}, {"^a", 0x141}, {"\x01", 0x141},
        {"M-\x1b", 0x35B}, {"FN^XA", 0x958}, {"M-FN^A", 0xB41}, {"^XFN", 0x446},
        // DEL by the name describe-key shows for it
        {"^?", 0x7F}, {"M-^?", 0x27F}, {"^X^?", 0x47F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_key_name(c.text), c.code);
    }
}

TEST_F(BindingTest, BoundCommandNames)
{
    // Names are looked up through parse_key_name's rules, so "M-x" and "^?" find the commands
    // bound to M-X and to the DEL byte. A key without a binding gives the text "ERROR" and not a
    // null pointer.
    EXPECT_STREQ(bound_command_name("^X^C"), "exit-velmo");
    EXPECT_STREQ(bound_command_name("M-^E"), "execute-procedure");
    EXPECT_STREQ(bound_command_name("m-x"), "ERROR");  // "m-" is no META prefix
    EXPECT_STREQ(bound_command_name("M-x"), "execute-named-command");
    EXPECT_STREQ(bound_command_name("^?"), "delete-previous-character");
    EXPECT_STREQ(bound_command_name("M-^?"), "delete-previous-word");
    EXPECT_STREQ(bound_command_name("^X9"), "ERROR");
}

TEST_F(BindingTest, UnbindMovesTheLastBindingIntoTheSlot)
{
    // ^A is the first default, so its slot 0 is the one to be filled from the end.
    ASSERT_EQ(unbind(KEY_CONTROL | 'A'), TRUE);
    EXPECT_EQ(binding_count(), 143);
    // M-FNX was last, in slot 143. It now stands in slot 0, and slot 143 becomes the new end mark.
    // The table thus stays packed, but its order is not kept after a removal.
    EXPECT_EQ(command_state.bindings[0].code, KEY_META | KEY_SPEC | 'X');
    EXPECT_EQ(command_state.bindings[0].function, nop);
    EXPECT_EQ(command_state.bindings[143].function, nullptr);
    EXPECT_EQ(find_binding(KEY_CONTROL | 'A'), nullptr);
    // A second removal finds nothing, reports FALSE and must not shorten the table again.
    EXPECT_EQ(unbind(KEY_CONTROL | 'A'), FALSE);
    // Unbinding the last binding itself leaves the others alone.
    ASSERT_EQ(unbind(KEY_META | KEY_SPEC | 'R'), TRUE);
    EXPECT_EQ(binding_count(), 142);
    EXPECT_EQ(find_binding(KEY_META | KEY_SPEC | 'C'), nop);
}

// ---- Binding commands ----------------------------------------------------------

TEST_F(BindingTest, BindToKeyAddsANewBinding)
{
    // The carriage return ends the name at the prompt. The bytes 0x18 and 0x11 are then read as
    // one key, 0x400 + 0x100 + 0x51 = 0x551.
    fake.queue("quick-exit\r\x18\x11");  // the name, then ^X^Q
    ASSERT_EQ(bind_to_key(FALSE, 1), TRUE);
    EXPECT_EQ(find_binding(KEY_CTLX | KEY_CONTROL | 'Q'), find_command("quick-exit"));
    EXPECT_EQ(binding_count(), 145);
    // A new key is appended in slot 144, the old end mark, so the end mark has to move on to slot
    // 145.
    EXPECT_EQ(command_state.bindings[144].code, KEY_CTLX | KEY_CONTROL | 'Q');
    EXPECT_EQ(command_state.bindings[145].function, nullptr);
    // The key is echoed by its name after the command's name, all on the one message row.
    EXPECT_EQ(message_row(), ": bind-to-key quick-exit ^X^Q");
    EXPECT_EQ(meta_key, 0x15B);  // an ordinary command changes no role key
}

TEST_F(BindingTest, RebindingAKeyUsesNoNewSlot)
{
    // The byte 0x01 is ^A, which already has a binding, so its entry is overwritten in place and
    // the count stays at 144.
    fake.queue("end-of-line\r\x01");
    ASSERT_EQ(bind_to_key(FALSE, 1), TRUE);
    EXPECT_EQ(find_binding(KEY_CONTROL | 'A'), end_of_line);
    EXPECT_EQ(binding_count(), 144);
    EXPECT_EQ(find_binding(KEY_CONTROL | 'E'), end_of_line);  // the old key stays
}

TEST_F(BindingTest, BindToKeyWithAnUnknownNameFails)
{
    // Only the name is queued, because the command gives up before it asks for a key.
    fake.queue("no-such-thing\r");
    EXPECT_EQ(bind_to_key(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "(No such function)");
    EXPECT_EQ(binding_count(), 144);
}

TEST_F(BindingTest, PrefixRolesMoveToTheNewKey)
{
    // Each role names the variable that must follow the binding and the default keys that must
    // lose theirs. A 0 in old_keys means that there is no second key. The meta and ctlx prefixes
    // each have two default keys, an ordinary one and an FN one.
    struct Case { const char *name; int *role; int old_keys[2]; } cases[] = {
        {"meta-prefix", &meta_key, {KEY_CONTROL | ']', KEY_SPEC | 'c'}},
        {"ctlx-prefix", &ctlx_key, {KEY_CONTROL | 'X', KEY_SPEC | 'i'}},
        {"universal-argument", &repeat_key, {KEY_CONTROL | 'U', 0}},
        {"abort-command", &abort_key, {KEY_CONTROL | 'G', 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case binds ^A, so without a new editor the role given to it by the case before
        // would still be in force.
        fresh_editor();
        // A prefix role is read as one key: ^A is not taken as the start of a longer key.
        fake.queue(std::string(c.name) + "\r\x01");
        ASSERT_EQ(bind_to_key(FALSE, 1), TRUE);
        // The variable is checked apart from the table, since the two are separate records of the
        // same role and have to change together.
        EXPECT_EQ(*c.role, 0x141);
        for (int old : c.old_keys)
            if (old != 0) {
                // Unlike an ordinary command, which may sit on several keys, a role leaves all its
                // old keys when it moves.
                EXPECT_EQ(find_binding(old), nullptr) << name_of(old);
            }
        EXPECT_EQ(find_binding(0x141), find_command(c.name));
        // Nothing may be left over or waited for: the name, the carriage return and the single ^A
        // are all the input there is.
        EXPECT_TRUE(fake.input.empty());
    }
}

TEST_F(BindingTest, BindingTableFull)
{
    // The codes start at 0xE00, with FN, ^X and M- all set. No default has all three, so each call
    // takes a new slot: 255 - 144 = 111 calls, with c running from 0 to 110.
    for (int c = 0; binding_count() < BINDING_SLOTS - 1; ++c)
        ASSERT_EQ(bind_key(KEY_SPEC | KEY_CTLX | KEY_META | c, nop), TRUE);
    EXPECT_EQ(binding_count(), 255);
    // One of the 256 slots can't hold a binding, because the last must stay free for the end mark.
    EXPECT_EQ(command_state.bindings[255].function, nullptr);
    fake.queue("quick-exit\r\x18\x11");
    EXPECT_EQ(bind_to_key(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "Binding table FULL!");
    // The refused key must leave no trace: it is not found, and the end mark in slot 255 is still
    // there. Overwriting that mark would send a walk over the table past its end.
    EXPECT_EQ(find_binding(KEY_CTLX | KEY_CONTROL | 'Q'), nullptr);
    EXPECT_EQ(command_state.bindings[255].function, nullptr);
    fake.queue("quick-exit\r\x18\x03");  // ^X^C is bound: rebinding still works
    EXPECT_EQ(bind_to_key(FALSE, 1), TRUE);
    EXPECT_EQ(find_binding(KEY_CTLX | KEY_CONTROL | 'C'), find_command("quick-exit"));
}

// Lookups stay true to the table through a long mix of bindings added,
// rebound and removed (removal moves the last binding into the freed slot),
// up to a full table: every key touched so far is looked up time and again.
TEST_F(BindingTest, LookupsFollowEveryChangeOfTheTable)
{
    // A plain list that serves as the model for the real table. A removed key stays in it with a
    // null function, so later sweeps also prove that the key is still not found.
    std::vector<std::pair<int, CommandFunction>> expected;  // the keys touched and their commands
    for (int i = 0; i < default_binding_count; ++i)
        expected.emplace_back(default_bindings[i].code, default_bindings[i].function);
    const CommandFunction commands[] = {nop, find_command("quick-exit"), find_command("undo")};
    // The seed is fixed, so a failure comes back in the same round on every run.
    unsigned seed = 12345;
    // The multiplication wraps around, which is well defined for unsigned numbers. The low 16 bits
    // are dropped because the low bits of such a generator repeat after short cycles.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        // The range 0 to 0xFFF covers every mix of the four flag bits with every low byte,
        // including codes that no keyboard would send.
        int code = static_cast<int>(next() % 0x1000);
        CommandFunction function = commands[next() % 3];
        // The model is searched before the table is changed, so the result tells what unbind or
        // bind_key ought to find.
        auto known = std::find_if(expected.begin(), expected.end(), [code](const auto &e) { return e.first == code; });
        if (next() % 3 == 0) {
            // Unbinding succeeds only for a key bound at this moment. One that was never touched,
            // or was already removed, must give FALSE.
            EXPECT_EQ(unbind(code), known != expected.end() && known->second != nullptr ? TRUE : FALSE);
            if (known != expected.end()) known->second = nullptr;
        } else if (bind_key(code, function) == TRUE) {
            if (known == expected.end())
                expected.emplace_back(code, function);
            else
                known->second = function;
        } else {
            // A refusal is right only if the table holds 255 bindings and this key is not among
            // them, since rebinding a bound key needs no slot.
            ASSERT_EQ(binding_count(), BINDING_SLOTS - 1) << "only a full table refuses a binding";
            ASSERT_TRUE(known == expected.end() || known->second == nullptr);
        }
        // A sweep over every key touched so far is slow, so it runs in every 50th round, starting
        // with round 0.
        if (round % 50 != 0) continue;
        for (const auto &[key, command] : expected) ASSERT_EQ(find_binding(key), command) << "key " << key;
    }
    // Round 2950 had the last sweep inside the loop, so this one covers the changes made after it.
    for (const auto &[key, command] : expected) EXPECT_EQ(find_binding(key), command) << "key " << key;
    // Lookups have to follow a reset too, and not only changes made one key at a time.
    reset_bindings();
    for (int i = 0; i < default_binding_count; ++i)
        EXPECT_EQ(find_binding(default_bindings[i].code), default_bindings[i].function);
}

TEST_F(BindingTest, UnbindKey)
{
    // The two bytes are ^X and ^C, read as the one key ^X^C. The same key is queued again below,
    // when it no longer has a binding.
    fake.queue("\x18\x03");
    ASSERT_EQ(unbind_key(FALSE, 1), TRUE);
    EXPECT_EQ(find_binding(KEY_CTLX | KEY_CONTROL | 'C'), nullptr);
    EXPECT_EQ(message_row(), ": unbind-key ^X^C");
    fake.queue("\x18\x03");
    EXPECT_EQ(unbind_key(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "(Key not bound)");
    // Unbinding a role key leaves the role as it was.
    fake.queue("\x1d");
    ASSERT_EQ(unbind_key(FALSE, 1), TRUE);
    EXPECT_EQ(meta_key, 0x15B);
}

TEST_F(BindingTest, DescribeKey)
{
    // The keys are raw bytes as a terminal sends them: 0x1B before a key makes it M-, while 0x1B,
    // "[" and "A" together are the function key FNA. The literal for ^X9 is split in two because a
    // hex escape takes in every hex digit that follows, so the 9 would become part of it. A key
    // without a binding is still described with success.
    struct Case { const char *keys, *shown; } cases[] = {
        {"\x18\x03", ": describe-key ^X^C exit-velmo"},
        {"\x1b\x05", ": describe-key M-^E execute-procedure"},
        {"\x18" "9", ": describe-key ^X9 Not Bound"},
        {"\x1b[A", ": describe-key FNA previous-line"},
        // The DEL key's name is the byte 0x7F, which a terminal would not show.
        {"\x7f", ": describe-key ^? delete-previous-character"},
        {"\x1b\x7f", ": describe-key M-^? delete-previous-word"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        fake.queue(c.keys);
        EXPECT_EQ(describe_key(FALSE, 1), TRUE);
        EXPECT_EQ(message_row(), c.shown);
    }
}

TEST_F(BindingTest, DescribeKeyEchoStopsBeforeTheLastColumn)
{
    // The screen is 30 columns wide, but the whole message has 37 characters.
    fresh_editor(24, 30);
    fake.queue("\x1b\x05");
    EXPECT_EQ(describe_key(FALSE, 1), TRUE);
    // Only the first 29 characters may appear, ending in "execute-p", so that the last column
    // stays empty.
    EXPECT_EQ(message_row(), std::string(": describe-key M-^E execute-procedure").substr(0, 29));
    EXPECT_EQ(fake.overflows, 0);
    // The display's own idea of the cursor column must agree with the shortened text and not count
    // the characters that were left out.
    EXPECT_LE(display_state.physical_column, 29);
}

TEST_F(BindingTest, BindingCommandsFromACommandLineReadNoKeys)
{
    fake.queue("q");  // would be read if a command took a key from the keyboard
    EXPECT_EQ(execute_line("bind-to-key quick-exit ^X^Q"), TRUE);
    EXPECT_EQ(find_binding(KEY_CTLX | KEY_CONTROL | 'Q'), find_command("quick-exit"));
    // A role given on the command line also moves completely: the variable changes and the old key
    // ^] loses its binding.
    EXPECT_EQ(execute_line("bind-to-key meta-prefix ^A"), TRUE);
    EXPECT_EQ(meta_key, 0x141);
    EXPECT_EQ(find_binding(KEY_CONTROL | ']'), nullptr);
    // The key's name is parsed from the line, so FN after ^X works here as well: 0x400 + 0x800 +
    // 0x42 = 0xC42.
    EXPECT_EQ(execute_line("bind-to-key end-of-line ^XFNB"), TRUE);
    EXPECT_EQ(find_binding(KEY_CTLX | KEY_SPEC | 'B'), end_of_line);
    EXPECT_EQ(execute_line("describe-key ^X^Q"), TRUE);
    EXPECT_EQ(message_row(), ": describe-key ^X^Q quick-exit");
    EXPECT_EQ(execute_line("unbind-key ^X^Q"), TRUE);
    // The same line fails the second time, which shows that the status of the command comes back
    // through execute_line.
    EXPECT_EQ(execute_line("unbind-key ^X^Q"), FALSE);
    EXPECT_EQ(execute_line("bind-to-key no-such-command ^X^Q"), FALSE);
    EXPECT_EQ(message_row(), "(No such function)");
    // The queued "q" must still be there after all these lines, the failed ones included.
    EXPECT_EQ(fake.input.size(), 1u);
}

}  // namespace
