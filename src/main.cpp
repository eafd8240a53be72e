// Program entry: the editor starts up and runs until a command leaves it.
#include "command/bindings.hpp"
#include "command/loop.hpp"

int main(int argc, char **argv)
{
    reset_bindings();  // the default key bindings
    editor_main(argc, argv);
}
