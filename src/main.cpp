// Program entry: --help and --version answer at once; otherwise the editor
// starts up and runs until a command leaves it.
#include "command/usage.hpp"
#include "startup.hpp"

int main(int argc, char **argv)
{
    int status = answer_information_option(argc, argv);
    if (status >= 0) return status;
    editor_main(argc, argv);
}
