// Conversions between the string values of the macro language and numbers
// or truth values, and the random-number generator.
#include <cstdint>

#include "macro/macro_state.hpp"
#include "macro/value.hpp"

namespace {

// Reads the optional blanks and sign of a number; returns where the digits
// begin and sets `negative`.
const char *skip_sign(const char *s, bool *negative)
{
    while (*s == ' ' || *s == '\t') ++s;
    *negative = false;
    if (*s == '-') {
        *negative = true;
        ++s;
    }
    if (*s == '+') ++s;
    return s;
}

}  // namespace

namespace velmo {

// Any byte after the sign that is not a digit makes the whole value 0.
int atoi(const char *text)
{
    bool negative;
    const char *s = skip_sign(text, &negative);
    uint32_t value = 0;
    for (; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return 0;
        value = value * 10u + static_cast<uint32_t>(*s - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace velmo

const char *int_to_value(int i)
{
    static char buffer[16];
    char digits[16];
    uint32_t magnitude = i < 0 ? 0u - static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
    int n = 0;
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
    if (s[0] == 'F') return FALSE;
    if (s[0] == 'T') return TRUE;
    return velmo::atoi(s) != 0 ? TRUE : FALSE;
}

int next_random()
{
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
        if (n + need > size - 1) break;
        out[n++] = *s;
        if (*s == '%') out[n++] = '%';
    }
    out[n] = '\0';
}
