// The default key bindings, in their table order.
#include "command/bindings.hpp"
#include "command/commands.hpp"

const KeyBinding default_bindings[] = {
    {KEY_CONTROL | 'A', beginning_of_line},  // ^A
    {KEY_CONTROL | 'B', backward_character},  // ^B
    {KEY_CONTROL | 'C', insert_space},  // ^C
    {KEY_CONTROL | 'D', delete_next_character},  // ^D
    {KEY_CONTROL | 'E', end_of_line},  // ^E
    {KEY_CONTROL | 'F', forward_character},  // ^F
    {KEY_CONTROL | 'G', abort_command},  // ^G
    {KEY_CONTROL | 'H', delete_previous_character},  // ^H
    {KEY_CONTROL | 'I', handle_tab},  // ^I
    {KEY_CONTROL | 'J', newline_and_indent},  // ^J
    {KEY_CONTROL | 'K', kill_to_end_of_line},  // ^K
    {KEY_CONTROL | 'L', refresh},  // ^L
    {KEY_CONTROL | 'M', newline},  // ^M
    {KEY_CONTROL | 'N', next_line},  // ^N
    {KEY_CONTROL | 'O', open_line},  // ^O
    {KEY_CONTROL | 'P', previous_line},  // ^P
    {KEY_CONTROL | 'Q', quote_character},  // ^Q
    {KEY_CONTROL | 'R', search_reverse},  // ^R
    {KEY_CONTROL | 'S', search_forward},  // ^S
    {KEY_CONTROL | 'T', transpose_characters},  // ^T
    {KEY_CONTROL | 'U', universal_argument},  // ^U
    {KEY_CONTROL | 'V', next_page},  // ^V
    {KEY_CONTROL | 'W', kill_region},  // ^W
    {KEY_CONTROL | 'X', ctlx_prefix},  // ^X
    {KEY_CONTROL | 'Y', yank},  // ^Y
    {KEY_CONTROL | 'Z', previous_page},  // ^Z
    {KEY_CONTROL | ']', meta_prefix},  // ^]
    {KEY_CONTROL | '_', undo},  // ^_ (control-/ sends it too)
    {KEY_CTLX | KEY_CONTROL | 'B', list_buffers},  // ^X^B
    {KEY_CTLX | KEY_CONTROL | 'C', exit_velmo},  // ^X^C
    {KEY_CTLX | KEY_CONTROL | 'A', detab_line},  // ^X^A
    {KEY_CTLX | KEY_CONTROL | 'D', save_file},  // ^X^D
    {KEY_CTLX | KEY_CONTROL | 'E', entab_line},  // ^X^E
    {KEY_CTLX | KEY_CONTROL | 'F', find_file},  // ^X^F
    {KEY_CTLX | KEY_CONTROL | 'I', insert_file},  // ^X^I
    {KEY_CTLX | KEY_CONTROL | 'L', case_region_lower},  // ^X^L
    {KEY_CTLX | KEY_CONTROL | 'M', delete_mode},  // ^X^M
    {KEY_CTLX | KEY_CONTROL | 'N', move_window_down},  // ^X^N
    {KEY_CTLX | KEY_CONTROL | 'O', delete_blank_lines},  // ^X^O
    {KEY_CTLX | KEY_CONTROL | 'P', move_window_up},  // ^X^P
    {KEY_CTLX | KEY_CONTROL | 'R', read_file},  // ^X^R
    {KEY_CTLX | KEY_CONTROL | 'S', save_file},  // ^X^S
    {KEY_CTLX | KEY_CONTROL | 'T', trim_line},  // ^X^T
    {KEY_CTLX | KEY_CONTROL | 'U', case_region_upper},  // ^X^U
    {KEY_CTLX | KEY_CONTROL | 'V', view_file},  // ^X^V
    {KEY_CTLX | KEY_CONTROL | 'W', write_file},  // ^X^W
    {KEY_CTLX | KEY_CONTROL | 'X', exchange_point_and_mark},  // ^X^X
    {KEY_CTLX | KEY_CONTROL | 'Z', shrink_window},  // ^X^Z
    {KEY_CTLX | '?', describe_key},  // ^X?
    {KEY_CTLX | '!', shell_command},  // ^X!
    {KEY_CTLX | '@', pipe_command},  // ^X@
    {KEY_CTLX | '#', filter_buffer},  // ^X#
    {KEY_CTLX | '$', execute_program},  // ^X$
    {KEY_CTLX | '=', buffer_position},  // ^X=
    {KEY_CTLX | '(', begin_macro},  // ^X(
    {KEY_CTLX | ')', end_macro},  // ^X)
    {KEY_CTLX | '^', grow_window},  // ^X^
    {KEY_CTLX | '0', delete_window},  // ^X0
    {KEY_CTLX | '1', delete_other_windows},  // ^X1
    {KEY_CTLX | '2', split_current_window},  // ^X2
    {KEY_CTLX | 'A', set},  // ^XA
    {KEY_CTLX | 'B', select_buffer},  // ^XB
    {KEY_CTLX | 'C', i_shell},  // ^XC
    {KEY_CTLX | 'D', suspend_velmo},  // ^XD
    {KEY_CTLX | 'E', execute_macro},  // ^XE
    {KEY_CTLX | 'F', set_fill_column},  // ^XF
    {KEY_CTLX | 'K', delete_buffer},  // ^XK
    {KEY_CTLX | 'M', add_mode},  // ^XM
    {KEY_CTLX | 'N', change_file_name},  // ^XN
    {KEY_CTLX | 'O', next_window},  // ^XO
    {KEY_CTLX | 'P', previous_window},  // ^XP
    {KEY_CTLX | 'Q', quote_character},  // ^XQ
    {KEY_CTLX | 'R', reverse_incremental_search},  // ^XR
    {KEY_CTLX | 'S', incremental_search},  // ^XS
    {KEY_CTLX | 'U', undo},  // ^XU
    {KEY_CTLX | 'W', resize_window},  // ^XW
    {KEY_CTLX | 'X', next_buffer},  // ^XX
    {KEY_CTLX | 'Z', grow_window},  // ^XZ
    {KEY_META | KEY_CONTROL | 'C', count_words},  // M-^C
    {KEY_META | KEY_CONTROL | 'D', change_screen_size},  // M-^D
    {KEY_META | KEY_CONTROL | 'E', execute_procedure},  // M-^E
    {KEY_META | KEY_CONTROL | 'F', goto_matching_fence},  // M-^F
    {KEY_META | KEY_CONTROL | 'H', delete_previous_word},  // M-^H
    {KEY_META | KEY_CONTROL | 'K', unbind_key},  // M-^K
    {KEY_META | KEY_CONTROL | 'L', redraw_display},  // M-^L
    {KEY_META | KEY_CONTROL | 'M', delete_global_mode},  // M-^M
    {KEY_META | KEY_CONTROL | 'N', name_buffer},  // M-^N
    {KEY_META | KEY_CONTROL | 'R', query_replace_string},  // M-^R
    {KEY_META | KEY_CONTROL | 'S', change_screen_size},  // M-^S
    {KEY_META | KEY_CONTROL | 'T', change_screen_width},  // M-^T
    {KEY_META | KEY_CONTROL | 'V', scroll_next_down},  // M-^V
    {KEY_META | KEY_CONTROL | 'W', kill_paragraph},  // M-^W
    {KEY_META | KEY_CONTROL | 'Z', scroll_next_up},  // M-^Z
    {KEY_META | ' ', set_mark},  // M-(space)
    {KEY_META | '?', help},  // M-?
    {KEY_META | '!', redraw_display},  // M-!
    {KEY_META | '.', set_mark},  // M-.
    {KEY_META | '>', end_of_file},  // M->
    {KEY_META | '<', beginning_of_file},  // M-<
    {KEY_META | '~', unmark_buffer},  // M-~
    {KEY_META | 'A', apropos},  // M-A
    {KEY_META | 'B', previous_word},  // M-B
    {KEY_META | 'C', case_word_capitalize},  // M-C
    {KEY_META | 'D', delete_next_word},  // M-D
    {KEY_META | 'E', set_encryption_key},  // M-E
    {KEY_META | 'F', next_word},  // M-F
    {KEY_META | 'G', goto_line},  // M-G
    {KEY_META | 'J', justify_paragraph},  // M-J
    {KEY_META | 'K', bind_to_key},  // M-K
    {KEY_META | 'L', case_word_lower},  // M-L
    {KEY_META | 'M', add_global_mode},  // M-M
    {KEY_META | 'N', next_paragraph},  // M-N
    {KEY_META | 'P', previous_paragraph},  // M-P
    {KEY_META | 'Q', fill_paragraph},  // M-Q
    {KEY_META | 'R', replace_string},  // M-R
    {KEY_META | 'S', search_forward},  // M-S
    {KEY_META | 'U', case_word_upper},  // M-U
    {KEY_META | 'V', previous_page},  // M-V
    {KEY_META | 'W', copy_region},  // M-W
    {KEY_META | 'X', execute_named_command},  // M-X
    {KEY_META | 'Z', quick_exit},  // M-Z
    {KEY_META | '_', redo},  // M-_
    {KEY_META | 0x7F, delete_previous_word},  // M-DEL
    {KEY_SPEC | '1', incremental_search},  // FN1
    {KEY_SPEC | '2', yank},  // FN2
    {KEY_SPEC | '3', kill_region},  // FN3
    {KEY_SPEC | '4', set_mark},  // FN4
    {KEY_SPEC | '5', previous_page},  // FN5
    {KEY_SPEC | '6', next_page},  // FN6
    {KEY_SPEC | 'A', previous_line},  // FNA
    {KEY_SPEC | 'B', next_line},  // FNB
    {KEY_SPEC | 'C', forward_character},  // FNC
    {KEY_SPEC | 'D', backward_character},  // FND
    {KEY_SPEC | 'c', meta_prefix},  // FNc
    {KEY_SPEC | 'd', backward_character},  // FNd
    {KEY_SPEC | 'e', next_line},  // FNe
    {KEY_SPEC | 'f', beginning_of_file},  // FNf
    {KEY_SPEC | 'h', help},  // FNh
    {KEY_SPEC | 'i', ctlx_prefix},  // FNi
    {0x7F, delete_previous_character},  // DEL
    {KEY_META | KEY_SPEC | 'W', wrap_word},  // M-FNW
    {KEY_META | KEY_SPEC | 'C', nop},  // M-FNC
    {KEY_META | KEY_SPEC | 'R', nop},  // M-FNR
    {KEY_META | KEY_SPEC | 'X', nop},  // M-FNX
};

const int default_binding_count = sizeof(default_bindings) / sizeof(default_bindings[0]);
