// The records that hold all text and all views of it, and the global editor
// state that every subsystem reads and changes. Records are plain structs
// linked by pointers; ownership is stated on each.
#pragma once

#include <cstdint>
#include <cstring>

// Results of commands and most operations.
enum : int { FALSE = 0, TRUE = 1, ABORT = 2 };

// Fixed sizes of text fields, each including the terminating NUL.
constexpr int FILE_NAME_SIZE = 80;
constexpr int BUFFER_NAME_SIZE = 16;
constexpr int TEXT_SIZE = 128;  // keys, patterns, tokens and prompt replies

// Every command takes (f, n): f is non-zero when a numeric argument was given,
// n is the argument (1 when none was given).
using CommandFunction = int (*)(int f, int n);

// -n for a count that turns a command into its opposite; the most negative
// int, which has no opposite, gives the largest one.
constexpr int negate_count(int n) { return n == (-2147483647 - 1) ? 2147483647 : -n; }

struct Line;

// A link of the line ring: a pointer kept in six bytes, since user-space
// addresses fit in 48 bits. It reads and is assigned as a Line pointer
// (`line->next->text`, `line->next = other`, `line->next == header`), and
// has no alignment, so a line record packs at any address.
class __attribute__((packed)) LineLink {
public:
    operator Line *() const
    {
        uint64_t v = 0;
        std::memcpy(&v, bytes_, sizeof bytes_);
        return reinterpret_cast<Line *>(static_cast<uintptr_t>(v));
    }
    LineLink &operator=(Line *line)
    {
        auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(line));
        std::memcpy(bytes_, &v, sizeof bytes_);
        return *this;
    }
    Line *operator->() const { return *this; }

private:
    unsigned char bytes_[6];
};

// One line of text, a member of a doubly linked ring. Its text follows the
// fixed fields in the same allocation; it has no newline and no NUL. The
// record is packed (16 bytes before the text, on any address) and keeps no
// capacity: the room a line has follows from its length and how it was
// allocated, which only the line primitives know (line_room in line.hpp).
struct __attribute__((packed)) Line {
    LineLink next;  // next line of the ring
    LineLink prev;  // previous line of the ring
    int32_t used;   // bytes of text in use
    char text[];    // the text
};
static_assert(sizeof(Line) == 16 && alignof(Line) == 1);
static_assert(sizeof(void *) == 8, "line links keep the low 48 bits of a 64-bit address");

// Buffer flags.
enum : int {
    BUFFER_INVISIBLE = 0x01,  // internal: left out of lists, skipped by next-buffer
    BUFFER_CHANGED = 0x02,    // changed since last read or written
    BUFFER_TRUNCATED = 0x04,  // the file was read only in part
};

// Mode bits, in the order of their letters "WCSEVOMYA".
enum : int {
    MODE_WRAP = 0x001,
    MODE_CMODE = 0x002,
    MODE_SPELL = 0x004,
    MODE_EXACT = 0x008,
    MODE_VIEW = 0x010,
    MODE_OVER = 0x020,
    MODE_MAGIC = 0x040,
    MODE_CRYPT = 0x080,
    MODE_ASAVE = 0x100,
};
constexpr int MODE_COUNT = 9;
constexpr char mode_letters[] = "WCSEVOMYA";
extern const char *const mode_names[MODE_COUNT];        // "WRAP", "CMODE", ...
extern const char *const mode_line_names[MODE_COUNT];   // "Wrap", "Cmode", ...

// The file a buffer last read or wrote, as it was then, so that a save can
// tell whether something else has changed it since. All zero when unknown.
struct FileStamp {
    char name[FILE_NAME_SIZE];  // the file name it was taken under; empty when none
    uint64_t device;            // device and inode of the file
    uint64_t inode;
    int64_t size;               // its size in bytes
    int64_t modified_seconds;   // its modification time
    int64_t modified_nanoseconds;
};

// A named text and its state. Owns its header line and every line of its ring.
struct Buffer {
    Buffer *next;                    // next buffer of buffer_list
    Line *dot_line;                  // point line while no window shows the buffer
    int32_t dot_offset;              // point offset within dot_line
    Line *mark_line;                 // saved mark line; null when there is no mark
    int32_t mark_offset;             // saved mark offset
    Line *header;                    // header line of the ring (holds no text)
    int active;                      // 1 once the text is present; 0 while the file is unread
    int window_count;                // number of windows showing the buffer
    int flags;                       // BUFFER_* bits
    int modes;                       // MODE_* bits
    char file_name[FILE_NAME_SIZE];  // file name; empty if none
    char name[BUFFER_NAME_SIZE];     // buffer name
    char crypt_key[TEXT_SIZE];       // key of the CRYPT mode
    FileStamp disk;                  // the file as last read or written
    struct UndoHistory *history;     // changes undo can take back; null until the first
};

