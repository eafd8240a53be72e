// The text form of key codes: "M-" for META, "^X" for the control-X prefix,
// "FN" for function keys and "^" for control characters, then the character.
#include <cstring>

#include "command/bindings.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"

char *key_name(int code, char *out)
{
    char *p = out;
    auto put = [&p](const char *s) {
        while (*s != '\0') *p++ = *s++;
    };
    if (code & KEY_META) put("M-");
    if (code & KEY_CTLX) put("^X");
    if (code & KEY_SPEC) put("FN");
    if (code & KEY_CONTROL) put("^");
    if (key_is_unicode(code)) {  // the character in UTF-8
        int n = encode_utf8(code_point_of_key(code), p);
        p += n;
    } else {
        *p++ = static_cast<char>(code & 0xFF);
    }
    *p = '\0';
    return out;
}

int parse_key_name(const char *text)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    int flags = 0;
    if (s[0] == 'M' && s[1] == '-') {
        flags |= KEY_META;
        s += 2;
    }
    if (s[0] == 'F' && s[1] == 'N') {
        flags |= KEY_SPEC;
        s += 2;
    }
    // "^X" names the control-X prefix when a key follows it; "^X" that ends
    // the text is the control-X key itself, the form key_name gives it.
    if (s[0] == '^' && s[1] == 'X' && s[2] != '\0' && !(flags & KEY_SPEC)) {
        flags |= KEY_CTLX;
        s += 2;
        // A function key after the control-X prefix, as key_name writes it.
        if (s[0] == 'F' && s[1] == 'N' && s[2] != '\0') {
            flags |= KEY_SPEC;
            s += 2;
        }
    }
    // "^?" is the DEL character, as describe-key shows it; no key folds to
    // control with '?', so the name can mean nothing else.
    if (s[0] == '^' && s[1] == '?') return flags | 0x7F;
    if (s[0] == '^' && s[1] != '\0') {
        flags |= KEY_CONTROL;
        ++s;
    }
    // A character of several bytes under a UTF-8 locale is one key.
    int32_t length = 0;
    auto rest = std::string_view(reinterpret_cast<const char *>(s));
    int32_t code = code_point_at(rest, 0, &length);
    if (core_state.utf8_text && code >= 0x80 && length > 1) return flags | key_of_code_point(code);
    int c = s[0];
    if (c < 0x20) {
        flags |= KEY_CONTROL;
        c += 0x40;
    }
    if (c >= 'a' && c <= 'z' && !(flags & KEY_SPEC)) c -= 'a' - 'A';
    return flags | c;
}
