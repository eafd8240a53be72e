// The matcher's entry points for the MAGIC scan.
#pragma once

#include "search/search.hpp"

// Forgets what the matcher learnt about failing closures; each scan starts so.
void forget_closure_failures();
// match_at without forgetting: the attempts of one scan share what they learn.
int match_continue(const PatternElement *elements, int direction, TextPosition *position);
// After an attempt from `at` failed on a pattern whose first element is a
// closure: the offset of the last start on that line known to fail as well
// (attempts from every start between the two fail), or at.offset itself.
int32_t known_failure_end(const TextPosition &at, int direction);
