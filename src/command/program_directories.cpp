// Where the installed program keeps its files: the directory of the binary
// itself, and the share/velmo/ and lib/ directories of the prefix it was
// installed under (the binary's directory's parent). The binary is found
// through /proc/self/exe, so a symbolic link to it or a start from another
// directory does not change where its files are.
#include <unistd.h>

#include <cstring>

#include "command/bindings.hpp"
#include "core/globals.hpp"

const char *const search_directories[] = {
    "/usr/global/lib/", "/usr/local/bin/", "/usr/local/lib/", "/usr/local/", "/usr/lib/", "", nullptr,
};

namespace {

constexpr int DIRECTORY_SIZE = 4096;
constexpr int PROGRAM_DIRECTORY_COUNT = 3;

char directories[PROGRAM_DIRECTORY_COUNT][DIRECTORY_SIZE];
const char *directory_list[PROGRAM_DIRECTORY_COUNT + 1];  // null-terminated
bool known = false;
char program_override[DIRECTORY_SIZE] = "";  // set by tests; "" means /proc/self/exe

// The full file name of the running binary, or "" when it cannot be read.
void read_program_file(char *out, size_t size)
{
    if (program_override[0] != '\0') {
        velmo::strncpy(out, program_override, static_cast<int>(size) - 1);
        return;
    }
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

// Cuts `path` after its last '/' (so "/usr/bin/velmo" becomes "/usr/bin/");
// false when it holds none.
bool keep_directory(char *path)
{
    char *slash = strrchr(path, '/');
    if (slash == nullptr) return false;
    slash[1] = '\0';
    return true;
}

// The parent of a directory that ends in '/': "/usr/local/bin/" gives
// "/usr/local/", and "/" stays "/".
void parent_directory(const char *directory, char *out)
{
    strcpy(out, directory);
    size_t length = strlen(out);
    if (length > 1) out[length - 1] = '\0';  // drop the closing '/'
    if (!keep_directory(out)) strcpy(out, "/");
}

void find_directories()
{
    known = true;
    directory_list[0] = nullptr;
    char program[DIRECTORY_SIZE];
    read_program_file(program, sizeof program);
    if (program[0] != '/' || !keep_directory(program)) return;
    char prefix[DIRECTORY_SIZE];
    parent_directory(program, prefix);
    // The binary's own directory, then two beside it under the prefix.
    const struct {
        const char *base;
        const char *suffix;
    } places[PROGRAM_DIRECTORY_COUNT] = {{program, ""}, {prefix, "share/velmo/"}, {prefix, "lib/"}};
    int count = 0;
    for (const auto &place : places) {
        if (strlen(place.base) + strlen(place.suffix) >= DIRECTORY_SIZE) continue;
        strcpy(directories[count], place.base);
        strcat(directories[count], place.suffix);
        directory_list[count] = directories[count];
        ++count;
    }
    directory_list[count] = nullptr;
}

}  // namespace

const char *const *program_directories()
{
    if (!known) find_directories();
    return directory_list;
}

void set_program_file(const char *program)
{
    velmo::strncpy(program_override, program != nullptr ? program : "", DIRECTORY_SIZE - 1);
    known = false;
}
