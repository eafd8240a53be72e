// insert-string and overwrite-string: a typed text, line breaks included,
// put in n times.
#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"

namespace {

// Reads the text once and applies it n times through the function the command supplies, stopping
// at the first failure. The prompt comes before the count is examined, so a count of 0 still asks;
// -3 acts like 3.
int put_string(const char *prompt, int (*put)(const char *), int n)
{
    char text[TEXT_SIZE];
    int status = reply_with_terminator(prompt, text, TEXT_SIZE, meta_key);
    if (status != TRUE) return status;
    if (n < 0) n = negate_count(n);
    status = TRUE;
    while (n-- > 0) {
        status = put(text);
        if (status != TRUE) break;
    }
    return status;
}

}  // namespace

int insert_string(int f, int n) { return put_string("String to insert<META>: ", insert_text, n); }

int overwrite_string(int f, int n) { return put_string("String to overwrite<META>: ", overwrite_text, n); }
