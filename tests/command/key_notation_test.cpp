// The tests' key notation agrees with the editor's own key names: the name
// that describe-key shows for every default binding, typed in the notation,
// decodes to that binding's key.
#include <gtest/gtest.h>

#include "command/bindings.hpp"
#include "command/keys.hpp"
#include "support/fake_terminal.hpp"
#include "support/key_notation.hpp"
#include "support/test_editor.hpp"

namespace {

TEST(KeyNotation, EveryDefaultBindingTypedByItsNameDecodesToItsKey)
{
    fresh_editor();
    int checked = 0;
    for (int i = 0; i < default_binding_count; ++i) {
        int code = default_bindings[i].code;
        if (code & KEY_SPEC) continue;  // function keys arrive as terminal sequences, not by name
        if (code == ctlx_key || code == meta_key) continue;  // a prefix alone waits for its key
        char name[TEXT_SIZE];
        key_name(code, name);
        SCOPED_TRACE(name);
        EXPECT_EQ(parse_key_name(name), code);
        fake.queue(key_notation::bytes(name));
        EXPECT_EQ(get_command_key(), code);
        EXPECT_TRUE(fake.input.empty());
        fake.input.clear();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(KeyNotation, NamedKeysAndPrefixes)
{
    const struct {
        const char *notation;
        std::vector<std::string> keys;
    } cases[] = {
        {"^X^S", {"\x18", "\x13"}},
        {"M-x", {"\x1bx"}},
        {"M-^F", {"\x1b\x06"}},
        {"M-<SP>", {"\x1b "}},
        {"^?<DEL>", {"\x7f", "\x7f"}},
        {"<UP><CR>", {"\x1b[A", "\r"}},
        {"a<b<LT>", {"a", "<", "b", "<"}},
        {"M-", {"M", "-"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notation);
        EXPECT_EQ(key_notation::split(c.notation), c.keys);
    }
}

}  // namespace
