/* The floor of "open a file": read it whole into memory and index its lines
 * (one offset per line), which any editor must at least do before it can
 * show the end of the file. The benchmark times this beside the editors.
 * Prints the number of lines so the work cannot be optimised away. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: floor FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        perror(argv[1]);
        return 1;
    }
    size_t size = (size_t)st.st_size;
    char *text = malloc(size + 1);
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, text + got, size - got < (1 << 20) ? size - got : (1 << 20));
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    size_t cap = 1024, lines = 0;
    uint64_t *starts = malloc(cap * sizeof *starts);
    for (size_t at = 0; at < got;) {
        if (lines == cap) {
            cap *= 2;
            starts = realloc(starts, cap * sizeof *starts);
        }
        starts[lines++] = at;
        char *nl = memchr(text + at, '\n', got - at);
        at = nl ? (size_t)(nl - text) + 1 : got;
    }
    printf("%zu\n", lines);
    free(starts);
    free(text);
    return 0;
}
