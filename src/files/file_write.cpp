// The writing half of the file line I/O.
//
// A save must never lose the file it replaces. An existing regular file with
// a single link, which a new file can stand in for with the same owner and
// group, is written to a temporary file in its directory that takes its
// extended attributes (so its access control list) too; at the close the
// temporary file is synced, given the original's permission bits and renamed
// over it, and the directory is synced. Any failure before the rename leaves
// the original untouched and removes the temporary file. A symbolic link is
// followed, so its target is replaced and the link stays. Anything else
// (a new file, a FIFO or device, a file with several links, a file mounted
// over another, a file whose owner cannot be kept, a directory that takes no
// new file) is written in place, with every write and the close checked. An
// existing regular file written in place is not emptied at the open: what it
// held is kept in memory, the new text goes over it from the start and the
// file is cut after it at the close; if a write or the close fails, the old
// contents are put back, so a full disk does not cost the file its text.
// Before such a write a synced private copy of the file is made beside it
// (or in the temporary directory) and removed once the file is whole again,
// so an editor killed half-way leaves the original behind. Temporary files
// and copies carry the process id in their names: a later save of the file
// removes those whose editor is gone (see side_files.hpp).
//
// While a file is open for writing, the signals for a file grown past the
// size limit and for a pipe nobody reads are ignored: the write then fails
// and is reported, instead of the signal ending the editor with every
// unsaved buffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "display/message.hpp"
#include "files/crypt.hpp"
#include "files/file_attributes.hpp"
#include "files/file_io.hpp"
#include "files/file_write.hpp"
#include "files/files_state.hpp"
#include "files/kept_contents.hpp"
#include "files/restricted_files.hpp"
#include "files/side_files.hpp"
#include "files/unique_fd.hpp"

