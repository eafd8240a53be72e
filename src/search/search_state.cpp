// The remembered search state and the small helpers around it.
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "search/search.hpp"
#include "search/search_state.hpp"

// Holds the one search_state record and the text helpers that fill and empty it. Setting a pattern
// refreshes its reversed copy and length and discards the compiled form, so that no scan runs on
// elements of the old text. Once a scan has recorded where a match lies, save_match copies its
// bytes out of the buffer lines into match_text, which the state owns.
void reverse_copy(char *destination, const char *source)
{
    size_t n = strlen(source);
    for (size_t i = 0; i < n; ++i) destination[i] = source[n - 1 - i];
    destination[n] = '\0';
}

void set_search_pattern(const char *text)
{
    velmo::strncpy(search_state.search_pattern, text, TEXT_SIZE - 1);
    reverse_copy(search_state.reversed_pattern, search_state.search_pattern);
    search_state.match_length = static_cast<int>(strlen(search_state.search_pattern));
    discard_compiled_pattern();
}

// Writes the printable form of one byte; returns the bytes written.
static int expand_byte(unsigned char c, char *out)
{
    if (c == '\n') {
        memcpy(out, "<NL>", 4);
        return 4;
    }
    if ((c >= 1 && c <= 31) || c == 127) {
        out[0] = '^';
        // Flipping bit 0x40 gives the caret letter: 9 shows as ^I, 127 as ^?.
        out[1] = static_cast<char>(c ^ 0x40);
        return 2;
    }
    if (c == '%') {
        out[0] = out[1] = '%';
        return 2;
    }
    out[0] = static_cast<char>(c);
    return 1;
}

int expand_for_display(const char *text, char *destination, int room)
{
    for (; *text != '\0'; ++text) {
        int written = expand_byte(static_cast<unsigned char>(*text), destination);
        destination += written;
        room -= written;
        // One byte can expand to four, so the loop goes on only with at least 4 left. "<NL>" may
        // then bring room to 0, and '$' and the terminator still follow: the destination needs
        // room + 2 bytes.
        if (room <= 3) {
            destination[0] = '$';
            destination[1] = '\0';
            return FALSE;
        }
    }
    *destination = '\0';
    return TRUE;
}

void save_match()
{
    // The copy's room is kept from match to match: a replace of many matches
    // allocates once.
    const auto need = static_cast<size_t>(search_state.match_length) + 1;
    // The allocator's own block size serves as the capacity. When allocation fails, match_text
    // stays null.
    if (search_state.match_text == nullptr || malloc_usable_size(search_state.match_text) < need) {
        free(search_state.match_text);
        search_state.match_text = static_cast<char *>(malloc(need));
        if (search_state.match_text == nullptr) return;
    }
    const Line *line = search_state.match_line;
    int32_t offset = search_state.match_offset;
    for (int copied = 0; copied < search_state.match_length;) {
        int32_t run = line->used - offset;
        if (run > search_state.match_length - copied) run = search_state.match_length - copied;
        memcpy(search_state.match_text + copied, line->text + offset, static_cast<size_t>(run));
        copied += run;
        // Lines don't store their line end, so it is added here. A 3-byte match from offset 1 of
        // "ab" into "cd" copies "b", adds '\n', then copies "c".
        if (copied < search_state.match_length) {
            search_state.match_text[copied++] = '\n';
            line = line->next;
            offset = 0;
        }
    }
    search_state.match_text[search_state.match_length] = '\0';
}

SearchState search_state;

void reset_search_state()
{
    // The heap blocks go first, because the assignment below overwrites the pointers to them.
    free(search_state.match_text);
    discard_compiled_pattern();
    discard_compiled_replacement();
    search_state = SearchState{};
}
