// The reading half of the file line I/O, and the operations shared by both
// halves. The file is read in large blocks; each line is found with memchr
// and copied once into line_buffer, which grows by doubling. Every byte is
// kept, NUL bytes included, so a file written back unchanged is the file
// that was read; both reading modes (read_by_char) give the same lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/globals.hpp"
#include "core/line.hpp"
#include "core/line_arena.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"
#include "files/crypt.hpp"
#include "files/file_io.hpp"
#include "files/file_write.hpp"
#include "files/files_state.hpp"
#include "files/restricted_files.hpp"
#include "files/unique_fd.hpp"


namespace {

constexpr size_t BLOCK_SIZE = 1 << 16;

struct ReadStream {
    UniqueFd fd;            // the file being read
    size_t pos = 0;         // next unread byte of block
    size_t end = 0;         // bytes of block filled
    bool error = false;     // a read failed
    bool at_end = false;    // the last line had no line break and has been delivered
    char block[BLOCK_SIZE]; // bytes read ahead
};

ReadStream in;

// Refills the block; false at the end of the file or after an error.
bool refill()
{
    in.pos = in.end = 0;
    for (;;) {
        ssize_t got = ::read(in.fd.get(), in.block, BLOCK_SIZE);
        if (got > 0) {
            in.end = static_cast<size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) in.error = true;
        return false;
    }
}

// Makes line_buffer hold at least `needed` bytes, doubling its size.
bool reserve_line_buffer(size_t needed)
{
    if (needed <= files_state.line_capacity) return true;
    if (needed > static_cast<size_t>(LINE_MAX_BYTES) + 1) return false;
    size_t capacity = files_state.line_capacity;
    while (capacity < needed) capacity *= 2;
    void *grown = realloc(files_state.line_buffer, capacity);
    if (grown == nullptr) return false;
    files_state.line_buffer = static_cast<char *>(grown);
    files_state.line_capacity = capacity;
    return true;
}

// Moves the bytes of the block up to the next line break (or all of them)
// into the line; false when line_buffer cannot hold them. Sets *ended when
// the line break was reached.
bool take_piece(size_t *count, bool *ended)
{
    const char *bytes = in.block + in.pos;
    size_t n = in.end - in.pos;
    const char *newline = static_cast<const char *>(memchr(bytes, '\n', n));
    size_t piece = newline != nullptr ? static_cast<size_t>(newline - bytes) : n;
    if (!reserve_line_buffer(*count + piece + 1)) return false;
    memcpy(files_state.line_buffer + *count, bytes, piece);
    *count += piece;
    *ended = newline != nullptr;
    in.pos += newline != nullptr ? piece + 1 : piece;
    return true;
}

// Gives line_buffer its base size, dropping the buffer of a long line.
bool start_line_buffer()
{
    if (files_state.line_capacity > LINE_BUFFER_BASE) {
        free(files_state.line_buffer);
        files_state.line_buffer = nullptr;
    }
    if (files_state.line_buffer == nullptr) {
        files_state.line_buffer = static_cast<char *>(malloc(LINE_BUFFER_BASE));
        files_state.line_capacity = files_state.line_buffer != nullptr ? LINE_BUFFER_BASE : 0;
    }
    return files_state.line_buffer != nullptr;
}

// What a file that is not a file of text is ("a FIFO"), or null for a
// regular file or a directory (whose read fails as a read error).
const char *special_kind(mode_t mode)
{
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return nullptr;
}

// A FIFO, socket or device would block the reader or never end: it is not
// read, and the message line says so.
int refuse_special(const char *file_name, mode_t mode)
{
    message_write("(%s is %s, not read)", file_name, special_kind(mode));
    return FILE_ERROR;
}

}  // namespace

