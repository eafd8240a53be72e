// The message line (bottom row) and its printf-like formatter.
//
// Directives of message_write: %d %o %x take an int, %D a long, %s a
// NUL-terminated string, %f an int in hundredths (725 prints 7.25), %%
// prints '%'. %* takes a `const long *`: from there on each directive takes
// the next element of that array instead of the next argument (a %s element
// holds the string's address). At most columns - 1 characters reach the
// message line, so a long message never wraps the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/terminal.hpp"

void message_write(const char *format, ...);
void message_force(const char *text);  // shown even with $discmd off; never reads arguments
void message_erase();
void message_put_string(const char *s);
void message_put_int(int value, int radix);
void message_put_long(long value, int radix);
void message_put_fixed(int value);

// The message line remembers what it shows, so that the full redraw forced
// by a size change or a resume while a question or reply is on it can paint
// it again. Writers of the line other than the ones above go through these.

constexpr int MESSAGE_TEXT_SIZE = 4 * TERMINAL_MAX_COLUMNS;  // bytes of a line's text
struct MessageLineText {
    char text[MESSAGE_TEXT_SIZE];
    int length = 0;
};
void message_line_put(int c);      // sends the byte c at the cursor, which is on the message line
// Sends the character at `offset` of `text` in its shown form (^X, \x9B,
// <C3> or its own bytes) unless it would reach the last column; the columns
// it took (0 when it did not fit).
int message_line_put_char(std::string_view text, int32_t offset);
void message_line_cut();           // forgets what lies from the cursor's column on
void forget_message_line();        // the line was blanked with the whole screen
MessageLineText message_line_text();
void repaint_message_line(const MessageLineText &t);  // the cursor ends after the text
