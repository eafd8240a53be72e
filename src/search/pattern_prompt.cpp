// Reading a search pattern or a replacement at a prompt.
#include <cstdio>
#include <cstring>

#include "command/prompt.hpp"
#include "search/search_internal.hpp"
#include "search/search_state.hpp"

namespace {

// The reply prompt shows its text as given, not through the message
// formatter, so each "%%" of an expanded default goes back to one "%".
void undouble_percents(char *text)
{
    char *to = text;
    for (const char *from = text; *from != '\0'; ++from) {
        *to++ = *from;
        if (from[0] == '%' && from[1] == '%') ++from;
    }
    *to = '\0';
}

}  // namespace

int read_pattern(const char *word, char *pattern, int is_search)
{
    char shown[TEXT_SIZE];
    expand_for_display(pattern, shown, 64);
    undouble_percents(shown);
    char prompt[2 * TEXT_SIZE];
    snprintf(prompt, sizeof prompt, "%s (%s)<Meta>: ", word, shown);
    char answer[TEXT_SIZE];
    answer[0] = '\0';
    int status = reply_with_terminator(prompt, answer, TEXT_SIZE, meta_key);
    if (status == TRUE) {
        velmo::strncpy(pattern, answer, TEXT_SIZE - 1);
        if (is_search) {
            reverse_copy(search_state.reversed_pattern, pattern);
            search_state.match_length = search_state.previous_match_length = static_cast<int>(strlen(pattern));
        }
        if (buffer_is_magic()) return is_search ? compile_pattern() : compile_replacement();
        discard_compiled_pattern();
        discard_compiled_replacement();
        return TRUE;
    }
    if (status == FALSE && pattern[0] != '\0') return TRUE;
    return status;
}
