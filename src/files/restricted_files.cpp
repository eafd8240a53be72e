// The files restricted mode lets through, and the checks at the opens.
#include "files/restricted_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "display/message.hpp"
#include "files/trusted_file.hpp"

namespace {

struct PermittedFile {
    std::string real_path;  // the file the name led to when it was recorded
    FileUse use;            // what may be done with it
};

std::vector<PermittedFile> permitted;

std::string current_directory()
{
    char here[PATH_MAX];
    return getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string(".");
}

// The file a name leads to: its real path when it exists, else the real
// path of its directory followed by its last component.
std::string real_path_of(const char *file_name)
{
    if (char *resolved = realpath(file_name, nullptr)) {
        std::string path = resolved;
        free(resolved);
        return path;
    }
    std::string name = file_name;
    size_t slash = name.rfind('/');
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (char *resolved = realpath(directory.c_str(), nullptr)) {
        std::string path = resolved;
        free(resolved);
        return path + (path.back() == '/' ? "" : "/") + last;
    }
    return name[0] == '/' ? name : current_directory() + "/" + name;
}

// Whether the open file `st` describes is a permitted file, as its recorded
// real path names it now. That path holds no link, unless one was put there
// since: a link then names itself, not the file it leads to.
bool permitted_identity(const struct stat &st)
{
    for (const PermittedFile &p : permitted) {
        struct stat there;
        if (lstat(p.real_path.c_str(), &there) == 0 && there.st_dev == st.st_dev && there.st_ino == st.st_ino)
            return true;
    }
    return false;
}

bool permitted_for_writing(const std::string &real_path)
{
    for (const PermittedFile &p : permitted)
        if (p.use == FileUse::write && p.real_path == real_path) return true;
    return false;
}

bool refuse()
{
    message_write("(That file is RESTRICTED)");
    return true;
}

}  // namespace

void permit_file(const char *file_name, FileUse use)
{
    if (file_name == nullptr || file_name[0] == '\0') return;
    permitted.push_back({real_path_of(file_name), use});
}

void forget_permitted_files() { permitted.clear(); }

bool write_refused(const char *file_name)
{
    if (!restricted) return false;
    return permitted_for_writing(real_path_of(file_name)) ? false : refuse();
}

bool read_refused(int fd, const char *file_name)
{
    if (restricted) {
        struct stat st;
        if (fstat(fd, &st) != 0 || !permitted_identity(st)) return refuse();
    }
    return opened_other_than_checked(fd, file_name);
}
