// Conversions between the string values of the macro language and numbers
// or truth values, and the random-number generator.
#include <cstdint>

#include "macro/macro_state.hpp"
#include "macro/value.hpp"

// The result is in a static buffer that the next call overwrites, so a caller that needs two
// numbers at once must copy the first.
const char *int_to_value(int i)
{
    static char buffer[16];
    char digits[16];
    // Negating as unsigned keeps the lowest int correct: -2147483648 gives the magnitude
    // 2147483648, which no int can hold.
    uint32_t magnitude = i < 0 ? 0u - static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
    int n = 0;
    // The body runs once even for 0, which gives "0". Digits come out lowest first and are
    // reversed below.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    int out = 0;
    if (i < 0) buffer[out++] = '-';
    while (n > 0) buffer[out++] = digits[--n];
    buffer[out] = '\0';
    return buffer;
}

const char *bool_to_value(int b) { return b ? "TRUE" : "FALSE"; }

int value_to_bool(const char *s)
{
    // Only the first letter counts, so "Fine" is false and "Text" is true.
    if (s[0] == 'F') return FALSE;
    if (s[0] == 'T') return TRUE;
    return velmo::atoi(s) != 0 ? TRUE : FALSE;
}

int next_random()
{
    // Unsigned arithmetic wraps instead of overflowing. A seed of 1 gives 1721 + 10007 = 11728.
    uint32_t seed = static_cast<uint32_t>(macro_state.random_seed) * 1721u + 10007u;
    int32_t value = static_cast<int32_t>(seed);
    if (value < 0) value = static_cast<int32_t>(0u - seed);  // the most negative value stays as it is
    macro_state.random_seed = value;
    return value;
}

void double_percents(const char *text, char *out, int size)
{
    int n = 0;
    for (const char *s = text; *s != '\0'; ++s) {
        int need = *s == '%' ? 2 : 1;
        // A "%" is doubled whole or not at all: with size 4, "a%b" becomes "a%%".
        if (n + need > size - 1) break;
        out[n++] = *s;
        if (*s == '%') out[n++] = '%';
    }
    out[n] = '\0';
}