// Window update flags, set by whatever changes what a window must show and
// cleared by the display.
enum : int {
    WINDOW_FORCE = 0x01,    // reframe around force_row at the next update
    WINDOW_MOVE = 0x02,     // point moved
    WINDOW_EDIT = 0x04,     // the text of the current line changed
    WINDOW_HARD = 0x08,     // redraw all of the window
    WINDOW_MODE = 0x10,     // redraw the mode line
    WINDOW_KILLS = 0x40,    // whole lines were removed (scrolling hint)
    WINDOW_INSERTS = 0x80,  // whole lines were added (scrolling hint)
};

// One window on the screen; windows form a list in screen order, top first.
// A window does not own its buffer.
struct Window {
    Window *next;         // next window down the screen; null for the last
    Buffer *buffer;       // buffer shown
    Line *top_line;       // first line shown
    Line *dot_line;       // point line
    int32_t dot_offset;   // point offset, 0 to dot_line->used
    Line *mark_line;      // mark line; null when no mark is set
    int32_t mark_offset;  // mark offset
    int top_row;          // screen row of the first text row
    int rows;             // number of text rows (the mode line is extra)
    int force_row;        // row on which to put point when reframed by force
    int flags;            // WINDOW_* bits
};

// The text between point and mark.
struct Region {
    Line *line;      // line where the region starts
    int32_t offset;  // offset where the region starts
    int32_t size;    // bytes, each line end counting as one
};

// Command flags (this_flags and last_flags).
enum : int {
    CMDFLAG_GOAL = 0x01,  // a vertical line motion: goal_column is current
    CMDFLAG_KILL = 0x02,  // the command killed text: the next kill appends
};

// Key code flags.
enum : int {
    KEY_CONTROL = 0x100,  // control character; low byte is the character + 0x40
    KEY_META = 0x200,     // typed after the META prefix
    KEY_CTLX = 0x400,     // typed after the control-X prefix
    KEY_SPEC = 0x800,     // function or cursor key from an escape sequence
};

// ---- Global editor state ------------------------------------------------
extern Window *current_window;  // the window that holds the cursor
extern Buffer *current_buffer;  // the buffer of current_window
extern Window *window_list;     // first (top) window
extern Buffer *buffer_list;     // buffers in ascending name order (until a rename)
extern Buffer *list_buffer;     // the invisible "*List*" buffer
extern int this_flags;          // command flags set by the running command
extern int last_flags;          // command flags left by the previous command
extern int goal_column;         // display column that vertical motions keep
extern int global_modes;        // modes given to new buffers ($gmode)
extern int global_flags;        // bit 0x01: show the first file, delete "main" ($gflags)
extern int fill_column;         // fill column for WRAP, fill and justify ($fillcol)
extern int tab_mask;            // tab stops are at multiples of tab_mask + 1
extern int autosave_interval;   // typed characters between automatic saves ($asave)
extern int autosave_count;      // characters left until the next automatic save ($acount)
extern int display_commands;    // 0: messages and echoed prompts are not shown ($discmd)
extern int display_input;       // 0: characters typed into prompts are not echoed ($disinp)
extern int command_line_mode;   // a command runs from a command line or macro
extern int restricted;          // -r: commands that reach files or the shell refuse
extern int read_by_char;        // -n: files are read one character at a time (the lines are the same either way)
extern int message_present;     // the message line holds text to erase
extern int screen_garbage;      // redraw the whole screen at the next update
extern int last_key;            // last character read from the terminal ($lastkey)
extern int meta_key;            // key code of the META prefix
extern int ctlx_key;            // key code of the control-X prefix
extern int repeat_key;          // key code of the universal argument
extern int abort_key;           // key code of abort
extern int quote_key;           // raw character of quote (no flag)
extern int soft_tab_size;       // spaces that handle-tab inserts; 0 for a real tab

// Puts the state above back to its start-up values (frees nothing).
void reset_globals();

// The program's own bounded copy: copies s into d until a NUL or n bytes,
// then always writes one NUL; never pads. d must hold n + 1 bytes.
namespace velmo {
char *strncpy(char *d, const char *s, int n);
// The decimal conversion of the macro language and of numbers typed in
// replies: optional blanks and sign, then digits; anything else gives 0.
int atoi(const char *text);
}