int file_open_read(const char *file_name)
{
    // Opened without blocking, so that a FIFO without a writer cannot hang
    // the editor; what was opened is then looked at before anything is read.
    int fd = ::open(file_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        // A socket cannot be opened at all; say what it is all the same.
        if (errno == ENXIO && stat(file_name, &st) == 0 && special_kind(st.st_mode) != nullptr)
            return refuse_special(file_name, st.st_mode);
        return FILE_NOT_FOUND;
    }
    UniqueFd opened(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) return FILE_NOT_FOUND;
    if (special_kind(st.st_mode) != nullptr) return refuse_special(file_name, st.st_mode);
    if (read_refused(fd, file_name)) return FILE_ERROR;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The lines' records hold the text less its line ends plus a header a
    // line; a quarter more than the text covers lines of 64 bytes or more.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        auto size = static_cast<size_t>(st.st_size);
        arena_expect(size + size / 4);
    }
    in.fd = std::move(opened);
    in.pos = in.end = 0;
    in.error = false;
    in.at_end = false;
    return FILE_OK;
}

int file_read_line()
{
    if (in.at_end) return FILE_EOF;
    if (!start_line_buffer()) return FILE_NO_MEMORY;
    size_t count = 0;
    bool ended = false;
    while (!ended) {
        if (in.pos == in.end && (hangup_pending || !refill())) break;  // the caller acts on a hang-up
        if (!take_piece(&count, &ended)) return FILE_NO_MEMORY;
    }
    if (!ended) {
        if (in.error) {
            message_write("File read error");
            return FILE_ERROR;
        }
        if (count == 0) return FILE_EOF;
        in.at_end = true;
    }
    files_state.line_buffer[count] = '\0';
    files_state.line_length = static_cast<int32_t>(count);
    if (files_state.crypt_active) crypt_bytes(files_state.line_buffer, files_state.line_length);
    return FILE_OK;
}

int file_read_line_in_place()
{
    // A line that lies whole in the read-ahead block is not copied out of it.
    if (!in.at_end && !files_state.crypt_active && in.pos < in.end) {
        const char *bytes = in.block + in.pos;
        size_t n = in.end - in.pos;
        const char *newline = static_cast<const char *>(memchr(bytes, '\n', n));
        if (newline != nullptr) {
            files_state.line_text = bytes;
            files_state.line_length = static_cast<int32_t>(newline - bytes);
            in.pos += static_cast<size_t>(files_state.line_length) + 1;
            return FILE_OK;
        }
    }
    int status = file_read_line();
    files_state.line_text = files_state.line_buffer;
    return status;
}

long file_read_block_lines(Line **last, long most, bool *no_memory)
{
    if (in.at_end || files_state.crypt_active) return 0;
    // Kept in locals: the calls below could, for all the compiler knows,
    // change the stream.
    const char *next = in.block + in.pos;
    const char *end = in.block + in.end;
    Line *before = *last;
    long made = 0;
    for (; made < most && next < end; ++made) {
        const auto *newline = static_cast<const char *>(memchr(next, '\n', static_cast<size_t>(end - next)));
        if (newline == nullptr) break;
        auto n = static_cast<int32_t>(newline - next);
        Line *line = allocate_file_line(n);
        if (line == nullptr) {
            *no_memory = true;
            break;
        }
        memcpy(line->text, next, static_cast<size_t>(n));
        next = newline + 1;
        line->prev = before;
        before->next = line;
        before = line;
    }
    in.pos = static_cast<size_t>(next - in.block);
    *last = before;
    return made;
}

int file_close()
{
    free(files_state.line_buffer);
    files_state.line_buffer = nullptr;
    in.at_end = false;
    arena_expect(0);
    if (write_stream_open()) return close_write_stream();
    if (!in.fd.valid()) return FILE_OK;
    if (!in.fd.close()) {
        message_write("Error closing file");
        return FILE_ERROR;
    }
    return FILE_OK;
}

int file_exists(const char *file_name)
{
    UniqueFd fd(::open(file_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return fd.valid() ? TRUE : FALSE;
}
