// Extended attributes carried from a file to the new file that replaces it.
#include "files/file_attributes.hpp"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The names of the extended attributes of `path`, or of `fd` when path is
// null; false when they cannot be listed.
bool attribute_names(const char *path, int fd, std::vector<std::string> *names)
{
    names->clear();
    std::vector<char> list;
    for (;;) {
        ssize_t size = path != nullptr ? listxattr(path, nullptr, 0) : flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;  // a file system without them: nothing to keep
        list.resize(static_cast<size_t>(size));
        if (size == 0) return true;
        size = path != nullptr ? listxattr(path, list.data(), list.size()) : flistxattr(fd, list.data(), list.size());
        if (size >= 0) {
            list.resize(static_cast<size_t>(size));
            break;
        }
        if (errno != ERANGE) return false;  // ERANGE: the list grew meanwhile
    }
    for (size_t at = 0; at < list.size(); at += strlen(list.data() + at) + 1) names->emplace_back(list.data() + at);
    return true;
}

bool copy_attribute(const std::string &target, int fd, const std::string &name)
{
    ssize_t size = getxattr(target.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    std::vector<char> value(static_cast<size_t>(size));
    size = getxattr(target.c_str(), name.c_str(), value.data(), value.size());
    return size >= 0 && fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(size), 0) == 0;
}

}  // namespace

bool copy_file_attributes(const std::string &target, int fd)
{
    std::vector<std::string> wanted, inherited;
    if (!attribute_names(target.c_str(), -1, &wanted) || !attribute_names(nullptr, fd, &inherited)) return false;
    for (const std::string &name : inherited)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && fremovexattr(fd, name.c_str()) != 0)
            return false;
    for (const std::string &name : wanted)
        if (!copy_attribute(target, fd, name)) return false;
    return true;
}
