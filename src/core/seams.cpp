// Weak stand-ins for the entry points of subsystems that are not yet part of
// this build. Each fails (or does nothing that could be mistaken for work);
// the subsystem's real definition replaces it at link time.
#include <cstdarg>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/bindings.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "display/mode_line.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "edit/cmode.hpp"
#include "edit/motion.hpp"
#include "edit/region.hpp"
#include "files/crypt.hpp"
#include "files/file_commands.hpp"
#include "files/lock.hpp"
#include "macro/macro_run.hpp"
#include "macro/value.hpp"
#include "search/search.hpp"
#include "shell/shell.hpp"

#define WEAK __attribute__((weak))

// Buffers and windows.
WEAK Buffer *find_buffer(const char *, int, int) { return nullptr; }
WEAK int switch_buffer(Buffer *) { return FALSE; }
WEAK int clear_buffer(Buffer *) { return FALSE; }
WEAK int free_buffer(Buffer *) { return FALSE; }
WEAK int any_changed_buffer() { return FALSE; }
WEAK int popup_window(Buffer *) { return FALSE; }
WEAK int make_buffer_list(int) { return FALSE; }
WEAK Window *saved_window = nullptr;
WEAK int window_row_of_point() { return 1; }

// Editing helpers.
WEAK int page_overlap = 0;
WEAK int justify_mode = 0;
WEAK int current_column(int) { return 0; }
WEAK int set_column(int) { return FALSE; }
WEAK int current_line_number() { return 1; }
WEAK int32_t goal_offset(const Line *) { return 0; }
WEAK int insert_closing_brace(int, int) { return FALSE; }
WEAK int insert_pound() { return FALSE; }
WEAK int flash_matching_fence(int) { return FALSE; }
WEAK int get_region(Region *) { return FALSE; }

// Files.
WEAK int read_into_buffer(const char *, int) { return FALSE; }
WEAK int write_buffer(const char *) { return FALSE; }
WEAK int insert_file_text(const char *) { return FALSE; }
WEAK int find_file_buffer(const char *, int) { return FALSE; }
WEAK void make_buffer_name(char *destination, const char *) { destination[0] = '\0'; }
WEAK int make_unique_name(char *) { return FALSE; }
WEAK int lock_file(const char *) { return TRUE; }  // without locking, editing goes on unlocked
WEAK int release_locks() { return TRUE; }          // no lock was ever taken
WEAK const char *take_lock(const char *) { return nullptr; }
WEAK const char *remove_lock(const char *) { return nullptr; }
WEAK int crypt_active = 0;
WEAK void crypt_bytes(char *, int) {}
WEAK int prepare_crypt() { return FALSE; }

// Search and the macro language.
WEAK char search_pattern[TEXT_SIZE] = "";
WEAK char replace_pattern[TEXT_SIZE] = "";
WEAK void clear_user_variables() {}
namespace velmo {
WEAK int atoi(const char *) { return 0; }
}
WEAK int run_file(const char *) { return FALSE; }
WEAK int run_buffer(Buffer *) { return FALSE; }
WEAK void resume_handler(int) {}

// Prompts: without them every question is answered "no".
WEAK int ask_yes_no(const char *) { return FALSE; }
WEAK int reply(const char *, char *buffer, int) { buffer[0] = '\0'; return FALSE; }
WEAK int reply_with_terminator(const char *, char *buffer, int, int) { buffer[0] = '\0'; return FALSE; }
WEAK int next_argument(const char *, char *buffer, int, int) { buffer[0] = '\0'; return FALSE; }
WEAK int get_string(const char *, char *buffer, int, int) { buffer[0] = '\0'; return FALSE; }
WEAK CommandFunction get_command_name() { return nullptr; }
WEAK void echo_command(const char *) {}
WEAK void echo_input(const char *) {}

// Display and terminal: a silent terminal until the driver is built.
namespace {
void no_op() {}
int no_char() { return 0; }
void no_byte(int) {}
void no_move(int, int) {}
int no_resolution(const char *) { return TRUE; }
}  // namespace
WEAK Terminal term = {0, 23, 0, 80, 8, 64, 10, no_op, no_op, no_op, no_op, no_char, no_byte,
                      no_op, no_move, no_op, no_op, no_op, no_byte, no_resolution, nullptr};
WEAK int eol_exists = 1;
WEAK int reverse_exists = 0;
WEAK void message_write(const char *, ...) {}
WEAK void message_force(const char *) {}
WEAK void message_erase() {}
WEAK int update(int) { return TRUE; }
WEAK void mark_mode_lines()
{
    for (Window *w = window_list; w != nullptr; w = w->next) w->flags |= WINDOW_MODE;
}

// The command loop.
WEAK int execute_key(int, int, int) { return FALSE; }
WEAK int refuse_in_view_mode() { return FALSE; }
WEAK int refuse_restricted() { return FALSE; }
WEAK int run_hook(int) { return TRUE; }
