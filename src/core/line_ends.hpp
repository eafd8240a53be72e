// Counting the line ends of a text.
#pragma once

#include <cstddef>
#include <string_view>

// The line ends in `text`, counted in runs of up to 255 bytes into a byte
// counter, a loop the compiler turns into vector compares: a large text is
// counted at the speed of memory.
inline long count_line_ends(std::string_view text)
{
    long total = 0;
    const char *p = text.data();
    for (size_t n = text.size(); n > 0;) {
        size_t k = n < 255 ? n : 255;
        unsigned char run = 0;
        for (size_t i = 0; i < k; ++i) run += p[i] == '\n';
        total += run;
        p += k;
        n -= k;
    }
    return total;
}
