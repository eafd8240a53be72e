// Finding the start-up file, the help file and command files: the home
// directory (when asked), the name itself, each directory of PATH, the
// directories of the installed program, and the fixed directories, in that
// order (the directories are listed in command/bindings.hpp).
#pragma once

struct FileIdentity;

// The first place along the search where `name` opens as a regular file;
// null when there is none. The result lives until the next search.
const char *find_file_on_path(const char *name, int home_first);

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
