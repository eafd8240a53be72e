/* The floor of "open a file": read it and index its lines (one offset per
 * line), the least an editor must do before it can show the end of the
 * file. `floor FILE` reads through one 1 MiB buffer; `floor --hold FILE`
 * also keeps the whole text in memory, as an editor does. The benchmark
 * times both beside the editors. Prints the number of lines so the work
 * cannot be optimised away. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { CHUNK = 1 << 20 };

struct Index {
    uint64_t *starts;
    size_t count, cap;
};

static void add_line(struct Index *ix, uint64_t at)
{
    if (ix->count == ix->cap) {
        ix->cap = ix->cap ? 2 * ix->cap : 1024;
        ix->starts = realloc(ix->starts, ix->cap * sizeof *ix->starts);
    }
    ix->starts[ix->count++] = at;
}

/* Indexes the lines that start in text[0, n), `base` being the file offset
 * of text[0]; `at_start` says whether a line starts at text[0]. Returns
 * whether a line starts right after the text. */
static int index_text(struct Index *ix, const char *text, size_t n, uint64_t base, int at_start)
{
    for (size_t at = 0; at < n;) {
        if (at_start)
            add_line(ix, base + at);
        const char *nl = memchr(text + at, '\n', n - at);
        if (!nl)
            return 0;
        at = (size_t)(nl - text) + 1;
        at_start = 1;
    }
    return at_start;
}

int main(int argc, char **argv)
{
    int hold = argc == 3 && strcmp(argv[1], "--hold") == 0;
    if (argc != 2 + hold) {
        fprintf(stderr, "usage: floor [--hold] FILE\n");
        return 2;
    }
    const char *path = argv[1 + hold];
    int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        perror(path);
        return 1;
    }
    size_t size = (size_t)st.st_size;
    char *text = malloc(hold ? size + 1 : CHUNK);
    struct Index ix = {0};
    uint64_t base = 0;
    int at_start = 1;
    for (;;) {
        char *into = hold ? text + base : text;
        size_t room = hold ? size - base : CHUNK;
        ssize_t n = read(fd, into, room < CHUNK ? room : CHUNK);
        if (n <= 0)
            break;
        at_start = index_text(&ix, into, (size_t)n, base, at_start);
        base += (uint64_t)n;
    }
    close(fd);
    printf("%zu\n", ix.count);
    free(ix.starts);
    free(text);
    return 0;
}
