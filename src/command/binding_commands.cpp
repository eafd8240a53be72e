// The commands that change and describe key bindings.
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"

namespace {

// The role global that a prefix-role command sets, or null for an ordinary command.
int *role_key_of(CommandFunction function)
{
    if (function == meta_prefix) return &meta_key;
    if (function == ctlx_prefix) return &ctlx_key;
    if (function == universal_argument) return &repeat_key;
    if (function == abort_command) return &abort_key;
    return nullptr;
}

// Echoes text after the prompt; the message line is left as the user typed.
void echo(const char *text)
{
    // Flushed at once, so the text is on the screen before a following key read waits.
    PromptEcho e;
    echo_command_text(e, text);
    term.flush();
}

void echo_key(int code)
{
    char name[KEY_NAME_SIZE];
    echo(key_name(code, name));
}

}  // namespace

// Returns a negative code when a command line has no further token, which callers take as failure.
// In command line mode the key is given by name; otherwise it is typed, and `prefix_role` picks
// get_key as the reader in place of get_command_key.
int get_key_argument(int prefix_role)
{
    if (command_line_mode) {
        char text[TEXT_SIZE];
        if (next_command_line_token(text, TEXT_SIZE) != TRUE) return -1;
        return parse_key_name(text);
    }
    return read_prompt_key(prefix_role ? get_key : get_command_key);
}

int bind_to_key(int f, int n)
{
    message_write(": bind-to-key ");
    CommandFunction function = get_command_name();
    if (function == nullptr) {
        message_write("(No such function)");
        return FALSE;
    }
    echo(" ");
    // The role has to be known before the key is read, because it decides which reader
    // get_key_argument uses.
    int *role = role_key_of(function);
    int code = get_key_argument(role != nullptr);
    // Leaving here, before any unbinding, keeps the existing bindings and role keys as they were.
    if (code < 0) return FALSE;
    echo_key(code);
    if (role != nullptr) {
        // The function's old bindings go before the role global and the table take the new code.
        // Called after bind_key, this would remove the new binding too.
        unbind_function(function);
        *role = code;
    }
    if (bind_key(code, function) != TRUE) {
        message_write("Binding table FULL!");
        return FALSE;
    }
    return TRUE;
}

int unbind_key(int f, int n)
{
    message_write(": unbind-key ");
    int code = get_key_argument(FALSE);
    if (code < 0) return FALSE;
    echo_key(code);
    // Failure here means the key had no binding to remove, so the user is told and the command
    // fails.
    if (unbind(code) != TRUE) {
        message_write("(Key not bound)");
        return FALSE;
    }
    return TRUE;
}

int describe_key(int f, int n)
{
    message_write(": describe-key ");
    int code = get_key_argument(FALSE);
    if (code < 0) return FALSE;
    echo_key(code);
    echo(" ");
    // Both lookups can give null: no function on the key, or a function without a command name.
    // Either is shown as "Not Bound", and the command still succeeds.
    CommandFunction function = find_binding(code);
    const char *name = function != nullptr ? command_name(function) : nullptr;
    echo(name != nullptr ? name : "Not Bound");
    return TRUE;
}
