// The command-name table, the binding table, key names and the places the
// editor looks for its own files.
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
constexpr int KEY_NAME_SIZE = 16;  // room for the longest key text and its NUL

extern const CommandEntry command_table[];  // 171 names in fixed order, then an empty entry
extern const int command_count;
extern const KeyBinding default_bindings[];
extern const int default_binding_count;

void reset_bindings();  // the default table, as at start-up
CommandFunction find_binding(int code);
const char *command_name(CommandFunction function);
CommandFunction find_command(const char *name);
const char *bound_command_name(const char *key_text);
char *key_name(int code, char *out);  // out holds at least KEY_NAME_SIZE bytes
int parse_key_name(const char *text);
int unbind(int code);
int get_key_argument(int prefix_role);  // a key code; -1 when no key could be read

// ---- Helpers of the binding commands ---------------------------------------
int binding_count();                    // bindings in use, at most BINDING_SLOTS - 1
KeyBinding *find_binding_slot(int code);  // null when the key is not bound
// Binds `code` to `function`, replacing an existing binding of the key;
// FALSE when the key is new and the table is full.
int bind_key(int code, CommandFunction function);
void unbind_function(CommandFunction function);  // removes every key of the function

// ---- Where the editor's own files are looked for -------------------------
constexpr const char *STARTUP_FILE_NAME = ".velmorc";
constexpr const char *HELP_FILE_NAME = "velmo.hlp";
extern const char *const search_directories[];  // fixed directories, null-terminated

// The directories of the running program, searched before the fixed ones:
// the binary's own directory, then share/velmo/ and lib/ under its parent,
// all found from the binary's real location (/proc/self/exe). Null-terminated;
// empty when the location cannot be read.
const char *const *program_directories();
// Takes `program` (a full file name) as the binary's location from now on;
// null or "" goes back to the real one. Tests use it.
void set_program_file(const char *program);
