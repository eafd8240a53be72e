// The file reader: the input's first byte chooses CRYPT mode (and the bytes
// up to the next NUL are its key); the rest is the file, read into a buffer,
// written back and read again, which must give the same lines.
#include <cstring>
#include <fstream>

#include "core/globals.hpp"
#include "files/file_commands.hpp"
#include "fuzz/fuzz_support.hpp"
#include "support/test_editor.hpp"

namespace {

void read_write_read(std::string_view input)
{
    if (input.empty()) return;
    bool crypt = (input[0] & 1) != 0;
    input.remove_prefix(1);
    fuzz_fresh_editor();
    if (crypt) {
        size_t end = input.find('\0');
        std::string key(input.substr(0, end == std::string_view::npos ? 0 : end));
        if (key.empty() || key.size() >= sizeof current_buffer->crypt_key) return;
        strcpy(current_buffer->crypt_key, key.c_str());
        current_buffer->modes |= MODE_CRYPT;
        input.remove_prefix(end + 1);
    }
    const std::string path = fuzz_dir() + "/read.txt", copy = fuzz_dir() + "/copy.txt";
    std::ofstream(path, std::ios::binary).write(input.data(), static_cast<long>(input.size()));
    if (read_into_buffer(path.c_str(), FALSE) != TRUE) return;
    const std::string first = buffer_text();
    if (write_buffer(copy.c_str()) != TRUE) return;
    if (read_into_buffer(copy.c_str(), FALSE) != TRUE) return;
    if (buffer_text() != first) __builtin_trap();  // a save and a read give back the same lines
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_init();
    run_guarded(read_write_read, std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
