#include "command/keys.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>

#include "command/command_state.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/globals.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {
bool playback_step_open = false;  // the replay's changes are gathered into one step
}  // namespace

void begin_playback_step()
{
    if (playback_step_open) return;
    playback_step_open = true;
    undo_begin_step();
}

void end_playback_step()
{
    if (!playback_step_open) return;
    playback_step_open = false;
    undo_end_step();
}

namespace {

int sequence_length(int lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

}  // namespace

// The playback step and the keys handed back are kept here, beside the code
// that uses them, rather than in command_state.
void reset_key_source()
{
    playback_step_open = false;
    forget_unread_keys();
}

namespace {

// Characters handed back to be read again before anything else, oldest
// first. They were recorded or replayed when first read, so reading them
// again neither records nor replays them.
std::deque<int> handed_back;

bool prompt_waiting = false;  // a prompt on the message line is reading a key

// The end of a playback draws what the skipped updates did not. A prompt
// still waiting for its answer keeps its line, and the cursor after it, so
// that what is typed next is echoed there and not over the text.
void show_playback_result()
{
    if (!prompt_waiting) {
        update(FALSE);
        return;
    }
    MessageLineText kept = message_line_text();
    update(FALSE);
    repaint_message_line(kept);
    term.flush();
}

// The next replayed character, or -1 when the playback has just ended.
int next_played_key()
{
    if (command_state.keyboard_macro_next < command_state.keyboard_macro_end)
        return *command_state.keyboard_macro_next++ & 0xFF;
    if (--command_state.keyboard_macro_repeat > 0 && command_state.keyboard_macro_end != command_state.keyboard_macro) {
        command_state.keyboard_macro_next = command_state.keyboard_macro + 1;
        return command_state.keyboard_macro[0] & 0xFF;
    }
    command_state.keyboard_macro_state = MACRO_STOP;
    end_playback_step();
    show_playback_result();
    return -1;
}

void record_key(int c)
{
    *command_state.keyboard_macro_next++ = static_cast<short>(c);
    command_state.keyboard_macro_end = command_state.keyboard_macro_next;
    if (command_state.keyboard_macro_next == command_state.keyboard_macro + MACRO_LIMIT) {
        command_state.keyboard_macro_state = MACRO_STOP;
        term.beep();
    }
}

bool is_lower(int c) { return c >= 'a' && c <= 'z'; }

// Folds the character after a META prefix to upper case (0x7B to 0x7D and
// the Latin-1 letters included) and adds KEY_META.
int meta_key_code(int k)
{
    if (key_is_unicode(k)) return k | KEY_META;
    int low = k & 0xFF;
    if ((low >= 0x61 && low <= 0x7D) || (low >= 0xE0 && low <= 0xFC)) k ^= 0x20;
    return k | KEY_META;
}

// The code of a two-digit sequence ESC [ d e ~.
int function_code(int d, int e)
{
    switch (d) {
    case '1': return e + 0x20;
    case '2': return e + 0x30;
    case '3': return e + 0x40;
    default: return UNKNOWN_KEY & 0xFF;
    }
}

// A control sequence after its introducer (ESC [ or ESC O): parameter bytes
// 0x30 to 0x3F, intermediate bytes 0x20 to 0x2F, then one final byte 0x40 to
// 0x7E. Any other byte ends it as malformed.
struct EscapeSequence {
    char parameters[16] = "";  // the first 15 parameter bytes
    int parameter_count = 0;   // all parameter bytes, kept or not
    bool intermediates = false;
    int final = -1;            // the final byte, or -1 when malformed
};

// Longest sequence read before it is taken as malformed.
constexpr int SEQUENCE_LIMIT = 32;

EscapeSequence read_escape_sequence()
{
    EscapeSequence seq;
    for (int length = 0; length < SEQUENCE_LIMIT; ++length) {
        int c = get_raw_key();
        if (c >= 0x30 && c <= 0x3F && !seq.intermediates) {
            if (seq.parameter_count < 15) seq.parameters[seq.parameter_count] = static_cast<char>(c);
            ++seq.parameter_count;
        } else if (c >= 0x20 && c <= 0x2F) {
            seq.intermediates = true;
        } else {
            if (c >= 0x40 && c <= 0x7E) seq.final = c;
            return seq;
        }
    }
    return seq;
}

// The number that the parameters start with, as its digits ("" when they
// start with ';'); null when they start with anything else (a private
// marker such as '?') or the number is too long to be a key.
const char *first_number(const EscapeSequence &seq, char *digits)
{
    int n = 0;
    while (n < seq.parameter_count && n < 15 && seq.parameters[n] >= '0' && seq.parameters[n] <= '9') ++n;
    if (n < seq.parameter_count && seq.parameters[n] != ';') return nullptr;
    if (n > 3) return nullptr;
    std::copy(seq.parameters, seq.parameters + n, digits);
    digits[n] = '\0';
    return digits;
}

bool is_key_letter(int c) { return c >= 'A' && c <= 'z' && c != 'c' && c != 'i'; }

// What a whole sequence stands for: KEY_SPEC and its code, a prefix role
// (SEQUENCE_META, SEQUENCE_CTLX), PASTE_KEY or UNKNOWN_KEY. The modifier
// parameter of a cursor or editing key (ESC [ 1 ; 5 C, ESC [ 3 ; 5 ~) is
// dropped: the key acts as it does unmodified.
int sequence_key(int introducer, const EscapeSequence &seq)
{
    char digits[4];
    const char *number = first_number(seq, digits);
    if (seq.final < 0 || seq.intermediates || number == nullptr) return UNKNOWN_KEY;
    if (seq.parameter_count == 0 && (seq.final == 'c' || seq.final == 'i'))
        return get_raw_key() == '~' ? KEY_SPEC | seq.final : UNKNOWN_KEY;  // ESC [ c ~, ESC [ i ~
    if (is_key_letter(seq.final)) {
        bool plain = (seq.parameter_count == 0 || number[0] == '\0' || strcmp(number, "1") == 0);
        return plain || introducer == 'O' ? KEY_SPEC | seq.final : UNKNOWN_KEY;
    }
    if (seq.final != '~') return UNKNOWN_KEY;
    switch (strlen(number)) {
    case 1: return KEY_SPEC | number[0];
    case 2: {
        int code = function_code(number[0], number[1]);
        if (code == 'i') return SEQUENCE_CTLX;
        if (code == 'c') return SEQUENCE_META;
        return KEY_SPEC | code;
    }
    default: return strcmp(number, "200") == 0 ? PASTE_KEY : UNKNOWN_KEY;
    }
}

}  // namespace

int get_raw_key()
{
    if (emergency_mode) return key_to_char(abort_key);  // nobody is at the keyboard
    if (!handed_back.empty()) {
        int c = handed_back.front();
        handed_back.pop_front();
        return c;
    }
    if (command_state.keyboard_macro_state == MACRO_PLAY) {
        // A long replay must not hold off the save, and the abort key typed
        // during it ends it, as if it came next in the macro.
        Interruption stop = pending_interruption();
        if (stop == Interruption::hang_up) act_on_interruption(stop);
        if (stop == Interruption::abort_key) {
            command_state.keyboard_macro_state = MACRO_STOP;
            return key_to_char(abort_key);
        }
        int c = next_played_key();
        if (c >= 0) return c;
    }
    int c = term.get_char();
    if (emergency_mode) return key_to_char(abort_key);  // the reader found a hang-up
    last_key = c;
    if (command_state.keyboard_macro_state == MACRO_RECORD) record_key(c);
    return c;
}

void unread_keys(std::string_view chars)
{
    for (size_t i = chars.size(); i > 0; --i) handed_back.push_front(static_cast<unsigned char>(chars[i - 1]));
}

void forget_unread_keys() { handed_back.clear(); }

bool raw_key_waiting()
{
    if (!handed_back.empty()) return true;
    if (command_state.keyboard_macro_state == MACRO_PLAY &&
        (command_state.keyboard_macro_next < command_state.keyboard_macro_end ||
         (command_state.keyboard_macro_repeat > 1 && command_state.keyboard_macro_end != command_state.keyboard_macro)))
        return true;
    return command_state.typeahead_probe() != FALSE;
}

bool paste_follows()
{
    static constexpr std::string_view rest = "[200~";
    std::string seen;
    while (seen.size() < rest.size() && raw_key_waiting()) {
        int c = get_raw_key();
        seen.push_back(static_cast<char>(c));
        if (c != rest[seen.size() - 1]) break;
    }
    if (seen == rest) return true;
    unread_keys(seen);
    return false;
}

std::string read_pasted_text()
{
    static constexpr std::string_view end_mark = "\x1b[201~";
    std::string text;
    size_t matched = 0;  // bytes of the end mark seen so far
    while (matched < end_mark.size() && !emergency_mode) {
        int key = get_raw_key();
        // The abort key ends a paste whose end mark never came.
        if (key == key_to_char(abort_key)) break;
        char c = static_cast<char>(key);
        if (c == end_mark[matched]) {
            ++matched;
            continue;
        }
        text.append(end_mark.substr(0, matched));
        matched = c == end_mark[0] ? 1 : 0;
        if (matched == 0) text.push_back(c);
    }
    return text;
}

int read_prompt_key(int (*read)())
{
    bool outer = prompt_waiting;
    prompt_waiting = true;
    int c = read();
    prompt_waiting = outer;
    return c;
}

int char_to_key(int c)
{
    return c < 0x20 ? (KEY_CONTROL | (c + 0x40)) : c;
}

namespace {

// Hands back the bytes read after a lead byte that turned out not to form a
// character with it: they are read again, first.
void hand_back(const int *bytes, int count)
{
    std::string chars;
    for (int i = 0; i < count; ++i) chars += static_cast<char>(bytes[i]);
    unread_keys(chars);
}

}  // namespace

int get_char_key()
{
    int lead = get_raw_key();
    if (!core_state.utf8_text || lead < 0xC2 || lead > 0xF4) return lead;
    int length = sequence_length(lead);
    int bytes[4] = {lead};
    char text[4] = {static_cast<char>(lead)};
    for (int i = 1; i < length; ++i) {
        bytes[i] = get_raw_key();
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) {
            hand_back(bytes + 1, i);
            return lead;
        }
        text[i] = static_cast<char>(bytes[i]);
    }
    int32_t taken = 0;
    int32_t code = code_point_at(std::string_view(text, static_cast<size_t>(length)), 0, &taken);
    if (code < 0 || taken != length) {  // an overlong form or a surrogate
        hand_back(bytes + 1, length - 1);
        return lead;
    }
    return key_of_code_point(code);
}

