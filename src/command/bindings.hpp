// The command-name table, the binding table, key names and the file search.
#pragma once

#include "core/globals.hpp"

struct FileIdentity;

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
const char *find_file_on_path(const char *name, int home_first);

// ---- Helpers of the binding commands ---------------------------------------
int binding_count();                    // bindings in use, at most BINDING_SLOTS - 1
KeyBinding *find_binding_slot(int code);  // null when the key is not bound
// Binds `code` to `function`, replacing an existing binding of the key;
// FALSE when the key is new and the table is full.
int bind_key(int code, CommandFunction function);
void unbind_function(CommandFunction function);  // removes every key of the function

// ---- File search -----------------------------------------------------------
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

// Like find_file_on_path without the home directory, but a full name of
// `size` bytes or more is passed over: the help file's name must fit a
// buffer's file name, which would otherwise cut it to another file.
const char *find_file_fitting(const char *name, int size);

// The default start-up file: searched like find_file_on_path with the home
// directory first, but a file found anywhere except the home directory is
// taken only when it is owned by this user (or root) and not writable by
// group or others, as checked on the opened file. A file refused so is
// passed over, and `why` receives a message saying which one and why (empty
// when none was refused; show it with "%s", since it holds a file name).
// `identity`, when given, receives the file that was checked, which the
// read for running it must find again (see TrustedRead).
const char *find_startup_file(const char *name, char *why, int why_size, FileIdentity *identity = nullptr);

// A command file of execute-file or &fin: searched like find_file_on_path
// and checked as the start-up file is, except that a name holding a "/"
// found as itself is the user's own choice and is taken as it is.
const char *find_command_file(const char *name, int home_first, char *why, int why_size,
                              FileIdentity *identity = nullptr);
