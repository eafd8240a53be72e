// The blocks that lines read in bulk are carved from. Blocks are mapped
// straight from the system, kept in address order so that the block of a
// line is found by a binary search, and count their live lines.
#include "core/line_arena.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ARENA_POISON(p, n) ((void)(p), (void)(n))
#define ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;
constexpr size_t SMALLEST_BLOCK = size_t{1} << 20;
constexpr size_t LARGEST_BLOCK = size_t{64} << 20;
constexpr size_t PAGE = 4096;
constexpr size_t LARGEST_EXPECTED_BLOCK = size_t{1} << 30;

struct Block {
    char *base;   // first byte
    size_t size;  // bytes mapped
    size_t used;  // bytes carved so far, from the start
    size_t live;  // carved lines not yet freed
};

std::vector<Block *> blocks;  // in address order
Block *open = nullptr;         // the block being carved; null when none
size_t mapped_bytes = 0;     // sum of the blocks' sizes
size_t expected_bytes = 0;   // what a read under way expects to carve (arena_expect)

size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Maps `size` bytes; a large block starts on a huge-page boundary and is
// advised as huge-page memory, so filling it costs a fault per 2 MiB rather
// than per 4 KiB.
char *map_block(size_t size)
{
    if (size < 2 * HUGE_PAGE) {
        void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<char *>(p);
    }
    void *p = mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = round_up(start, HUGE_PAGE);
    if (aligned > start) munmap(p, aligned - start);
    uintptr_t end = start + size + HUGE_PAGE;
    if (end > aligned + size) munmap(reinterpret_cast<void *>(aligned + size), end - (aligned + size));
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<char *>(aligned);
}

std::vector<Block *>::iterator block_after(const char *p)
{
    return std::upper_bound(blocks.begin(), blocks.end(), p, [](const char *q, const Block *b) { return q < b->base; });
}

std::vector<Block *>::iterator block_of(const void *p)
{
    auto at = block_after(static_cast<const char *>(p));
    if (at == blocks.begin()) return blocks.end();
    --at;
    return static_cast<const char *>(p) < (*at)->base + (*at)->size ? at : blocks.end();
}

// A new block with room for at least `record` bytes; it becomes the open one.
// Blocks grow with the arena, so a large file takes a few dozen of them.
Block *open_new_block(size_t record)
{
    size_t size = std::clamp(mapped_bytes, SMALLEST_BLOCK, LARGEST_BLOCK);
    // A read that knows its size takes one block for it, in huge pages from
    // its first byte, rather than growing through small blocks. Pages never
    // touched cost nothing, so a guess too high wastes no memory.
    size = std::max(size, std::min(expected_bytes, LARGEST_EXPECTED_BLOCK));
    expected_bytes = 0;
    size = round_up(std::max(size, record), size >= 2 * HUGE_PAGE ? HUGE_PAGE : PAGE);
    char *base = map_block(size);
    if (base == nullptr) return nullptr;
    auto *block = new (std::nothrow) Block{base, size, 0, 0};
    if (block == nullptr) {
        munmap(base, size);
        return nullptr;
    }
    blocks.insert(block_after(base), block);
    mapped_bytes += size;
    return open = block;
}

// Records are packed end to end: a record has no alignment.
size_t record_bytes(int32_t n) { return sizeof(Line) + static_cast<size_t>(n); }

}  // namespace

namespace {

// A record from a new block, when the open one has no room left: kept out of
// line so that carving from the open block, once a line, stays a few
// instructions.
__attribute__((noinline)) Line *carve_from_new_block(size_t record)
{
    Block *b = open_new_block(record);
    if (b == nullptr) return nullptr;
    auto *line = reinterpret_cast<Line *>(b->base);
    b->used = record;
    b->live = 1;
    return line;
}

}  // namespace

Line *arena_line(int32_t n)
{
    size_t record = record_bytes(n);
    Block *b = open;
    Line *line;
    if (b != nullptr && b->size - b->used >= record) {
        line = reinterpret_cast<Line *>(b->base + b->used);
        b->used += record;
        ++b->live;
    } else if ((line = carve_from_new_block(record)) == nullptr) {
        return nullptr;
    }
    line->used = n;
    return line;
}

bool arena_holds(const Line *line) { return block_of(line) != blocks.end(); }

void free_line_memory(Line *line)
{
    auto at = block_of(line);
    if (at == blocks.end()) {
        free(line);
        return;
    }
    ARENA_POISON(line, record_bytes(line->used));  // at least this much of it, as its text may have shrunk
    Block *b = *at;
    if (--b->live != 0) return;
    if (b == open) open = nullptr;
    ARENA_UNPOISON(b->base, b->size);
    munmap(b->base, b->size);
    mapped_bytes -= b->size;
    blocks.erase(at);
    delete b;
}

size_t arena_block_count() { return blocks.size(); }

size_t arena_bytes() { return mapped_bytes; }

void arena_expect(size_t bytes)
{
    expected_bytes = bytes;
}
