// count-words: words, characters and lines of the region.
#include "command/commands.hpp"
#include "display/message.hpp"
#include "edit/region.hpp"
#include "edit/word.hpp"

// A word is counted where a word character follows a non-word one, so in_word has to persist
// between calls of the lambda. Line ends count as characters too.
int count_words(int f, int n)
{
    Region region;
    int status = get_region(&region);
    if (status != TRUE) return status;
    long words = 0, chars = 0, line_ends = 0;
    bool in_word = false;
    walk_region(region, [&](const Line *line, int32_t offset) {
        if (offset == line->used) ++line_ends;
        ++chars;
        bool word_char = is_word_char(region_char(line, offset));
        if (word_char && !in_word) ++words;
        in_word = word_char;
        return TRUE;
    });
    // The average is kept in hundredths, so 11 characters in 2 words give 550, and a region
    // without words gives 0 instead of dividing by zero. A region inside one line has no line end
    // but counts as one line.
    const long counts[4] = {words, chars, line_ends + 1, words > 0 ? chars * 100 / words : 0};
    message_write("%*Words %D Chars %D Lines %d Avg chars/word %f", counts);
    return TRUE;
}
