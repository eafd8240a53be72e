// case-region-upper and case-region-lower: only the ASCII letters change.
#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/region.hpp"

namespace {

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }
int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }

int change_region_case(int (*change)(int))
{
    if (in_view_mode()) return refuse_in_view_mode();
    Region region;
    if (get_region(&region) != TRUE) return FALSE;
    mark_changed(WINDOW_HARD);
    // The abort key typed meanwhile stops it at a line end: the lines before
    // are changed, the rest not.
    return walk_region(region, [change](Line *line, int32_t offset) {
        if (offset == line->used) return interrupted() ? ABORT : TRUE;
        change_byte(line, offset, static_cast<char>(change(static_cast<unsigned char>(line->text[offset]))));
        return TRUE;
    });
}

}  // namespace

int case_region_upper(int f, int n) { return change_region_case(upper); }
int case_region_lower(int f, int n) { return change_region_case(lower); }
