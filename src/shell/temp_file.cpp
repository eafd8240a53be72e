/*
 * Creates an empty, uniquely named file that lasts as long as its TempFile, and wraps text in
 * single quotes so that a shell reads it as one word.
 */
#include <cstdlib>
#include <unistd.h>

#include "core/globals.hpp"
#include "shell/shell.hpp"

namespace {

std::string temp_directory()
{
    const char *dir = getenv("TMPDIR");
    std::string d = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
    // The sizeof counts the terminating NUL, so a directory is kept only if the whole path fits in
    // FILE_NAME_SIZE bytes.
    if (d.size() + sizeof("/velmo-XXXXXX") > FILE_NAME_SIZE) d = "/tmp";
    return d;
}

}  // namespace

// A $TMPDIR that does not exist or cannot be written is passed over for /tmp.
TempFile::TempFile()
{
    for (const std::string &dir : {temp_directory(), std::string("/tmp")}) {
        std::string name = dir + "/velmo-XXXXXX";
        int fd = mkstemp(name.data());
        if (fd < 0) continue;
        close(fd);
        path = name;
        return;
    }
}

TempFile::~TempFile()
{
    if (ok()) unlink(path.c_str());
}

std::string shell_quote(const std::string &text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += "'";
    return out;
}
