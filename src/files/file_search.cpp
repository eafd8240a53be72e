// Finding the start-up file, the help file and command files: the home
// directory (when asked), the name itself, each directory of PATH, the
// directories of the installed program, and the fixed directories, in that
// order.
#include "files/file_search.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "command/bindings.hpp"
#include "files/trusted_file.hpp"

namespace {

constexpr int CANDIDATE_SIZE = 128;
char candidate[CANDIDATE_SIZE];  // the result of the last search

// True when the file opens for reading and is a regular file. The open
// does not block, so a FIFO along the way cannot hang the search.
bool can_open(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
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
    for (const char *const *table : {program_directories(), search_directories})
        for (const char *const *d = table; *d != nullptr; ++d)
            if (build(*d, strlen(*d), "", name) && can_open(candidate) && accept(candidate, false))
                return candidate;
    return nullptr;
}

// A search that takes only command files safe to run (trusted_file.hpp),
// except those of the home directory and, with `named_exempt`, a name that
// holds a "/" found as itself: the user chose those files. `why` receives
// the message for the first file passed over (empty when none was), and
// `identity` the file checked (unknown for an exempt one).
const char *search_trusted(const char *name, bool home_first, bool named_exempt, char *why, int why_size,
                           FileIdentity *identity)
{
    if (why_size > 0) why[0] = '\0';
    FileIdentity checked;
    const char *found = search(name, home_first, [&](const char *path, bool from_home) {
        checked = FileIdentity{};
        if (from_home || (named_exempt && path == name && strchr(name, '/') != nullptr)) return true;
        const char *risk = untrusted_reason(path, &checked);
        if (risk == nullptr) return true;
        if (why_size > 0 && why[0] == '\0') describe_untrusted(why, why_size, path, risk);
        return false;
    });
    if (identity != nullptr) *identity = found != nullptr ? checked : FileIdentity{};
    return found;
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

const char *find_startup_file(const char *name, char *why, int why_size, FileIdentity *identity)
{
    return search_trusted(name, true, false, why, why_size, identity);
}

const char *find_command_file(const char *name, int home_first, char *why, int why_size, FileIdentity *identity)
{
    return search_trusted(name, home_first != 0, true, why, why_size, identity);
}
