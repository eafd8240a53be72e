// Finding the start-up file, the help file and command files: the home
// directory (when asked), the name itself, each directory of PATH, and the
// fixed directories, in that order.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/bindings.hpp"

const char *const search_directories[] = {
    "/usr/global/lib/", "/usr/local/bin/", "/usr/local/lib/", "/usr/local/", "/usr/lib/", "",
    VELMO_HELP_DIR,             // where the build installs the help file
    VELMO_SOURCE_DIR "/",       // the source tree, for running from the build directory
    nullptr,
};

namespace {

constexpr int CANDIDATE_SIZE = 128;
char candidate[CANDIDATE_SIZE];  // the result of the last search

// True when the file opens for reading and is not a directory.
bool can_open(const char *path)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(fd);
    return ok;
}

// Builds prefix, separator and name in `candidate`; false when it does not fit.
bool build(const char *prefix, size_t prefix_length, const char *separator, const char *name)
{
    size_t total = prefix_length + strlen(separator) + strlen(name);
    if (total >= CANDIDATE_SIZE) return false;
    memcpy(candidate, prefix, prefix_length);
    strcpy(candidate + prefix_length, separator);
    strcat(candidate, name);
    return true;
}

// The search itself. `accept(path, from_home)` decides on each candidate
// that opens; the first accepted one is returned.
template <typename Accept>
const char *search(const char *name, bool home_first, Accept accept)
{
    const char *home = getenv("HOME");
    if (home_first && home != nullptr && build(home, strlen(home), "/", name) && can_open(candidate) &&
        accept(candidate, true))
        return candidate;
    if (can_open(name) && accept(name, false)) return name;
    if (const char *path = getenv("PATH")) {
        for (const char *p = path;; ++p) {
            const char *end = strchr(p, ':');
            size_t length = end != nullptr ? static_cast<size_t>(end - p) : strlen(p);
            if (build(p, length, length == 0 ? "" : "/", name) && can_open(candidate) &&
                accept(candidate, false))
                return candidate;
            if (end == nullptr) break;
            p = end;
        }
    }
    for (const char *const *d = search_directories; *d != nullptr; ++d)
        if (build(*d, strlen(*d), "", name) && can_open(candidate) && accept(candidate, false))
            return candidate;
    return nullptr;
}

// Null when the file may run as a start-up file: owned by this user or by
// root, and writable by nobody else. Otherwise the reason it may not.
const char *startup_file_risk(const char *path)
{
    struct stat st;
    if (stat(path, &st) != 0) return "cannot be checked";
    if (st.st_uid != getuid() && st.st_uid != geteuid() && st.st_uid != 0) return "not owned by you";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "writable by others";
    return nullptr;
}

}  // namespace

const char *find_file_on_path(const char *name, int home_first)
{
    return search(name, home_first != 0, [](const char *, bool) { return true; });
}

const char *find_file_fitting(const char *name, int size)
{
    return search(name, false, [size](const char *path, bool) { return strlen(path) < static_cast<size_t>(size); });
}

const char *find_startup_file(const char *name, char *why, int why_size)
{
    if (why_size > 0) why[0] = '\0';
    return search(name, true, [why, why_size](const char *path, bool from_home) {
        if (from_home) return true;
        const char *risk = startup_file_risk(path);
        if (risk == nullptr) return true;
        if (why_size > 0 && why[0] == '\0') snprintf(why, why_size, "(Start-up file %s skipped: %s)", path, risk);
        return false;
    });
}
