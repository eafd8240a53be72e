// The kill buffer's chunks.
#include "core/kill_buffer.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/core_state.hpp"
#include "core/globals.hpp"
#include "core/line_arena.hpp"

namespace {

// A chunk this large is mapped straight from the system and advised as
// huge-page memory, so filling it costs a fault per 2 MiB rather than per
// 4 KiB page.
constexpr size_t MAPPED_FROM = size_t{4} << 20;
constexpr size_t HUGE_PAGE = size_t{2} << 20;

// The header counts towards the total before it is rounded up, so a request for exactly 4 MiB of
// text maps 6 MiB.
size_t mapped_bytes(size_t size) { return (sizeof(KillChunk) + size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE; }

KillChunk *map_chunk(size_t size)
{
    size_t bytes = mapped_bytes(size);
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    madvise(p, bytes, MADV_HUGEPAGE);
    auto *chunk = static_cast<KillChunk *>(p);
    // All the room gained by rounding goes to text. Header plus size is then again the mapped
    // length, which free_chunk relies on for munmap.
    chunk->size = bytes - sizeof(KillChunk);
    chunk->mapped = true;
    return chunk;
}

KillChunk *allocate_chunk(size_t size)
{
    auto *chunk = static_cast<KillChunk *>(malloc(sizeof(KillChunk) + size));
    if (chunk == nullptr) return nullptr;
    chunk->size = size;
    chunk->mapped = false;
    return chunk;
}

void free_chunk(KillChunk *chunk)
{
    if (chunk->mapped)
        munmap(chunk, sizeof(KillChunk) + chunk->size);
    else
        free(chunk);
}

// Links a new last chunk with room for at least n bytes: twice the room of
// the last one, or n when that is more.
KillChunk *add_chunk(size_t n)
{
    KillChunk *tail = core_state.kill_tail;
    size_t size = tail == nullptr ? KILL_FIRST_CHUNK : std::min(tail->size * 2, KILL_LARGEST_CHUNK);
    // Applied after the cap, so a single request above KILL_LARGEST_CHUNK still gets its room in
    // one piece.
    size = std::max(size, n);
    KillChunk *chunk = size >= MAPPED_FROM ? map_chunk(size) : allocate_chunk(size);
    // Nothing has been linked yet, so a failed allocation leaves the list as it was.
    if (chunk == nullptr) return nullptr;
    chunk->next = nullptr;
    chunk->used = 0;
    if (tail == nullptr)
        core_state.kill_head = chunk;
    else
        tail->next = chunk;
    core_state.kill_tail = chunk;
    return chunk;
}

// Frees the chain from `first` up to (not including) `stop`.
void free_chain(Line *first, Line *stop)
{
    while (first != stop) {
        Line *next = first->next;
        free_line_memory(first);
        first = next;
    }
}

void drop_kept_lines()
{
    KillLines &kept = core_state.kill_lines;
    // The stop pointer is read before any line is freed, and is only compared with, not followed.
    if (kept.first != nullptr) free_chain(kept.first, kept.last->next);
    kept = KillLines{};
}

}  // namespace

void kill_buffer_keep_lines(Line *first, Line *last, const char *text, size_t bytes)
{
    drop_kept_lines();
    core_state.kill_lines = {first, last, text, bytes};
}

bool kill_buffer_take_lines(const char *at, Line **first, Line **last, size_t *bytes)
{
    KillLines &kept = core_state.kill_lines;
    // The subtraction is unsigned: an address before kept.text wraps to a huge offset, so the one
    // comparison below rejects both sides of the range.
    auto offset = reinterpret_cast<uintptr_t>(at) - reinterpret_cast<uintptr_t>(kept.text);
    if (kept.first == nullptr || offset >= kept.bytes) return false;
    // Mostly `at` is the start of the first or the second line.
    Line *line = kept.first;
    size_t skipped = 0;
    // With lines "ab" and "c" kept (5 bytes), offset 3 passes "ab" and its line end and stops at
    // "c", leaving 2 bytes. Offset 1 also overshoots to 3 and is refused below, with the lines
    // still kept.
    while (skipped < offset && line != kept.last) {
        skipped += static_cast<size_t>(line->used) + 1;
        line = line->next;
    }
    if (skipped != offset) return false;  // not at the start of a line
    free_chain(kept.first, line);
    *first = line;
    *last = kept.last;
    *bytes = kept.bytes - skipped;
    // Its old neighbour may just have been freed. The last line's next link is left as it was, so
    // the caller must set it.
    line->prev = nullptr;
    // The lines now belong to the caller; forgetting them here keeps a later clear from freeing
    // them.
    kept = KillLines{};
    return true;
}

void kill_buffer_clear()
{
    drop_kept_lines();
    while (core_state.kill_head != nullptr) {
        KillChunk *next = core_state.kill_head->next;
        free_chunk(core_state.kill_head);
        core_state.kill_head = next;
    }
    // The appenders look only at the tail, so a stale one would have them write into a freed
    // chunk.
    core_state.kill_tail = nullptr;
}

int kill_buffer_append(int byte)
{
    KillChunk *tail = core_state.kill_tail;
    if (tail == nullptr || tail->used == tail->size) tail = add_chunk(1);
    if (tail == nullptr) return FALSE;
    tail->text[tail->used++] = static_cast<char>(byte);
    return TRUE;
}

int kill_buffer_append_bytes(const char *bytes, int32_t n)
{
    size_t left = n > 0 ? static_cast<size_t>(n) : 0;
    while (left > 0) {
        KillChunk *tail = core_state.kill_tail;
        if (tail == nullptr || tail->used == tail->size) tail = add_chunk(1);
        if (tail == nullptr) return FALSE;
        // With 250 of 256 bytes used, 10 more bytes split into 6 here and 4 in a new chunk of 512.
        size_t k = std::min(left, tail->size - tail->used);
        memcpy(tail->text + tail->used, bytes, k);
        tail->used += k;
        bytes += k;
        left -= k;
    }
    return TRUE;
}

char *kill_buffer_room(size_t n)
{
    KillChunk *tail = core_state.kill_tail;
    // Room left in the old tail stays unused; order holds because readers go by each chunk's used
    // count.
    if (tail == nullptr || tail->size - tail->used < n) tail = add_chunk(n);
    if (tail == nullptr) return nullptr;
    char *room = tail->text + tail->used;
    tail->used += n;
    return room;
}

std::string kill_buffer_text(size_t limit)
{
    std::string text;
    for (const KillChunk *chunk = core_state.kill_head; chunk != nullptr && text.size() < limit; chunk = chunk->next)
        text.append(kill_chunk_text(chunk).substr(0, limit - text.size()));
    return text;
}

void kill_start()
{
    // Only the previous command's flag counts, so a second call within one command clears again
    // unless that command killed.
    if ((last_flags & CMDFLAG_KILL) == 0) kill_buffer_clear();
    this_flags |= CMDFLAG_KILL;
}
