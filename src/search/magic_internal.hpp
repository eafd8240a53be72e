// The matcher's entry points for the MAGIC scan.
#pragma once

#include "search/search.hpp"

// Forgets what the matcher learnt about failing closures; each scan starts so.
void forget_closure_failures();
// match_at without forgetting: the attempts of one scan share what they learn.
int match_continue(const PatternElement *elements, int direction, TextPosition *position);
