// The user-variable store and the look-up and assignment of variables.
#include <cstdlib>
#include <cstring>

#include "macro/command_line.hpp"
#include "macro/editor_variables.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"

namespace {

// The name as the store keeps it: cut to the width of the name field.
bool same_name(const UserVariable &entry, const char *name)
{
    return strncmp(entry.name, name, USER_NAME_SIZE - 1) == 0;
}

// Entry named `name`, a free entry that takes the name, or -1 when full.
int user_entry(const char *name)
{
    for (int i = 0; i < USER_VARIABLE_COUNT; ++i)
        if (macro_state.user_variables[i].name[0] != '\0' && same_name(macro_state.user_variables[i], name)) return i;
    for (int i = 0; i < USER_VARIABLE_COUNT; ++i) {
        if (macro_state.user_variables[i].name[0] != '\0') continue;
        velmo::strncpy(macro_state.user_variables[i].name, name, USER_NAME_SIZE - 1);
        return i;
    }
    return -1;
}

}  // namespace

void clear_user_variables()
{
    for (UserVariable &entry : macro_state.user_variables) {
        entry.name[0] = '\0';
        free(entry.value);
        entry.value = nullptr;
    }
}

// A variable that was named but never received a value reads as "".
const char *read_user_variable(const char *name)
{
    for (const UserVariable &entry : macro_state.user_variables) {
        if (entry.name[0] == '\0') break;
        if (same_name(entry, name)) return entry.value != nullptr ? entry.value : "";
    }
    return "ERROR";
}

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
            int entry = user_entry(name + 1);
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
    UserVariable &entry = macro_state.user_variables[ref.index];
    free(entry.value);
    entry.value = strdup(value);
    return entry.value != nullptr ? TRUE : FALSE;
}
