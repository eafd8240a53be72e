// Case folding of the EXACT mode as two constant tables.
#include <array>

#include "core/globals.hpp"
#include "search/scan_support.hpp"

namespace {

constexpr std::array<unsigned char, 256> make_table(bool fold)
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // Both ranges sit 0x20 above their partners, so flipping that bit folds them: 0x61 becomes
        // 0x41, 0xE0 becomes 0xC0.
        bool folds = (c >= 0x61 && c <= 0x7D) || (c >= 0xE0 && c <= 0xFC);
        table[c] = static_cast<unsigned char>(fold && folds ? c ^ 0x20 : c);
    }
    return table;
}

constexpr auto identity_table = make_table(false);
constexpr auto folding_table = make_table(true);

}  // namespace

// The mode is read at each call, so a pointer kept across a mode or window change may be outdated.
const unsigned char *fold_table()
{
    bool exact = (current_window->buffer->modes & MODE_EXACT) != 0;
    return exact ? identity_table.data() : folding_table.data();
}
