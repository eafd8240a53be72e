// The start-up file runner: the input is a command file, read from disk and
// run as at start-up.
#include <fstream>

#include "startup.hpp"
#include "fuzz/fuzz_support.hpp"
#include "support/fake_terminal.hpp"

namespace {

void run_file_text(std::string_view text)
{
    fuzz_fresh_editor();
    std::ofstream(fuzz_dir() + "/start.cmd", std::ios::binary).write(text.data(), static_cast<long>(text.size()));
    run_startup_file((fuzz_dir() + "/start.cmd").c_str());
    fake.input.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_init();
    run_guarded(run_file_text, std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
