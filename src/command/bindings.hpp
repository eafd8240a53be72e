// The command-name table, the binding table, key names and the file search.
#pragma once

#include "core/globals.hpp"

struct CommandEntry {
    const char *name;          // lower-case words joined by '-'
    CommandFunction function;  // null ends the table
};

struct KeyBinding {
    int code;                  // key code
    CommandFunction function;  // null ends the table
};

constexpr int BINDING_SLOTS = 256;

extern const CommandEntry command_table[];  // 169 names in fixed order, then an empty entry
extern const int command_count;
extern const KeyBinding default_bindings[];
extern const int default_binding_count;
extern KeyBinding bindings[BINDING_SLOTS];  // the live table; the first empty slot ends it

void reset_bindings();  // the default table, as at start-up
CommandFunction find_binding(int code);
const char *command_name(CommandFunction function);
CommandFunction find_command(const char *name);
const char *bound_command_name(const char *key_text);
char *key_name(int code, char *out);  // out holds at least 16 bytes
int parse_key_name(const char *text);
int unbind(int code);
int get_key_argument(int prefix_role);
const char *find_file_on_path(const char *name, int home_first);
