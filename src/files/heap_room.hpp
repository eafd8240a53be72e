// Room on the heap for the lines of a large file about to be read.
#pragma once

#include <cstddef>

// While it lives, the heap grows in one step by about the room that the
// lines of a file of `file_size` bytes will take, and that room is advised as
// huge-page memory, so reading the file costs a few dozen page faults instead
// of one per 4 KiB. Small files are left to the allocator as usual.
class HeapRoom {
public:
    explicit HeapRoom(size_t file_size);
    ~HeapRoom();
    HeapRoom(const HeapRoom &) = delete;
    HeapRoom &operator=(const HeapRoom &) = delete;

private:
    bool active_ = false;  // the top pad was raised and must be put back
};
