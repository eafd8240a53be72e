// The key notation of the tests, the one parser that the end-to-end harness,
// the key fuzzers and the unit tests share:
//   ^X        the control character (X & 0x1F); ^? is DEL; ^^ is 0x1E
//   M-k       ESC followed by the key k (k is any key of this notation: M-x, M-^F, M-<SP>)
//   <CR> <LF> <ESC> <DEL> <TAB> <SP> <BS>   carriage return, line feed, escape,
//             DEL (0x7F), tab, space, backspace (0x08)
//   <UP> <DOWN> <RIGHT> <LEFT>   the cursor keys as xterm sends them (ESC [ A ...)
//   <LT>      a literal '<' (a '<' that does not start a name above is literal too)
//   anything else, spaces included, stands for itself.
// Header-only, so that every test binary can use it.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace key_notation {

struct NamedKey {
    const char *name;
    const char *bytes;
};
inline constexpr NamedKey named_keys[] = {
    {"<CR>", "\r"},       {"<LF>", "\n"},        {"<ESC>", "\x1b"},    {"<DEL>", "\x7f"},
    {"<TAB>", "\t"},      {"<SP>", " "},         {"<BS>", "\b"},       {"<UP>", "\x1b[A"},
    {"<DOWN>", "\x1b[B"}, {"<RIGHT>", "\x1b[C"}, {"<LEFT>", "\x1b[D"}, {"<LT>", "<"},
};

// Splits a notation into the byte strings of its keys (a META key is one).
inline std::vector<std::string> split(std::string_view s)
{
    std::vector<std::string> keys;
    std::string pending;  // ESC prefixes waiting for their key
    size_t i = 0;
    while (i < s.size()) {
        if (s.substr(i, 2) == "M-" && i + 2 < s.size()) {
            pending += '\x1b';
            i += 2;
            continue;
        }
        std::string key;
        if (s[i] == '^' && i + 1 < s.size()) {
            char c = s[i + 1];
            key = c == '?' ? std::string("\x7f") : std::string(1, static_cast<char>(c & 0x1F));
            i += 2;
        } else if (s[i] == '<') {
            bool found = false;
            for (const auto &k : named_keys) {
                if (s.substr(i, strlen(k.name)) == k.name) {
                    key = k.bytes;
                    i += strlen(k.name);
                    found = true;
                    break;
                }
            }
            if (!found) key = s[i++];
        } else {
            key = s[i++];
        }
        keys.push_back(pending + key);
        pending.clear();
    }
    if (!pending.empty()) keys.push_back(pending);
    return keys;
}

// The bytes that a notation stands for.
inline std::string bytes(std::string_view notation)
{
    std::string out;
    for (const auto &k : split(notation)) out += k;
    return out;
}

}  // namespace key_notation
