// The user-variable store: up to 255 named values, set and read by name.
#include <cstdlib>
#include <cstring>

#include "macro/macro_state.hpp"
#include "macro/value.hpp"

namespace {

// The name as the store keeps it: cut to the width of the name field.
bool same_name(const UserVariable &entry, const char *name)
{
    return strncmp(entry.name, name, USER_NAME_SIZE - 1) == 0;
}

}  // namespace

// Entry named `name`, a free entry that takes the name, or -1 when full.
int user_variable_entry(const char *name)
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

int set_user_variable(int entry, const char *value)
{
    UserVariable &user = macro_state.user_variables[entry];
    free(user.value);
    user.value = strdup(value);
    return user.value != nullptr ? TRUE : FALSE;
}
