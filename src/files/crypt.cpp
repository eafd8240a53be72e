// The reversible cipher of CRYPT buffers. It changes only the 95 printable
// ASCII bytes, so an enciphered text file keeps its line structure and every
// tab, control byte and byte from 0x80 up.
//
// The four constants below define the enciphered file format: a file written
// with other values cannot be read back. They keep the generator within the
// signed 32-bit range: (2^28 - 1) * 7 + 126 + 126 + 29989 < 2^31.
#include "files/crypt.hpp"

#include <cstring>

#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "files/files_state.hpp"

namespace {

constexpr int32_t GENERATOR_MASK = 0x0FFFFFFF;    // keep the low 28 bits
constexpr int32_t GENERATOR_TOP_BIT = 0x08000000; // highest kept bit
constexpr int32_t FEEDBACK = 0x05A3C96B;          // XORed in when the top bit was set
constexpr int COUNTER_LIMIT = 29989;              // the step counter wraps after this
constexpr int32_t MULTIPLIER = 7;

int32_t generator = 0;  // generator value, never negative
int counter = 0;        // step counter

constexpr int RANGE = 95;  // bytes 0x20 to 0x7E

int crypt_one(int c)
{
    bool top = (generator & GENERATOR_TOP_BIT) != 0;
    generator &= GENERATOR_MASK;
    if (top) generator ^= FEEDBACK;
    int position = ((generator % RANGE) - (c - 0x20)) % RANGE;
    if (position < 0) position += RANGE;
    int out = 0x20 + position;
    if (++counter > COUNTER_LIMIT) counter = 0;
    generator = generator * MULTIPLIER + c + out + counter;
    return out;
}

}  // namespace

void crypt_bytes(char *bytes, int count)
{
    if (bytes == nullptr) {
        generator = count;
        counter = count;
        return;
    }
    for (int i = 0; i < count; ++i) {
        int c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c <= 0x7E) bytes[i] = static_cast<char>(crypt_one(c));
    }
}

int set_encryption_key(int f, int n)
{
    char key[TEXT_SIZE];
    int saved_input = display_input;
    display_input = 0;
    int status = reply("Encryption String: ", key, TEXT_SIZE);
    display_input = saved_input;
    // A command line that has run out of arguments answers with an empty
    // key: taken as no key, as an empty reply at the keyboard is.
    if (status == TRUE && key[0] == '\0') status = FALSE;
    if (status != TRUE) return status;
    crypt_bytes(nullptr, 0);
    crypt_bytes(key, static_cast<int>(strlen(key)));
    velmo::strncpy(current_buffer->crypt_key, key, TEXT_SIZE - 1);
    memset(key, 0, sizeof key);
    message_write(" ");
    return TRUE;
}

int prepare_crypt()
{
    files_state.crypt_active = FALSE;
    if ((current_buffer->modes & MODE_CRYPT) == 0) return TRUE;
    if (current_buffer->crypt_key[0] == '\0') {
        int status = set_encryption_key(FALSE, 0);
        if (status != TRUE) return status;
    }
    files_state.crypt_active = TRUE;
    char *key = current_buffer->crypt_key;
    int length = static_cast<int>(strlen(key));
    crypt_bytes(nullptr, 0);
    crypt_bytes(key, length);
    crypt_bytes(nullptr, 0);
    crypt_bytes(key, length);
    return TRUE;
}
