// Running one key: the bound command, or a typed character handed to the
// editing commands.
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/paste.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

// A typed character that inserts itself: printable ASCII and the bytes
// 0xA0-0xFE, or, under a UTF-8 locale, a character's key (no prefix) whose
// character is printable.
bool is_printable(int c)
{
    if (key_is_unicode(c)) {
        if (c & (KEY_CONTROL | KEY_META | KEY_CTLX | KEY_SPEC)) return false;
        char bytes[4];
        int n = encode_utf8(code_point_of_key(c), bytes);
        return n > 0 && char_at(std::string_view(bytes, static_cast<size_t>(n)), 0).kind == CHAR_PLAIN;
    }
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFE);
}

// A key that is bound to nothing and inserts nothing.
int refuse_unbound_key(int c, int n)
{
    term.beep();
    message_write("(Key not bound)");
    last_flags = 0;
    return FALSE;
}

}  // namespace

int execute_key(int c, int f, int n)
{
    if (c == PASTE_KEY) return paste_from_terminal();
    if (CommandFunction command = find_binding(c)) {
        this_flags = 0;
        int status = command(f, n);
        last_flags = this_flags;
        return status;
    }
    if (!is_printable(c)) return refuse_unbound_key(c, n);
    return typed_character_action(c, n);
}

int (*typed_character_action)(int c, int n) = refuse_unbound_key;

int run_hook(int key)
{
    return execute_key(key, FALSE, 1);
}

int refuse_restricted()
{
    term.beep();
    message_write("(That command is RESTRICTED)");
    return FALSE;
}
