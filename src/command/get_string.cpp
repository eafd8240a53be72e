// The one-line reply read from the keyboard, with its editing keys, quoting
// and file-name completion.
#include <glob.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "core/chars.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

constexpr const char *file_prompts[] = {"Find file: ",  "View file: ", "Insert file: ",
                                        "Write file: ", "Read file: ", "File to execute: "};

bool completes_file_names(const char *prompt)
{
    for (const char *p : file_prompts)
        if (strcmp(prompt, p) == 0) return true;
    return false;
}

// The names that the wildcard pattern matches in sorted order, or the
// pattern itself when nothing matches.
std::vector<std::string> expand(const std::string &pattern)
{
    std::vector<std::string> names;
    glob_t g{};
    if (glob(pattern.c_str(), 0, nullptr, &g) == 0)
        for (size_t i = 0; i < g.gl_pathc; ++i) names.emplace_back(g.gl_pathv[i]);
    globfree(&g);
    if (names.empty()) names.push_back(pattern);
    return names;
}

// The reply being typed: its text, what of it is on the screen, and the
// state of a file-name completion cycle.
struct Reply {
    std::string text;
    int limit;                       // most characters the text may hold
    PromptEcho echo;
    std::vector<std::string> names;  // the names of the completion cycle
    size_t next_name = 0;            // index of the name the next step shows
    bool completing = false;         // the previous key was a completion key

    // Adds one whole character (its bytes) when it fits the limit.
    void add_character(std::string_view bytes)
    {
        if (text.size() + bytes.size() > static_cast<size_t>(limit)) return;
        show_hidden(echo, text.data(), text.size());
        auto offset = static_cast<int32_t>(text.size());
        text.append(bytes);
        echo_char_at(echo, text, offset);
    }
    void add_byte(int c)
    {
        char byte = static_cast<char>(c);
        add_character(std::string_view(&byte, 1));
    }
    void erase_last()
    {
        if (text.empty()) return;
        int32_t offset = previous_char_offset(text, static_cast<int32_t>(text.size()));
        erase_char_at(echo, text, offset);
        text.resize(static_cast<size_t>(offset));
    }
    void erase_screen()
    {
        for (auto end = static_cast<int32_t>(text.size()); end > 0;) {
            end = previous_char_offset(text, end);
            erase_char_at(echo, text, end);
        }
    }
    void complete();
};

void Reply::complete()
{
    erase_screen();
    if (!completing) {
        std::string pattern = text;
        if (pattern.find_first_of("*?") == std::string::npos) pattern += '*';
        names = expand(pattern);
        next_name = 0;
    }
    text.clear();
    if (next_name < names.size()) {
        const std::string &name = names[next_name++];
        size_t star = name.find('*');
        text = name.substr(0, std::min(star, static_cast<size_t>(limit)));
        if (star != std::string::npos) term.beep();
    } else {
        term.beep();
        next_name = 0;  // the next completion key starts again with the first name
    }
    for (int32_t offset = 0; offset < static_cast<int32_t>(text.size()); offset = next_char_offset(text, offset))
        echo_char_at(echo, text, offset);
    term.flush();
}

// Pasted text goes into the reply as typed characters that are never taken
// as editing keys or the terminator: a line end becomes a line break.
void append_pasted(Reply &r, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            c = '\n';
        }
        r.add_byte(static_cast<unsigned char>(c));
    }
}

int finish(const Reply &r, char *buffer)
{
    memcpy(buffer, r.text.data(), r.text.size());
    buffer[r.text.size()] = '\0';
    return r.text.empty() ? FALSE : TRUE;
}

}  // namespace

int get_string(const char *prompt, char *buffer, int size, int terminator)
{
    if (size <= 0) return FALSE;
    buffer[0] = '\0';
    if (emergency_mode) return FALSE;  // nobody is there to answer
    bool file_names = completes_file_names(prompt);
    update(FALSE);  // keys typed ahead may have put off the redraw: the prompt asks over the current text
    message_write("%s", prompt);
    Reply r;
    r.limit = size - 1;
    bool quoted = false;
    for (;;) {
        int key = read_prompt_key(get_key);
        if (emergency_mode) return FALSE;
        bool was_completing = r.completing;
        r.completing = false;
        if (!quoted && key == ESCAPE_KEY && paste_follows()) {
            append_pasted(r, read_pasted_text());
            term.flush();
            continue;
        }
        if (!quoted && key == (KEY_CONTROL | 'M')) key = KEY_CONTROL | 'J';
        if (!quoted && key == terminator) {
            int result = finish(r, buffer);
            message_write("");
            term.flush();
            return result;
        }
        int c = key_to_char(key);
        if (!quoted && c == key_to_char(abort_key)) {
            finish(r, buffer);
            abort_command(FALSE, 1);
            term.flush();
            return ABORT;
        }
        if (!quoted && (c == 0x7F || c == 0x08)) {
            r.erase_last();
        } else if (!quoted && c == 0x15) {
            while (!r.text.empty()) r.erase_last();
        } else if (!quoted && file_names && (c == '\t' || c == ' ')) {
            r.completing = was_completing;
            r.complete();
            r.completing = true;
            continue;
        } else if (!quoted && (c == quote_key || c == 0x16)) {
            quoted = true;
            continue;
        } else {
            quoted = false;
            if (key_is_unicode(key)) {
                char bytes[4];
                int n = encode_utf8(code_point_of_key(key), bytes);
                r.add_character(std::string_view(bytes, static_cast<size_t>(n)));
            } else {
                r.add_byte(c & 0xFF);
            }
        }
        term.flush();
    }
}
