// The kill buffer, and yank, which inserts it again.
#include "core/kill_buffer.hpp"

#include <cstdlib>
#include <cstring>

#include "core/globals.hpp"

KillChunk *kill_head = nullptr;
KillChunk *kill_tail = nullptr;
int kill_used = KILL_CHUNK_SIZE;

void kill_buffer_clear()
{
    while (kill_head != nullptr) {
        KillChunk *next = kill_head->next;
        free(kill_head);
        kill_head = next;
    }
    kill_tail = nullptr;
    kill_used = KILL_CHUNK_SIZE;
}

int kill_buffer_append(int byte)
{
    if (kill_used >= KILL_CHUNK_SIZE) {
        auto *chunk = static_cast<KillChunk *>(malloc(sizeof(KillChunk)));
        if (chunk == nullptr) return FALSE;
        chunk->next = nullptr;
        if (kill_head == nullptr)
            kill_head = chunk;
        else
            kill_tail->next = chunk;
        kill_tail = chunk;
        kill_used = 0;
    }
    kill_tail->text[kill_used++] = static_cast<char>(byte);
    return TRUE;
}

int kill_buffer_append_bytes(const char *bytes, int32_t n)
{
    while (n > 0) {
        // A new chunk comes from the one-byte append, which also links it.
        if (kill_used >= KILL_CHUNK_SIZE) {
            if (!kill_buffer_append(static_cast<unsigned char>(*bytes))) return FALSE;
            ++bytes;
            --n;
            continue;
        }
        int32_t room = KILL_CHUNK_SIZE - kill_used;
        int32_t k = n < room ? n : room;
        memcpy(kill_tail->text + kill_used, bytes, static_cast<size_t>(k));
        kill_used += k;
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
