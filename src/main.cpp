// Program entry: the editor starts up and runs until a command leaves it.
#include "command/loop.hpp"

int main(int argc, char **argv)
{
    editor_main(argc, argv);
}
