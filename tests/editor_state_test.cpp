// reset_editor_state (through fresh_editor) puts each subsystem's state back:
// every case spoils some of it, starts afresh and checks the start values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "buffers/buffers_state.hpp"
#include "command/bindings.hpp"
#include "command/command_state.hpp"
#include "command/keys.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "display/display_state.hpp"
#include "display/terminal.hpp"
#include "edit/edit_state.hpp"
#include "files/files_state.hpp"
#include "macro/macro_state.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"
#include "support/test_editor.hpp"

namespace {

// Runs a table of cases, one for each group of global state, against fresh_editor. A case pairs
// two lambdas that capture nothing: spoil writes values other than the start values into the
// globals, and check expects the start values back. The loop calls fresh_editor both before and
// after spoil, so no case depends on what the one before it left behind. The label in what goes
// into the failure trace, since the expectations sit in shared lambdas.
struct Case {
    const char *what;
    std::function<void()> spoil;
    std::function<void()> check;
};

TEST(EditorState, FreshEditorPutsEverySubsystemBack)
{
    const Case cases[] = {
        {"core",
         [] {
             kill_buffer_append('k');
             fill_column = 10;
             core_state.undo_bracket_depth = 2;
             core_state.line_allocations_left = 3;
             core_state.utf8_text = true;
         },
         [] {
             EXPECT_EQ(core_state.kill_head, nullptr);
             EXPECT_EQ(fill_column, 72);
             EXPECT_EQ(core_state.undo_bracket_depth, 0);
             // The start value is -1 and not 0, so a reset that merely zeroed core_state would
             // fail here.
             EXPECT_EQ(core_state.line_allocations_left, -1);
             EXPECT_FALSE(core_state.utf8_text);
         }},
        {"display",
         [] {
             // Spoiled with FALSE because the start value is TRUE; scroll_jump likewise starts at
             // 1, so zeroing is no substitute for a reset.
             display_state.scroll_allowed = FALSE;
             strcpy(display_state.screen_resolution, "X");
             display_state.scroll_jump = 9;
             hangup_pending = 1;
             emergency_mode = 1;
         },
         [] {
             EXPECT_EQ(display_state.scroll_allowed, TRUE);
             EXPECT_STREQ(display_state.screen_resolution, "");
             EXPECT_EQ(display_state.scroll_jump, 1);
             EXPECT_EQ(hangup_pending, 0);
             EXPECT_EQ(emergency_mode, 0);
         }},
        {"command",
         [] {
             unbind(KEY_CONTROL | 'F');
             // Together with the next line this imitates a recording that has taken one key:
             // keyboard_macro_next ends up one past the start of keyboard_macro, and the reset has
             // to bring it back.
             command_state.keyboard_macro_state = MACRO_RECORD;
             *command_state.keyboard_macro_next++ = 'a';
             unread_keys("x");
         },
         [] {
             // The spoil step removed this binding, so the reset must put default bindings back,
             // not just drop added ones.
             EXPECT_NE(find_binding(KEY_CONTROL | 'F'), nullptr);
             EXPECT_EQ(command_state.keyboard_macro_state, MACRO_STOP);
             EXPECT_EQ(command_state.keyboard_macro_next, command_state.keyboard_macro);
             EXPECT_EQ(command_state.keyboard_macro_end, command_state.keyboard_macro);
             EXPECT_FALSE(raw_key_waiting());
         }},
        {"buffers", [] { buffers_state.saved_window = current_window; },
         [] { EXPECT_EQ(buffers_state.saved_window, nullptr); }},
        {"search",
         [] {
             set_search_pattern("abc");
             search_state.isearch_replay_index = 2;
             // The case keeps no pointer of its own to this heap copy, so it is left to the reset.
             search_state.match_text = strdup("abc");
         },
         [] {
             EXPECT_STREQ(search_state.search_pattern, "");
             EXPECT_EQ(search_state.match_length, 0);
             EXPECT_EQ(search_state.isearch_replay_index, -1);
             EXPECT_EQ(search_state.match_text, nullptr);
         }},
        {"files",
         [] {
             files_state.crypt_active = TRUE;
             files_state.read_warning = TRUE;
         },
         [] {
             EXPECT_EQ(files_state.crypt_active, FALSE);
             EXPECT_EQ(files_state.read_warning, FALSE);
         }},
        {"macro",
         [] {
             macro_state.macro_debug = TRUE;
             macro_state.skip_level = 2;
             macro_state.command_status = FALSE;
         },
         [] {
             EXPECT_EQ(macro_state.macro_debug, FALSE);
             EXPECT_EQ(macro_state.skip_level, 0);
             EXPECT_EQ(macro_state.command_status, TRUE);
         }},
        {"edit",
         [] {
             edit_state.justify_mode = 1;
             edit_state.page_overlap = 4;
         },
         [] {
             EXPECT_EQ(edit_state.justify_mode, 0);
             EXPECT_EQ(edit_state.page_overlap, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Gives spoil a known start; the buffers case, for one, needs a current_window to save.
        fresh_editor();
        c.spoil();
        // This second call is the one under test.
        fresh_editor();
        c.check();
        // A null window ends the whole test here, before the next line would dereference it.
        ASSERT_NE(current_window, nullptr);  // and the editor is usable again
        EXPECT_EQ(current_window->buffer, current_buffer);
    }
}

}  // namespace
