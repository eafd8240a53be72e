// The kill buffer, and yank, which inserts it again.
#include "core/kill_buffer.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"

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

void kill_start()
{
    if ((last_flags & CMDFLAG_KILL) == 0) kill_buffer_clear();
    this_flags |= CMDFLAG_KILL;
}

namespace {

// The kill buffer's text in one piece.
std::string kill_text()
{
    std::string text;
    for (KillChunk *chunk = kill_head; chunk != nullptr; chunk = chunk->next)
        text.append(chunk->text, static_cast<size_t>(chunk->next != nullptr ? KILL_CHUNK_SIZE : kill_used));
    return text;
}

int insert_piece(std::string_view piece)
{
    if (piece.empty()) return TRUE;
    return insert_bytes(piece.data(), static_cast<int32_t>(piece.size()));
}

// Inserts the kill buffer once at point. The text after point moves to the
// end of the yanked text once, not once for every yanked line: after the
// first line end the new lines are made in front of it.
int yank_once(std::string_view text)
{
    size_t end = text.find('\n');
    if (insert_piece(text.substr(0, end)) != TRUE) return FALSE;
    if (end == std::string_view::npos) return TRUE;
    if (split_line() != TRUE) return FALSE;
    Window *w = current_window;
    Line *rest = w->dot_line;  // holds the text that followed point
    // Point goes to the end of the line before, and each line end made there
    // leaves point on an empty line just above the rest.
    w->dot_line = rest->prev;
    w->dot_offset = w->dot_line->used;
    if (split_line() != TRUE) return FALSE;
    text.remove_prefix(end + 1);
    for (end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        if (insert_piece(text.substr(0, end)) != TRUE || split_line() != TRUE) return FALSE;
        text.remove_prefix(end + 1);
    }
    if (insert_piece(text) != TRUE) return FALSE;
    return join_lines();
}

}  // namespace

int yank(int f, int n)
{
    if (current_buffer->modes & MODE_VIEW) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    if (kill_head == nullptr) return TRUE;
    const std::string text = kill_text();
    while (n-- > 0)
        if (!yank_once(text)) return FALSE;
    return TRUE;
}
