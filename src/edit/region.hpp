#pragma once
#include "core/globals.hpp"
// Fills region with the text between point and mark; FALSE after a message.
int get_region(Region *region);
