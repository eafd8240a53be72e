// The remembered search state and the small helpers around it.
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "search/search.hpp"

char search_pattern[TEXT_SIZE] = "";
char reversed_pattern[TEXT_SIZE] = "";
char replace_pattern[TEXT_SIZE] = "";
Line *match_line = nullptr;
int32_t match_offset = 0;
int match_length = 0;
int previous_match_length = 0;
char *match_text = nullptr;

void reverse_copy(char *destination, const char *source)
{
    size_t n = strlen(source);
    for (size_t i = 0; i < n; ++i) destination[i] = source[n - 1 - i];
    destination[n] = '\0';
}

void reset_search_state()
{
    search_pattern[0] = reversed_pattern[0] = replace_pattern[0] = '\0';
    match_line = nullptr;
    match_offset = 0;
    match_length = previous_match_length = 0;
    free(match_text);
    match_text = nullptr;
    discard_compiled_pattern();
}

void set_search_pattern(const char *text)
{
    velmo::strncpy(search_pattern, text, TEXT_SIZE - 1);
    reverse_copy(reversed_pattern, search_pattern);
    match_length = static_cast<int>(strlen(search_pattern));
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
    const auto need = static_cast<size_t>(match_length) + 1;
    if (match_text == nullptr || malloc_usable_size(match_text) < need) {
        free(match_text);
        match_text = static_cast<char *>(malloc(need));
        if (match_text == nullptr) return;
    }
    const Line *line = match_line;
    int32_t offset = match_offset;
    for (int copied = 0; copied < match_length;) {
        int32_t run = line->used - offset;
        if (run > match_length - copied) run = match_length - copied;
        memcpy(match_text + copied, line->text + offset, static_cast<size_t>(run));
        copied += run;
        if (copied < match_length) {
            match_text[copied++] = '\n';
            line = line->next;
            offset = 0;
        }
    }
    match_text[match_length] = '\0';
}
