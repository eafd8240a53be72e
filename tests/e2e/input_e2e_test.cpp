// Key input as a terminal delivers it: bursts of typed-ahead keys, modified
// cursor keys, flow-control keys and bracketed paste.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;

SessionOptions editing(const std::string &name, const std::string &text)
{
    SessionOptions o;
    o.files = {{name, text}};
    o.args = {name};
    return o;
}

std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

}  // namespace

// ---- Keys typed ahead ----------------------------------------------------------

// 2,000 ^N in one write all run, and the screen ends up right, without a full
// repaint per key.
TEST(TypedAhead, TwoThousandLineDownKeysInOneWriteAllRun)
{
    Session s(editing("long.txt", numbered_lines(2500)));
    ASSERT_TRUE(s.wait_for_row(0, "line 1")) << s.screen();
    s.settle();
    size_t before = s.output().size();
    s.keys("^L");  // one full repaint, to measure it
    s.settle();
    size_t full_repaint = s.output().size() - before;
    ASSERT_GT(full_repaint, 0u);

    before = s.output().size();
    s.send(std::string(2000, '\x0e'));
    ASSERT_TRUE(s.wait_for([&] { return s.row(s.cursor_row()) == "line 2001"; }, 30000)) << s.screen();
    s.settle();
    size_t burst = s.output().size() - before;
    RecordProperty("full_repaint_bytes", static_cast<int>(full_repaint));
    RecordProperty("burst_bytes", static_cast<int>(burst));
    EXPECT_LT(burst, 2000 * full_repaint);
    s.keys("^X=");
    ASSERT_TRUE(s.wait_for_text("Line 2001/2501")) << s.screen();
    // The window around the cursor shows the lines in order.
    int r = s.cursor_row();
    if (r > 0) EXPECT_EQ(s.row(r - 1), "line 2000");
    EXPECT_EQ(s.row(r + 1), "line 2002");
}

// Repeated editing keys in one write each do their work.
TEST(TypedAhead, RepeatedEditingKeysInOneWriteEachRun)
{
    struct Case {
        const char *what;
        std::string keys;
        std::string row0;
    };
    const Case cases[] = {
        {"eight backspaces", "^E^H^H^H^H^H^H^H^H", "ab"},
        {"five ^D", "^D^D^D^D^D", "fghij"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session s(editing("t.txt", "abcdefghij\nsecond\nthird\nfourth\nfifth\nsixth\n"));
        ASSERT_TRUE(s.wait_for_row(0, "abcdefghij")) << s.screen();
        s.keys(c.keys);
        EXPECT_TRUE(s.wait_for_row(0, c.row0)) << s.screen();
    }
    Session s(editing("t.txt", "1\n2\n3\n4\n5\n6\n"));
    ASSERT_TRUE(s.wait_for_row(0, "1")) << s.screen();
    s.keys("^K^K^K^K");  // four kills: two lines with their line ends
    EXPECT_TRUE(s.wait_for_row(0, "3")) << s.screen();
    EXPECT_TRUE(s.wait_for_row(1, "4")) << s.screen();
}

// ---- Cursor and editing keys with modifiers ------------------------------------

// A modified cursor or editing key acts as the key without the modifier; a
// sequence the editor does not know is read whole and answered with a beep.
TEST(ModifiedKeys, ActAsTheUnmodifiedKeyAndUnknownSequencesAreReadWhole)
{
    struct Case {
        const char *what;
        std::string bytes;
        std::string row0;
        std::string row1;
        const char *message;
    };
    const Case cases[] = {
        {"control-Right twice", "\x1b[1;5C\x1b[1;5CX", "abXcdef", "uvwxyz", nullptr},
        {"shift-Down", "\x1b[1;2BX", "abcdef", "Xuvwxyz", nullptr},
        {"control-Left after End", "^E\x1b[1;5DX", "abcdeXf", "uvwxyz", nullptr},
        {"control-Delete kills the region", "M-.^F^F\x1b[3;5~", "cdef", "uvwxyz", nullptr},
        {"an unknown sequence", "\x1b[24;5R", "abcdef", "uvwxyz", "(Key not bound)"},
        {"a private sequence", "\x1b[?1;2c", "abcdef", "uvwxyz", "(Key not bound)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session s(editing("keys.txt", "abcdef\nuvwxyz\n"));
        ASSERT_TRUE(s.wait_for_row(0, "abcdef")) << s.screen();
        s.keys(c.bytes);
        if (c.message != nullptr) {
            ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, c.message)) << s.screen();
            EXPECT_NE(s.output().find('\a'), std::string::npos);
        }
        EXPECT_TRUE(s.wait_for_row(0, c.row0)) << s.screen();
        EXPECT_TRUE(s.wait_for_row(1, c.row1)) << s.screen();
        if (c.message != nullptr) EXPECT_EQ(s.row(0).find('-'), std::string::npos) << s.screen();
    }
}

