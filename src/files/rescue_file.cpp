// Rescue files for the text of changed buffers on an emergency exit, and the
// check that tells a user reading a file that one is waiting beside it.
#include "files/rescue_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "files/file_commands.hpp"

namespace {

std::string numbered(const std::string &base, int i) { return i == 0 ? base : base + "." + std::to_string(i); }

// The first name from `base` on that no file has; empty when all are taken.
std::string free_rescue_name(const std::string &base)
{
    for (int i = 0; i < RESCUE_NAMES; ++i) {
        std::string name = numbered(base, i);
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return std::string();
}

void add_directory(std::vector<std::string> *bases, const char *directory)
{
    if (directory == nullptr || directory[0] == '\0') return;
    std::string d(directory);
    if (d.back() != '/') d += '/';
    bases->push_back(d + "velmo.save");
}

// The places a rescue file of b may go, in the order they are tried.
std::vector<std::string> rescue_bases(const Buffer *b)
{
    std::vector<std::string> bases;
    if (b->file_name[0] != '\0') bases.push_back(std::string(b->file_name) + ".save");
    bases.push_back("velmo.save");
    add_directory(&bases, getenv("HOME"));
    add_directory(&bases, getenv("TMPDIR"));
    add_directory(&bases, "/tmp");
    return bases;
}

bool newer(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

bool rescue_buffer(Buffer *b)
{
    Buffer *former = current_buffer;
    current_buffer = b;
    bool rescued = false;
    for (const std::string &base : rescue_bases(b)) {
        std::string name = free_rescue_name(base);
        if (!name.empty() && write_new_private_file(name.c_str()) == TRUE) {
            rescued = true;
            break;
        }
    }
    current_buffer = former;
    return rescued;
}

std::string newer_rescue_file(const char *file_name)
{
    if (file_name[0] == '\0') return std::string();
    struct stat file {};
    bool file_exists = stat(file_name, &file) == 0;
    std::string base = std::string(file_name) + ".save";
    std::string found;
    struct timespec found_time {};
    for (int i = 0; i < RESCUE_NAMES; ++i) {
        std::string name = numbered(base, i);
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (file_exists && !newer(st.st_mtim, file.st_mtim)) continue;
        if (found.empty() || newer(st.st_mtim, found_time)) {
            found = name;
            found_time = st.st_mtim;
        }
    }
    return found;
}
