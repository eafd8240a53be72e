// The kill buffer, and yank, which inserts it again.
#include "core/kill_buffer.hpp"

#include <cstdlib>
#include <cstring>

#include "core/core_state.hpp"
#include "core/globals.hpp"

void kill_buffer_clear()
{
    while (core_state.kill_head != nullptr) {
        KillChunk *next = core_state.kill_head->next;
        free(core_state.kill_head);
        core_state.kill_head = next;
    }
    core_state.kill_tail = nullptr;
    core_state.kill_used = KILL_CHUNK_SIZE;
}

int kill_buffer_append(int byte)
{
    if (core_state.kill_used >= KILL_CHUNK_SIZE) {
        auto *chunk = static_cast<KillChunk *>(malloc(sizeof(KillChunk)));
        if (chunk == nullptr) return FALSE;
        chunk->next = nullptr;
        if (core_state.kill_head == nullptr)
            core_state.kill_head = chunk;
        else
            core_state.kill_tail->next = chunk;
        core_state.kill_tail = chunk;
        core_state.kill_used = 0;
    }
    core_state.kill_tail->text[core_state.kill_used++] = static_cast<char>(byte);
    return TRUE;
}

int kill_buffer_append_bytes(const char *bytes, int32_t n)
{
    while (n > 0) {
        // A new chunk comes from the one-byte append, which also links it.
        if (core_state.kill_used >= KILL_CHUNK_SIZE) {
            if (!kill_buffer_append(static_cast<unsigned char>(*bytes))) return FALSE;
            ++bytes;
            --n;
            continue;
        }
        int32_t room = KILL_CHUNK_SIZE - core_state.kill_used;
        int32_t k = n < room ? n : room;
        memcpy(core_state.kill_tail->text + core_state.kill_used, bytes, static_cast<size_t>(k));
        core_state.kill_used += k;
        bytes += k;
        n -= k;
    }
    return TRUE;
}

void kill_start()
{
    if ((last_flags & CMDFLAG_KILL) == 0) kill_buffer_clear();
    this_flags |= CMDFLAG_KILL;
}
