// Heap room for large files: glibc's allocator takes the memory of small
// blocks from one heap that it grows with sbrk. Raising its top pad makes the
// next growth cover the whole file at once; that new stretch is then advised
// for transparent huge pages. Each line stays an ordinary malloc block.
#include "files/heap_room.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t LARGE_FILE = 8u << 20;     // smaller files are read as they are
constexpr size_t HUGE_PAGE = 2u << 20;
constexpr size_t PROBE_SIZE = 64u << 10;   // below the allocator's mmap threshold
constexpr int MAX_PROBES = 16;
constexpr size_t DEFAULT_TOP_PAD = 128u << 10;  // glibc's own default
// Each line costs its text, rounded up, a 24-byte record and the allocator's
// header: about one and a half times the file for lines of some 60 bytes.
constexpr size_t room_for(size_t file_size) { return file_size + file_size / 2 + HUGE_PAGE; }

uintptr_t round_up(uintptr_t p) { return (p + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1); }
uintptr_t round_down(uintptr_t p) { return p & ~(HUGE_PAGE - 1); }

}  // namespace

HeapRoom::HeapRoom(size_t file_size)
{
    if (file_size < LARGE_FILE) return;
    size_t room = room_for(file_size);
    if (mallopt(M_TOP_PAD, static_cast<int>(room < INT32_MAX ? room : INT32_MAX)) == 0) return;
    active_ = true;
    auto before = reinterpret_cast<uintptr_t>(sbrk(0));
    // Small blocks use up what is free at the top of the heap until it
    // grows; the raised pad makes that one growth cover the whole room. (They
    // go through volatile pointers so the compiler keeps each pair.)
    void *volatile probes[MAX_PROBES] = {};
    uintptr_t after = before;
    for (int i = 0; i < MAX_PROBES && after == before; ++i) {
        probes[i] = malloc(PROBE_SIZE);
        after = reinterpret_cast<uintptr_t>(sbrk(0));
    }
    for (int i = MAX_PROBES - 1; i >= 0; --i) free(probes[i]);
    uintptr_t from = round_up(before), to = round_down(after);
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

HeapRoom::~HeapRoom()
{
    if (active_) mallopt(M_TOP_PAD, DEFAULT_TOP_PAD);
}
