// The set command: assigns a value to an editor or user variable.
#include <cstring>

#include "command/commands.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "macro/command_line.hpp"
#include "macro/editor_variables.hpp"
#include "macro/macro_state.hpp"
#include "macro/trace.hpp"
#include "macro/value.hpp"

namespace {

// A variable name given to set: its sigil and as many bytes as the store
// keeps of a user variable's name, so a name is cut the same way when it is
// set as when it is read back.
constexpr int NAME_ROOM = USER_NAME_SIZE + 1;

// Appends `piece` to `text` (room TEXT_SIZE), cutting what does not fit.
void append_piece(char *text, const char *piece)
{
    size_t used = strlen(text);
    velmo::strncpy(text + used, piece, TEXT_SIZE - 1 - static_cast<int>(used));
}

// The variable name: the next token of the executing line, not evaluated,
// or a reply at the keyboard.
int read_variable_name(char *name)
{
    if (!command_line_mode) return reply("Variable to set: ", name, NAME_ROOM);
    macro_state.command_cursor =
        next_token(macro_state.command_cursor != nullptr ? macro_state.command_cursor : "", name, NAME_ROOM);
    return TRUE;
}

// Shows "(((result:name:value)))" and waits for a key; FALSE on the abort key.
int trace_assignment(int status, const char *name, const char *value)
{
    char text[TEXT_SIZE] = "(((";
    append_piece(text, bool_to_value(status));
    append_piece(text, ":");
    append_piece(text, name);
    append_piece(text, ":");
    append_piece(text, value);
    append_piece(text, ")))");
    if (show_trace(text) == abort_key) {
        message_force("(Macro aborted)");
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int set(int f, int n)
{
    char name[NAME_ROOM];
    int status = read_variable_name(name);
    if (status != TRUE) return status;
    VariableRef ref = find_variable(name, NAME_ROOM);
    if (ref.kind < 0) {
        message_write("%%No such variable as '%s'", name);
        return FALSE;
    }
    // Refused before the value is asked for, as a restricted command is.
    if (ref.kind == TOKEN_ENVIRONMENT && editor_variable_restricted(ref.index)) return refuse_restricted();
    char value[TEXT_SIZE];
    if (f) {
        velmo::strncpy(value, int_to_value(n), TEXT_SIZE - 1);
    } else {
        status = reply("Value: ", value, TEXT_SIZE);
        if (status != TRUE) return status;
    }
    status = assign_variable(ref, value);
    if (macro_state.macro_debug && trace_assignment(status, name, value) == FALSE) return FALSE;
    return status;
}
