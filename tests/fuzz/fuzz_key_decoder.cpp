// The key decoder: raw bytes, escape sequences among them, become key codes
// until the bytes run out.
#include "command/keys.hpp"
#include "fuzz/fuzz_support.hpp"
#include "support/fake_terminal.hpp"

namespace {

void decode(std::string_view bytes)
{
    fuzz_fresh_editor();
    fake.queue(std::string(bytes));
    while (!fake.input.empty()) {
        int key = get_command_key();
        if (key < 0) __builtin_trap();  // every key has a code
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_init();
    run_guarded(decode, std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
