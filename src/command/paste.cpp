// Bracketed paste: text the terminal pastes goes into the buffer as it came.
#include "command/paste.hpp"

#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"

namespace {

// Inserts the bytes of one pasted line (no line ends in it).
int insert_piece(std::string_view piece)
{
    if (piece.empty()) return TRUE;
    return insert_bytes(piece.data(), static_cast<int32_t>(piece.size()));
}

}  // namespace

int insert_pasted_text(std::string_view text)
{
    if (in_view_mode()) return refuse_in_view_mode();
    this_flags = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        int status = insert_piece(text.substr(start, i - start));
        if (status == TRUE) status = split_line();
        if (status != TRUE) return status;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one line end
        start = i + 1;
    }
    int status = insert_piece(text.substr(start));
    last_flags = this_flags;
    return status;
}

int paste_from_terminal()
{
    std::string text = read_pasted_text();
    return insert_pasted_text(text);
}
