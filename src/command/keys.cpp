#include "command/keys.hpp"

#include <algorithm>
#include <iterator>

#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

unsigned long keys_read = 0;
short keyboard_macro[MACRO_CELLS];
short *keyboard_macro_next = keyboard_macro;
short *keyboard_macro_end = keyboard_macro;
int keyboard_macro_state = MACRO_STOP;
int keyboard_macro_repeat = 0;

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

void reset_keyboard_macro()
{
    playback_step_open = false;
    std::fill(std::begin(keyboard_macro), std::end(keyboard_macro), short{0});
    keyboard_macro_next = keyboard_macro_end = keyboard_macro;
    keyboard_macro_state = MACRO_STOP;
    keyboard_macro_repeat = 0;
}

namespace {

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
    if (keyboard_macro_next < keyboard_macro_end) return *keyboard_macro_next++ & 0xFF;
    if (--keyboard_macro_repeat > 0 && keyboard_macro_end != keyboard_macro) {
        keyboard_macro_next = keyboard_macro + 1;
        return keyboard_macro[0] & 0xFF;
    }
    keyboard_macro_state = MACRO_STOP;
    end_playback_step();
    show_playback_result();
    return -1;
}

void record_key(int c)
{
    *keyboard_macro_next++ = static_cast<short>(c);
    keyboard_macro_end = keyboard_macro_next;
    if (keyboard_macro_next == keyboard_macro + MACRO_LIMIT) {
        keyboard_macro_state = MACRO_STOP;
        term.beep();
    }
}

bool is_lower(int c) { return c >= 'a' && c <= 'z'; }

// Folds the character after a META prefix to upper case (0x7B to 0x7D and
// the Latin-1 letters included) and adds KEY_META.
int meta_key_code(int k)
{
    int low = k & 0xFF;
    if ((low >= 0x61 && low <= 0x7D) || (low >= 0xE0 && low <= 0xFC)) k ^= 0x20;
    return k | KEY_META;
}

// The code of a three-key function sequence ESC [ d e (and its closing key).
int function_code(int d, int e)
{
    switch (d) {
    case '1': return e + 0x20;
    case '2': return e + 0x30;
    case '3': return e + 0x40;
    default: return '?';
    }
}

}  // namespace

int get_raw_key()
{
    if (emergency_mode) return key_to_char(abort_key);  // nobody is at the keyboard
    if (keyboard_macro_state == MACRO_PLAY) {
        // A long replay must not hold off the save, and the abort key typed
        // during it ends it, as if it came next in the macro.
        Interruption stop = pending_interruption();
        if (stop == Interruption::hang_up) act_on_interruption(stop);
        if (stop == Interruption::abort_key) {
            keyboard_macro_state = MACRO_STOP;
            return key_to_char(abort_key);
        }
        int c = next_played_key();
        if (c >= 0) return c;
    }
    int c = term.get_char();
    if (emergency_mode) return key_to_char(abort_key);  // the reader found a hang-up
    ++keys_read;
    last_key = c;
    if (keyboard_macro_state == MACRO_RECORD) record_key(c);
    return c;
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

int get_key()
{
    return char_to_key(get_raw_key());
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
            k = get_key();
            if (k != '[' && k != 'O') {
                step = Step::after_meta;
                break;
            }
            int d = get_key();
            if (d >= 'A' && d <= 'z' && d != 'c' && d != 'i') return prefix | KEY_SPEC | d;
            int e = get_key();
            if (e == '~') return prefix | KEY_SPEC | d;
            int code = function_code(d, e);
            get_key();  // the closing '~' of a two-digit sequence
            if (code == 'i') {
                step = Step::after_ctlx;
            } else if (code == 'c') {
                k = get_key();
                step = Step::after_meta;
            } else {
                return prefix | KEY_SPEC | code;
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