namespace {

constexpr size_t OUT_SIZE = 1 << 16;

struct WriteStream {
    UniqueFd fd;              // the file being written (the temporary file when replacing)
    TempFile temp;            // the replacement; empty when writing in place
    TempFile backup;          // a copy of a file written in place, on disk until the write is done
    std::string in_place;     // the file written in place, its links resolved
    KeptContents kept;        // the old contents of a file written in place over them
    std::string target;       // the file the replacement is renamed over
    std::string directory;    // the target's directory, synced after the rename
    mode_t mode = 0;          // permission bits the replacement gets
    bool new_only = false;    // the target must not exist: the rename never replaces a file
    bool sync = false;        // fsync before closing (regular files)
    bool failed = false;      // a write failed: the close discards the replacement
    size_t used = 0;          // bytes waiting in out
    bool signals_held = false;            // SIGPIPE and SIGXFSZ are ignored until the close
    struct sigaction saved_pipe {};       // their actions before the open
    struct sigaction saved_file_size {};
    char out[OUT_SIZE];       // bytes not yet written
};

WriteStream out_stream;
std::vector<char> cipher_scratch;  // a line being enciphered

bool write_all(int fd, const char *bytes, size_t n)
{
    while (n > 0) {
        ssize_t put = ::write(fd, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

void flush_out()
{
    WriteStream &s = out_stream;
    if (s.used > 0 && !s.failed && !write_all(s.fd.get(), s.out, s.used)) s.failed = true;
    s.used = 0;
}

void put_bytes(const char *bytes, size_t n)
{
    WriteStream &s = out_stream;
    if (s.failed) return;
    if (s.used + n > OUT_SIZE) flush_out();
    if (n >= OUT_SIZE) {
        if (!s.failed && !write_all(s.fd.get(), bytes, n)) s.failed = true;
        return;
    }
    memcpy(s.out + s.used, bytes, n);
    s.used += n;
}

std::string directory_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a write of `file_name` lands in, with symbolic links resolved.
bool resolve_target(const char *file_name, std::string *target)
{
    char *resolved = realpath(file_name, nullptr);
    if (resolved == nullptr) return false;
    *target = resolved;
    free(resolved);
    return true;
}

// A file mounted over another name (a bind mount of a single file) cannot
// have anything renamed over it.
bool mounted_on(const char *file_name)
{
    struct statx stx {};
    if (statx(AT_FDCWD, file_name, 0, STATX_BASIC_STATS, &stx) != 0) return false;
    return (stx.stx_attributes_mask & stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// A replacement can stand in for a file we could write in place that has no
// other names and is not a mount of its own.
bool replaceable(const char *file_name, const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && faccessat(AT_FDCWD, file_name, W_OK, AT_EACCESS) == 0 &&
           !mounted_on(file_name);
}

// Creates the replacement beside `target` (O_EXCL, mode 0600) with the
// original's owner, group and extended attributes; false when the directory
// takes no new file or the owner or attributes cannot be kept.
bool open_replacement(const std::string &target, const struct stat &st)
{
    std::string directory = directory_of(target);
    remove_dead_temp_files(target);
    std::string name = temp_file_pattern(target);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    UniqueFd owner(fd);
    TempFile temp(name);
    struct stat made;
    if (fstat(fd, &made) != 0) return false;
    if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) && fchown(fd, st.st_uid, st.st_gid) != 0)
        return false;
    if (!copy_file_attributes(target, fd)) return false;
    WriteStream &s = out_stream;
    s.fd = std::move(owner);
    s.temp = std::move(temp);
    s.target = target;
    s.directory = directory;
    s.mode = st.st_mode & 07777;
    s.sync = true;
    return true;
}

// Creates the temporary file that will become the new file `name`.
bool open_new_private(const std::string &name)
{
    std::string directory = directory_of(name);
    std::string temp_name = temp_file_pattern(name);
    int fd = mkostemp(temp_name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    WriteStream &s = out_stream;
    s.fd.reset(fd);
    s.temp = TempFile(temp_name);
    s.target = name;
    s.directory = directory;
    s.mode = 0600;
    s.sync = true;
    s.new_only = true;
    return true;
}

// Gives the finished temporary file the name `target` unless a file has it.
bool rename_to_new_name(const std::string &temp_name, const std::string &target)
{
    if (renameat2(AT_FDCWD, temp_name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a new link fails just the
    // same when the name is taken.
    if (link(temp_name.c_str(), target.c_str()) != 0) return false;
    unlink(temp_name.c_str());
    return true;
}

void sync_directory(const std::string &directory);

// Puts a copy of the file about to be written in place (kept in memory) on
// disk, private (mode 0600), beside it or else in the temporary directory,
// and synced: if the editor dies while writing, the copy holds the original.
// Where no copy can be made at all the write goes on without one: the copy
// in memory still puts the file back if a write fails.
void make_backup(const struct stat &st)
{
    WriteStream &s = out_stream;
    for (std::string name : {backup_pattern_beside(s.in_place), backup_pattern_in(temporary_directory(), s.in_place, st)}) {
        int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) continue;
        UniqueFd owner(fd);
        TempFile backup(name);  // removed again if it cannot be filled (a full disk)
        if (!s.kept.copy_to(fd) || fsync(fd) != 0) continue;
        sync_directory(directory_of(name));
        s.backup = std::move(backup);
        return;
    }
}

// Opens an existing regular file for writing over it without emptying it,
// keeping what it holds; false when it is not one or that cannot be kept.
bool open_keeping_contents(const char *file_name)
{
    struct stat st;
    if (stat(file_name, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    UniqueFd fd(::open(file_name, O_RDWR | O_CLOEXEC));
    if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    WriteStream &s = out_stream;
    if (!s.kept.take(fd.get(), static_cast<size_t>(st.st_size))) return false;
    if (!resolve_target(file_name, &s.in_place)) s.in_place = file_name;
    make_backup(st);
    s.fd = std::move(fd);
    s.sync = true;
    return true;
}

bool open_in_place(const char *file_name)
{
    if (open_keeping_contents(file_name)) return true;
    // Without blocking: a FIFO that nothing reads fails at once instead of
    // waiting for a reader. Once open, writes wait for the reader as usual.
    int fd = ::open(file_name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st;
    WriteStream &s = out_stream;
    s.fd.reset(fd);
    s.sync = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    return true;
}

void sync_directory(const std::string &directory)
{
    UniqueFd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) fsync(fd.get());  // the rename is done either way
}

// Puts the replacement in the original's place; false leaves the original.
bool commit_replacement()
{
    WriteStream &s = out_stream;
    if (fsync(s.fd.get()) != 0) return false;
    if (fchmod(s.fd.get(), s.mode) != 0) return false;
    if (!s.fd.close()) return false;
    if (s.new_only ? !rename_to_new_name(s.temp.path(), s.target)
                   : rename(s.temp.path().c_str(), s.target.c_str()) != 0)
        return false;
    s.temp.commit();
    sync_directory(s.directory);
    return true;
}

// Cuts a file written over its old contents where the new text ends.
bool cut_after_new_text(int fd)
{
    if (!out_stream.kept.kept()) return true;  // it was emptied at the open
    off_t end = lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ftruncate(fd, end) == 0;
}

// Finishes a write in place; when it failed, the old contents go back.
// Finishes a write in place; when it failed, the old contents go back. The
// backup goes once the file is whole again, either way; backups of this file
// that editors killed while writing it left behind go after a good write.
bool finish_in_place()
{
    WriteStream &s = out_stream;
    int fd = s.fd.get();
    bool ok = !s.failed && cut_after_new_text(fd) && (!s.sync || fsync(fd) == 0 || errno == EINVAL);
    bool whole = ok || (s.kept.kept() && s.kept.put_back(fd));
    if (!whole) s.backup.commit();  // the file may hold a part of the text: keep the copy
    ok = s.fd.close() && ok;
    if (ok && !s.in_place.empty()) remove_dead_backups(s.in_place);
    return ok;
}

void hold_write_signals()
{
    WriteStream &s = out_stream;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &s.saved_pipe);
    sigaction(SIGXFSZ, &ignore, &s.saved_file_size);
    s.signals_held = true;
}

void release_write_signals()
{
    WriteStream &s = out_stream;
    if (!s.signals_held) return;
    sigaction(SIGPIPE, &s.saved_pipe, nullptr);
    sigaction(SIGXFSZ, &s.saved_file_size, nullptr);
    s.signals_held = false;
}

void reset_stream()
{
    WriteStream &s = out_stream;
    s.fd.reset();
    release_write_signals();
    s.temp.remove();
    s.backup.remove();
    s.in_place.clear();
    s.kept.clear();
    s.target.clear();
    s.directory.clear();
    s.mode = 0;
    s.sync = false;
    s.new_only = false;
    s.failed = false;
    s.used = 0;
}

}  // namespace

int file_open_write(const char *file_name)
{
    if (write_refused(file_name)) return FILE_ERROR;
    reset_stream();
    hold_write_signals();
    struct stat st;
    bool opened = false;
    std::string target;
    if (stat(file_name, &st) == 0 && replaceable(file_name, st) && resolve_target(file_name, &target))
        opened = open_replacement(target, st);
    if (!opened) opened = open_in_place(file_name);
    if (!opened) {
        reset_stream();
        message_write("Cannot open file for writing");
        return FILE_ERROR;
    }
    return FILE_OK;
}

int file_open_new_private(const char *file_name)
{
    reset_stream();
    hold_write_signals();
    if (!open_new_private(file_name)) {
        reset_stream();
        message_write("Cannot open file for writing");
        return FILE_ERROR;
    }
    return FILE_OK;
}

int file_write_line(const char *bytes, int32_t count)
{
    WriteStream &s = out_stream;
    if (!s.fd.valid()) s.failed = true;
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (files_state.crypt_active && n > 0) {
        cipher_scratch.assign(bytes, bytes + n);
        crypt_bytes(cipher_scratch.data(), count);
        put_bytes(cipher_scratch.data(), n);
        put_bytes("\n", 1);
    } else if (s.used + n < OUT_SIZE) {
        // The usual case, a line that fits in what is left of the block.
        memcpy(s.out + s.used, bytes, n);
        s.out[s.used + n] = '\n';
        s.used += n + 1;
    } else {
        put_bytes(bytes, n);
        put_bytes("\n", 1);
    }
    if (s.failed) {
        message_write("Write I/O error");
        return FILE_ERROR;
    }
    return FILE_OK;
}

long file_write_lines(const Line **from, const Line *end, long most)
{
    WriteStream &s = out_stream;
    const Line *l = *from;
    long written = 0;
    if (files_state.crypt_active) {
        for (; written < most && l != end; l = l->next, ++written)
            if (file_write_line(l->text, l->used) != FILE_OK) return -1;
        *from = l;
        return written;
    }
    if (!s.fd.valid()) s.failed = true;
    for (; written < most && l != end; l = l->next, ++written) {
        auto n = static_cast<size_t>(l->used);
        if (s.used + n < OUT_SIZE) {
            memcpy(s.out + s.used, l->text, n);
            s.out[s.used + n] = '\n';
            s.used += n + 1;
        } else {
            put_bytes(l->text, n);
            put_bytes("\n", 1);
        }
    }
    *from = l;
    if (s.failed) {
        message_write("Write I/O error");
        return -1;
    }
    return written;
}

bool write_stream_open() { return out_stream.fd.valid(); }

void abandon_write() { out_stream.failed = true; }

WriteMethod write_method()
{
    if (!out_stream.fd.valid()) return WriteMethod::none;
    return out_stream.temp.empty() ? WriteMethod::in_place : WriteMethod::replacement;
}

int close_write_stream()
{
    WriteStream &s = out_stream;
    bool earlier_failure = s.failed;
    flush_out();
    bool ok = s.temp.empty() ? finish_in_place() : !s.failed && commit_replacement();
    reset_stream();  // removes a replacement that did not go in
    if (ok) return FILE_OK;
    if (!earlier_failure) message_write("Error closing file");
    return FILE_ERROR;
}
