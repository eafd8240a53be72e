// Command files that the editor finds by searching (the start-up file, the
// files of execute-file and &fin) run only when they are safe: owned by this
// user or by root and writable by nobody else. The check is made on an open
// descriptor, and the file later read for running must be the very file
// that was checked, so a link swapped in between is refused.
#pragma once

#include <sys/types.h>

#include <string>

// The file a name led to: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;  // false: nothing was checked, any file may be read
};

// Opens `path` (following links) and checks the file on its descriptor.
// Null when it may run as commands, with *identity set to the file checked;
// otherwise the reason it may not ("not owned by you", ...).
const char *untrusted_reason(const char *path, FileIdentity *identity);

// The message for a command file passed over as unsafe, written into `out`
// (`size` bytes).
void describe_untrusted(char *out, int size, const char *path, const char *reason);

// While one lives, a read of `path` must open the file `identity` names;
// any other file is refused as unsafe.
class TrustedRead {
public:
    TrustedRead(const char *path, const FileIdentity *identity);
    ~TrustedRead();
    TrustedRead(const TrustedRead &) = delete;
    TrustedRead &operator=(const TrustedRead &) = delete;

private:
    std::string saved_path_;        // the expectation this one hides, put back at its end
    FileIdentity saved_identity_;
};

// For the reading open: true (after the unsafe-file message) when `fd`,
// just opened for `path`, is not the file a TrustedRead expects there.
bool opened_other_than_checked(int fd, const char *path);
