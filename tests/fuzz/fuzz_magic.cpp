// The MAGIC pattern compiler and matcher, and the replacement compiler: the
// input is "pattern NUL replacement NUL text". The pattern is searched for
// backwards from the end of the text and replaced throughout it.
#include "command/commands.hpp"
#include "core/globals.hpp"
#include "fuzz/fuzz_support.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string_view take_part(std::string_view *input)
{
    size_t end = input->find('\0');
    std::string_view part = input->substr(0, end);
    input->remove_prefix(end == std::string_view::npos ? input->size() : end + 1);
    return part;
}

void search_and_replace(std::string_view input)
{
    std::string_view pattern = take_part(&input);
    std::string_view replacement = take_part(&input);
    fuzz_fresh_editor();
    set_text(std::string(input));
    current_buffer->modes |= MODE_MAGIC;
    const std::string reply = std::string(pattern) + "\x1b";
    current_window->dot_line = current_buffer->header;
    current_window->dot_offset = 0;
    for (int i = 0; i < 8; ++i) {
        fake.queue(reply);
        if (search_reverse(FALSE, 1) != TRUE) break;
    }
    fake.input.clear();
    current_window->dot_line = current_buffer->header->next;
    current_window->dot_offset = 0;
    fake.queue(reply + std::string(replacement) + "\x1b");
    replace_string(FALSE, 1);
    fake.input.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_init();
    run_guarded(search_and_replace, std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
