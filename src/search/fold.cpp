// Case folding of the EXACT mode as two constant tables.
#include <array>

#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/globals.hpp"
#include "search/scan_support.hpp"

namespace {

constexpr std::array<unsigned char, 256> make_table(bool fold, bool high_bytes_fold)
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        bool folds = (c >= 0x61 && c <= 0x7D) || (high_bytes_fold && c >= 0xE0 && c <= 0xFC);
        table[c] = static_cast<unsigned char>(fold && folds ? c ^ 0x20 : c);
    }
    return table;
}

constexpr auto identity_table = make_table(false, false);
constexpr auto folding_table = make_table(true, true);
// With UTF-8 text the bytes from 0x80 up are parts of characters, not letters.
constexpr auto ascii_folding_table = make_table(true, false);

}  // namespace

const unsigned char *fold_table()
{
    bool exact = (current_window->buffer->modes & MODE_EXACT) != 0;
    if (exact) return identity_table.data();
    return core_state.utf8_text ? ascii_folding_table.data() : folding_table.data();
}