int get_key()
{
    return char_to_key(get_char_key());
}

int key_to_char(int key)
{
    if (key & KEY_CONTROL) key &= ~(KEY_CONTROL | 0x40);
    if (key & KEY_SPEC) key &= 0xFF;
    return key;
}

int get_command_key()
{
    // Where the decoding stands: an escape character was read, a META prefix
    // was read (k is the key after it), or the control-X prefix was read.
    enum class Step { escape, after_meta, after_ctlx };
    int prefix = 0;
    int k = get_key();
    Step step;
    if (k == ESCAPE_KEY) {
        step = Step::escape;
    } else if (k == meta_key) {
        k = get_key();
        step = Step::after_meta;
    } else if (k == ctlx_key) {
        step = Step::after_ctlx;
    } else {
        return k;
    }
    for (;;) {
        switch (step) {
        case Step::escape: {
            int introducer = get_raw_key();
            if (introducer != '[' && introducer != 'O') {
                k = char_to_key(introducer);
                step = Step::after_meta;
                break;
            }
            int code = sequence_key(introducer, read_escape_sequence());
            if (code == SEQUENCE_CTLX) {
                step = Step::after_ctlx;
            } else if (code == SEQUENCE_META) {
                k = get_key();
                step = Step::after_meta;
            } else if (code == PASTE_KEY || code == UNKNOWN_KEY) {
                return code;
            } else {
                return prefix | code;
            }
            break;
        }
        case Step::after_meta:
            if (k == ESCAPE_KEY) {
                prefix = KEY_META;
                step = Step::escape;
                break;
            }
            return meta_key_code(k);
        case Step::after_ctlx:
            k = get_key();
            if (k == ESCAPE_KEY) {
                prefix = KEY_CTLX;
                step = Step::escape;
                break;
            }
            if (is_lower(k)) k -= 0x20;
            return k | KEY_CTLX;
        }
    }
}

namespace {

// The screen is not brought up to date while a keyboard macro plays.
const bool updates_wait_for_playback = [] {
    updates_deferred = [] { return command_state.keyboard_macro_state == MACRO_PLAY; };
    return true;
}();

}  // namespace
