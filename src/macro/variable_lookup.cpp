// Naming a variable on a command line: "$name" is an editor variable,
// "%name" a user variable, and "&ind" takes its name from the value of the
// next token. The set command looks names up and assigns through here.
#include <cstring>

#include "macro/command_line.hpp"
#include "macro/editor_variables.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"

VariableRef find_variable(char *name, int size)
{
    for (;;) {
        if (name[0] == '$') {
            int row = find_editor_variable(name + 1);
            return row < 0 ? VariableRef{-1, 0} : VariableRef{TOKEN_ENVIRONMENT, row};
        }
        if (name[0] == '%') {
            // An empty name would take a free entry and leave it free, so
            // the value would be stored where no name can read it.
            if (name[1] == '\0') return VariableRef{-1, 0};
            int entry = user_variable_entry(name + 1);
            return entry < 0 ? VariableRef{-1, 0} : VariableRef{TOKEN_USER_VARIABLE, entry};
        }
        if (name[0] != '&' || strncmp(name + 1, "ind", 3) != 0) return VariableRef{-1, 0};
        // &ind: the next token of the line, evaluated, names the variable.
        char token[TEXT_SIZE];
        int room = size < TEXT_SIZE ? size : TEXT_SIZE;
        macro_state.command_cursor =
            next_token(macro_state.command_cursor != nullptr ? macro_state.command_cursor : "", token, room);
        velmo::strncpy(name, evaluate(token), size - 1);
    }
}

int assign_variable(VariableRef ref, const char *value)
{
    if (ref.kind == TOKEN_ENVIRONMENT) return assign_editor_variable(ref.index, value);
    if (ref.kind != TOKEN_USER_VARIABLE) return FALSE;
    return set_user_variable(ref.index, value);
}
