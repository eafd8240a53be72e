// count-words: words, characters and lines of the region.
#include "command/commands.hpp"
#include "core/chars.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"
#include "edit/region.hpp"

namespace {

struct RegionCounts {
    long words = 0;
    long chars = 0;
    long line_ends = 0;
};

// Counts the characters of the region, a line end as one, and the words:
// runs of characters that belong to a word.
RegionCounts count_region(const Region &region)
{
    RegionCounts counts;
    const Line *line = region.line;
    int32_t offset = region.offset;
    bool in_word = false;
    for (int64_t left = region.size; left > 0;) {
        bool word_char = false;
        if (offset == line->used) {
            ++counts.line_ends;
            line = line->next;
            offset = 0;
            --left;
        } else {
            std::string_view text = line_view(line);
            word_char = char_in_word(text, offset);
            int32_t next = next_char_offset(text, offset);
            left -= next - offset;
            offset = next;
        }
        ++counts.chars;
        if (word_char && !in_word) ++counts.words;
        in_word = word_char;
    }
    return counts;
}

}  // namespace

int count_words(int f, int n)
{
    Region region;
    int status = get_region(&region);
    if (status != TRUE) return status;
    RegionCounts c = count_region(region);
    const long counts[4] = {c.words, c.chars, c.line_ends + 1, c.words > 0 ? c.chars * 100 / c.words : 0};
    message_write("%*Words %D Chars %D Lines %d Avg chars/word %f", counts);
    return TRUE;
}
