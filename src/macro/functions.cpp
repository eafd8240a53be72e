// The functions of the macro language ("&add" and the rest). A call reads as
// many arguments as the function takes from the executing command line, each
// evaluated, so calls nest in prefix order.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "command/bindings.hpp"
#include "command/keys.hpp"
#include "display/message.hpp"
#include "files/file_io.hpp"
#include "files/file_search.hpp"
#include "macro/command_line.hpp"
#include "macro/value.hpp"
#include "search/search.hpp"

namespace {

using Arguments = char[3][TEXT_SIZE];
using Handler = const char *(*)(Arguments &a);

struct Function {
    const char *name;  // three bytes or fewer, lower case
    int arguments;     // arguments read from the command line
    Handler handler;
};

char result[RESULT_SIZE];  // string results of the functions

int num(const char *s) { return velmo::atoi(s); }
bool truth(const char *s) { return value_to_bool(s) == TRUE; }

// 32-bit wrapping arithmetic: the result of the operation taken modulo 2^32.
int wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Up to `count` bytes of `s` from `start` (0-based, within the string).
const char *substring(const char *s, int start, int count)
{
    int length = static_cast<int>(strlen(s));
    if (start < 0) start = 0;
    if (start > length || count <= 0) return "";
    if (count > length - start) count = length - start;
    memcpy(result, s + start, static_cast<size_t>(count));
    result[count] = '\0';
    return result;
}

const char *right(Arguments &a)
{
    int length = static_cast<int>(strlen(a[0]));
    int count = num(a[1]);
    if (count <= 0) return "";
    if (count > length) count = length;
    return substring(a[0], length - count, count);
}

// 1-based start; a start before 1 is taken as 1.
const char *middle(Arguments &a)
{
    int start = num(a[1]);
    return substring(a[0], start < 1 ? 0 : start - 1, num(a[2]));
}

const char *concatenate(Arguments &a)
{
    velmo::strncpy(result, a[0], RESULT_SIZE - 1);
    size_t used = strlen(result);
    velmo::strncpy(result + used, a[1], RESULT_SIZE - 1 - static_cast<int>(used));
    return result;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

const char *map_case(const char *s, char (*convert)(char))
{
    int n = 0;
    for (; s[n] != '\0' && n < RESULT_SIZE - 1; ++n) result[n] = convert(s[n]);
    result[n] = '\0';
    return result;
}

const char *divide(Arguments &a, bool remainder)
{
    int b = num(a[1]);
    if (b == 0) return "ERROR";
    int64_t x = num(a[0]);
    return int_to_value(wrap(remainder ? x % b : x / b));
}

const char *random_below(Arguments &a)
{
    int64_t range = llabs(static_cast<int64_t>(num(a[0])));
    if (range == 0) return "ERROR";
    return int_to_value(wrap(llabs(static_cast<int64_t>(next_random())) % range + 1));
}

const char *one_byte(int c)
{
    result[0] = static_cast<char>(c);
    result[1] = '\0';
    return result;
}

// 1-based position of b in a under the case folding of the searches.
const char *search_in(Arguments &a)
{
    size_t la = strlen(a[0]), lb = strlen(a[1]);
    for (size_t start = 0; start < la && start + lb <= la; ++start) {
        size_t i = 0;
        while (i < lb && chars_equal(static_cast<unsigned char>(a[0][start + i]),
                                     static_cast<unsigned char>(a[1][i])))
            ++i;
        if (i == lb) return int_to_value(static_cast<int>(start) + 1);
    }
    return "0";
}

// Each byte of a found in b becomes the byte at the same place in c; a byte
// without a counterpart in c stays as it is.
const char *translate(Arguments &a)
{
    size_t lc = strlen(a[2]);
    int n = 0;
    for (; a[0][n] != '\0'; ++n) {
        const char *hit = strchr(a[1], a[0][n]);
        size_t at = hit != nullptr ? static_cast<size_t>(hit - a[1]) : lc;
        result[n] = at < lc ? a[2][at] : a[0][n];
    }
    result[n] = '\0';
    return result;
}

const char *find_on_path(Arguments &a)
{
    char why[2 * TEXT_SIZE];
    const char *found = find_command_file(a[0], TRUE, why, sizeof why);
    if (why[0] != '\0') message_write("%s", why);
    if (found == nullptr) return "";
    velmo::strncpy(result, found, RESULT_SIZE - 1);
    return result;
}

const char *environment(Arguments &a)
{
    const char *value = getenv(a[0]);
    velmo::strncpy(result, value != nullptr ? value : "", RESULT_SIZE - 1);
    return result;
}

const char *indirect(Arguments &a)
{
    char token[TEXT_SIZE];
    velmo::strncpy(token, a[0], TEXT_SIZE - 1);
    velmo::strncpy(result, evaluate(token), RESULT_SIZE - 1);
    return result;
}

int compare(Arguments &a) { return strcmp(a[0], a[1]); }

constexpr Function functions[] = {
    {"add", 2, [](Arguments &a) { return int_to_value(wrap(int64_t{num(a[0])} + num(a[1]))); }},
    {"sub", 2, [](Arguments &a) { return int_to_value(wrap(int64_t{num(a[0])} - num(a[1]))); }},
    {"tim", 2, [](Arguments &a) { return int_to_value(wrap(int64_t{num(a[0])} * num(a[1]))); }},
    {"div", 2, [](Arguments &a) { return divide(a, false); }},
    {"mod", 2, [](Arguments &a) { return divide(a, true); }},
    {"neg", 1, [](Arguments &a) { return int_to_value(wrap(-int64_t{num(a[0])})); }},
    {"cat", 2, concatenate},
    {"lef", 2, [](Arguments &a) { return substring(a[0], 0, num(a[1])); }},
    {"rig", 2, right},
    {"mid", 3, middle},
    {"not", 1, [](Arguments &a) { return bool_to_value(!truth(a[0])); }},
    {"equ", 2, [](Arguments &a) { return bool_to_value(num(a[0]) == num(a[1])); }},
    {"les", 2, [](Arguments &a) { return bool_to_value(num(a[0]) < num(a[1])); }},
    {"gre", 2, [](Arguments &a) { return bool_to_value(num(a[0]) > num(a[1])); }},
    {"seq", 2, [](Arguments &a) { return bool_to_value(compare(a) == 0); }},
    {"sle", 2, [](Arguments &a) { return bool_to_value(compare(a) < 0); }},
    {"sgr", 2, [](Arguments &a) { return bool_to_value(compare(a) > 0); }},
    {"ind", 1, indirect},
    {"and", 2, [](Arguments &a) { return bool_to_value(truth(a[0]) && truth(a[1])); }},
    {"or", 2, [](Arguments &a) { return bool_to_value(truth(a[0]) || truth(a[1])); }},
    {"len", 1, [](Arguments &a) { return int_to_value(static_cast<int>(strlen(a[0]))); }},
    {"upp", 1, [](Arguments &a) { return map_case(a[0], upper); }},
    {"low", 1, [](Arguments &a) { return map_case(a[0], lower); }},
    {"tru", 1, [](Arguments &a) { return bool_to_value(num(a[0]) == 42); }},
    {"asc", 1, [](Arguments &a) { return int_to_value(static_cast<signed char>(a[0][0])); }},
    {"chr", 1, [](Arguments &a) { return one_byte(num(a[0]) & 0xFF); }},
    {"gtk", 0, [](Arguments &) { return one_byte(get_raw_key()); }},
    {"rnd", 1, random_below},
    {"abs", 1, [](Arguments &a) { return int_to_value(wrap(llabs(int64_t{num(a[0])}))); }},
    {"sin", 2, search_in},
    {"env", 1, environment},
    {"bin", 1, [](Arguments &a) { return bound_command_name(a[0]); }},
    {"exi", 1, [](Arguments &a) { return bool_to_value(file_exists(a[0])); }},
    {"fin", 1, find_on_path},
    {"ban", 2, [](Arguments &a) { return int_to_value(num(a[0]) & num(a[1])); }},
    {"bor", 2, [](Arguments &a) { return int_to_value(num(a[0]) | num(a[1])); }},
    {"bxo", 2, [](Arguments &a) { return int_to_value(num(a[0]) ^ num(a[1])); }},
    {"bno", 1, [](Arguments &a) { return int_to_value(~num(a[0])); }},
    {"xla", 3, translate},
};
static_assert(sizeof functions / sizeof functions[0] == 39);

const Function *find_function(const char *name)
{
    char key[4];
    int n = 0;
    for (; n < 3 && name[n] != '\0'; ++n) key[n] = lower(name[n]);
    key[n] = '\0';
    for (const Function &function : functions)
        if (strcmp(function.name, key) == 0) return &function;
    return nullptr;
}

// Calls nested in one another's arguments. Each level takes stack, so a
// line holding thousands of calls, one inside the next, would exhaust it; a
// call nested deeper than this reads nothing and gives "ERROR".
constexpr int MAX_CALL_DEPTH = 1000;
int call_depth = 0;

// Reads the function's arguments from the executing line; FALSE when one
// cannot be read.
int read_arguments(const Function *function, Arguments &arguments)
{
    for (int i = 0; i < function->arguments; ++i)
        if (read_argument(arguments[i]) != TRUE) return FALSE;
    return TRUE;
}

}  // namespace

const char *call_function(char *name)
{
    const Function *function = find_function(name);
    if (function == nullptr || call_depth >= MAX_CALL_DEPTH) return "ERROR";
    Arguments arguments;
    ++call_depth;
    int status = read_arguments(function, arguments);
    --call_depth;
    return status == TRUE ? function->handler(arguments) : "ERROR";
}
