#include "video/layer_stack.h"

#include "core/memory.h"
#include "video/sprite_lists.h"

u32 layer_stack[BG_COUNT + PRIORITY_COUNT];
u32 layer_stack_len;

// Within a priority the sprites are in front, and then the backgrounds with the lower numbers.
void layer_stack_build(u32 layers)
{
    const u32 line = io16(REG_VCOUNT);
    layer_stack_len = 0;
    for (unsigned priority = PRIORITY_COUNT; priority-- > 0;) {
        for (unsigned bg = BG_COUNT; bg-- > 0;) {
            if ((layers & layer_of(bg)) && get_field(io16(reg_bgcnt(bg)), BGCNT_PRIORITY) == priority)
                layer_stack[layer_stack_len++] = bg;
        }
        if ((layers & LAYER_SPRITES) && sprite_line_counts[priority][line] != 0)
            layer_stack[layer_stack_len++] = STACK_SPRITES + priority;
    }
}
