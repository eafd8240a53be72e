// clear-message-line and write-message.
#include <string>

#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

// Reply size for write-message, terminator included.
constexpr int MESSAGE_REPLY_SIZE = 127;

// An empty text replaces whatever the message line showed.
int clear_message_line(int f, int n)
{
    message_force("");
    return TRUE;
}

int write_message(int f, int n)
{
    char text[TEXT_SIZE];
    int status = reply("Message to write: ", text, MESSAGE_REPLY_SIZE);
    if (status != TRUE) return status;
    // The text is passed on as a format, so each '%' is doubled to come out as itself: "50%"
    // becomes "50%%". A reply of up to 126 bytes can double in length, which the string grows to
    // hold.
    std::string doubled;
    for (const char *s = text; *s != '\0'; ++s) {
        doubled += *s;
        if (*s == '%') doubled += '%';
    }
    message_force(doubled.c_str());
    return TRUE;
}
