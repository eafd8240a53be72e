// Replacements made without asking, gathered line by line: a line with many
// matches is rebuilt once, not once for every match.
#pragma once

#include <cstdint>
#include <string_view>

// True when the match at point (match_length bytes) can join the batch: it
// lies within point's line and `replacement` holds no line end.
bool batch_takes(int32_t length, std::string_view replacement);

// Notes the replacement of the match at point; a batch of another line is
// put in first. Point moves past the match, which is still in the text.
int batch_add(int32_t length, std::string_view replacement);

// Puts the batch in: point and every mark end where the replacements one by
// one would have left them.
int batch_flush();
