// Buffer names made from file names.
#include <cstring>
#include <string_view>

#include "buffers/buffer.hpp"
#include "core/chars.hpp"
#include "display/message.hpp"
#include "files/file_commands.hpp"

namespace {

constexpr int NAME_MAX_CHARS = BUFFER_NAME_SIZE - 1;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Counts the digits at the end of a full-length name up by one, carrying
// into the character before; a carry into a character that is not a digit
// turns it into '1'. False when every character is already a '9'.
bool count_up_in_place(char *name)
{
    for (int i = NAME_MAX_CHARS - 1; i >= 0; --i) {
        if (name[i] >= '0' && name[i] <= '8') {
            ++name[i];
            return true;
        }
        if (name[i] != '9') {
            name[i] = '1';
            return true;
        }
        name[i] = '0';
    }
    return false;
}

}  // namespace

void make_buffer_name(char *destination, const char *file_name)
{
    const char *base = strrchr(file_name, '/');
    base = base != nullptr ? base + 1 : file_name;
    std::string_view text(base, strcspn(base, ";"));
    // Whole characters only: a name cut inside a UTF-8 character would show
    // its stray bytes.
    int32_t n = 0;
    while (n < static_cast<int32_t>(text.size())) {
        int32_t next = next_char_offset(text, n);
        if (next > NAME_MAX_CHARS) break;
        n = next;
    }
    memcpy(destination, base, static_cast<size_t>(n));
    destination[n] = '\0';
}

int make_unique_name(char *name)
{
    while (find_buffer(name, FALSE, 0) != nullptr) {
        size_t length = strlen(name);
        char last = length > 0 ? name[length - 1] : '\0';
        if (length > 0 && last >= '0' && last <= '8') {
            ++name[length - 1];
        } else if (length < NAME_MAX_CHARS) {
            name[length] = '0';
            name[length + 1] = '\0';
        } else if (!is_digit(last)) {
            name[length - 1] = '0';
        } else if (!count_up_in_place(name)) {
            message_write("%%Cannot make a unique buffer name");
            return FALSE;
        }
    }
    return TRUE;
}
