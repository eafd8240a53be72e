// The macro trace: a line about to run is shown, and the key that answers it is read.
#include "macro/trace.hpp"

#include "command/keys.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "macro/value.hpp"

int show_trace(const char *text)
{
    char shown[TEXT_SIZE];
    double_percents(text, shown, TEXT_SIZE);
    message_force(shown);
    update(TRUE);
    return get_key();
}
