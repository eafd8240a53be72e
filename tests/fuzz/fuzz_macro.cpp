// The macro language: the input is a buffer of command lines, directives,
// variables and functions, run as a macro.
#include "buffers/buffer.hpp"
#include "core/globals.hpp"
#include "fuzz/fuzz_support.hpp"
#include "macro/macro_run.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

void run_macro(std::string_view text)
{
    fuzz_fresh_editor();
    set_text(std::string(text));
    run_buffer(current_buffer);
    fake.input.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_init();
    run_guarded(run_macro, std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
