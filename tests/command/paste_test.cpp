// Bracketed paste: pasted text is inserted as it came, in the buffer and in
// a prompt, and never runs as keys.
#include <gtest/gtest.h>

#include <string>

#include "command/command_state.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "command/paste.hpp"
#include "command/prompt.hpp"
#include "core/globals.hpp"
#include "display/terminal.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

class Paste : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

int queued_typeahead() { return fake.input.empty() ? FALSE : TRUE; }

}  // namespace

TEST_F(Paste, TextGoesInAsItCame)
{
    struct Case {
        const char *what;
        int modes;
        std::string pasted;
        std::string expected;
    };
    const Case cases[] = {
        {"CR line ends", 0, "one\rtwo", "one\ntwo"},
        {"LF and CR LF line ends", 0, "a\nb\r\nc\r", "a\nb\nc\n"},
        {"tabs and control bytes", 0, "\tx\x01y\x7f", "\tx\x01y\x7f"},
        {"no CMODE indentation or brace placement", MODE_CMODE, "{\r\tif (a)\r}\r#x", "{\n\tif (a)\n}\n#x"},
        {"no word wrap", MODE_WRAP, "aaaa bbbb cccc dddd eeee ffff", "aaaa bbbb cccc dddd eeee ffff"},
        {"nothing", 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_editor();
        fill_column = 8;
        current_buffer->modes = c.modes;
        EXPECT_EQ(insert_pasted_text(c.pasted), TRUE);
        EXPECT_EQ(buffer_text(), c.expected);
    }
}

TEST_F(Paste, RefusedInViewMode)
{
    set_text("kept");
    current_buffer->modes |= MODE_VIEW;
    EXPECT_EQ(insert_pasted_text("x\ry"), FALSE);
    EXPECT_EQ(buffer_text(), "kept");
    EXPECT_EQ(fake.row(23), "(Key illegal in VIEW mode)");
}

// Through the main loop: the pasted keys run no binding (^K, ^X^C, M-x),
// and the keys after the paste run as keys again.
TEST_F(Paste, PastedKeysRunNoBinding)
{
    set_text("");
    fake.queue("\x1b[200~a\x0b" "b\x18\x03\x1bxc\x1b[201~\x02z");
    for (int guard = 0; guard < 100 && !fake.input.empty(); ++guard) main_loop_pass();
    EXPECT_EQ(buffer_text(), "a\x0b" "b\x18\x03\x1bxzc");  // ^B after the paste moved back
}

// In a prompt the pasted text is part of the reply: its ESC and line ends
// do not end the reply.
TEST_F(Paste, PromptTakesPastedTextAsTyped)
{
    command_state.typeahead_probe = queued_typeahead;
    fake.queue("x\x1b[200~a b\rc\x1b[201~y\r");
    char answer[128];
    EXPECT_EQ(reply("Text: ", answer, sizeof answer), TRUE);
    EXPECT_STREQ(answer, "xa b\ncy");
    command_state.typeahead_probe = typeahead;
}