// ---- Flow control ---------------------------------------------------------------

// On a terminal with flow control on, ^S, ^Q and ^X^S still reach the editor;
// the terminal gets its own settings back while the editor is suspended.
TEST(FlowControl, ControlSAndQReachTheEditorAndTheSettingsComeBack)
{
    SessionOptions o = editing("flow.txt", "one two\n");
    o.flow_control = true;
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "one two")) << s.screen();
    EXPECT_FALSE(s.tty_flow_control());
    s.keys("^Stwo<ESC>");  // search-forward
    s.keys("^Q^AX^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("flow.txt"), "one two\x01X\n");
    s.keys("^XD");
    ASSERT_TRUE(s.wait_stopped()) << s.screen();
    EXPECT_TRUE(s.tty_flow_control());
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_stopped(false));
    ASSERT_TRUE(s.wait_for([&] { return !s.tty_flow_control(); })) << s.screen();
}

// ---- Bracketed paste -------------------------------------------------------------

constexpr const char *PASTE_ON = "\x1b[?2004h";
constexpr const char *PASTE_OFF = "\x1b[?2004l";

std::string pasted(const std::string &text) { return "\x1b[200~" + text + "\x1b[201~"; }

// The editor asks for bracketed paste when it starts; pasted text goes in as
// it came, with no indentation, wrap or key bindings.
TEST(BracketedPaste, PastedTextIsInsertedAsItCame)
{
    Session s(editing("p.c", ""));
    ASSERT_TRUE(s.wait_for([&] { return s.output().find(PASTE_ON) != std::string::npos; })) << s.screen();
    s.keys("M-xadd-mode<CR>cmode<CR>M-xadd-mode<CR>wrap<CR>");
    s.keys("^U5^XF");  // fill column 5
    ASSERT_TRUE(s.wait_for_text("(Fill column is 5)")) << s.screen();
    ASSERT_TRUE(s.wait_for_text("(Wrap Cmode)")) << s.screen();
    s.send(pasted("if (a) {\r\tb ^X^C c;\r}\r"));
    s.keys("z^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 4 lines)")) << s.screen();
    EXPECT_EQ(s.read_file("p.c"), "if (a) {\n\tb ^X^C c;\n}\nz\n");
}

// In a prompt pasted text is part of the reply.
TEST(BracketedPaste, APromptTakesPastedTextAsTyped)
{
    Session s(editing("p.txt", "alpha beta gamma\n"));
    ASSERT_TRUE(s.wait_for_row(0, "alpha beta gamma")) << s.screen();
    s.keys("^S");
    ASSERT_TRUE(s.wait_for_text("Search")) << s.screen();
    s.send(pasted("beta g"));
    s.keys("<ESC>X");
    EXPECT_TRUE(s.wait_for_row(0, "alpha beta gXamma")) << s.screen();
}

// The mode is turned off whenever the terminal is handed back: for a shell
// command, a suspension and at exit.
TEST(BracketedPaste, TheModeIsOffWhileOthersHaveTheTerminal)
{
    Session s;
    ASSERT_TRUE(s.wait_for([&] { return s.output().find(PASTE_ON) != std::string::npos; })) << s.screen();
    s.keys("^X!echo shellran<CR>");
    ASSERT_TRUE(s.wait_for_text("(End)")) << s.screen();
    const std::string &out = s.output();
    size_t ran = out.find("shellran\r\n");
    ASSERT_NE(ran, std::string::npos);
    EXPECT_GT(out.rfind(PASTE_OFF, ran), out.rfind(PASTE_ON, ran));
    s.keys("<CR>");
    s.settle();
    EXPECT_GT(s.output().rfind(PASTE_ON), s.output().rfind(PASTE_OFF));
    s.keys("^XD");
    ASSERT_TRUE(s.wait_stopped()) << s.screen();
    s.settle();
    EXPECT_GT(s.output().rfind(PASTE_OFF), s.output().rfind(PASTE_ON));
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_stopped(false));
    ASSERT_TRUE(s.wait_for([&] { return s.output().rfind(PASTE_ON) > s.output().rfind(PASTE_OFF); }));
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_GT(s.output().rfind(PASTE_OFF), s.output().rfind(PASTE_ON));
}
