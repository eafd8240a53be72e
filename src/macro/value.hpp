// Values of the macro language.
#pragma once

void clear_user_variables();
namespace velmo {
int atoi(const char *text);  // the macro language's decimal conversion
}
