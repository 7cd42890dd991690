// Never halts: draws a turning ring of triangles into the bitmap of mode 3, as fast as it goes.
#include "demo/runtime/cartridge.h"
#include "tools/bench/guests/progress.h"
#include "tools/bench/guests/stage.h"
#include "tools/bench/guests/triangles.h"
#include "video/registers.h"

namespace {

EWRAM_DATA volatile Progress progress;

} // namespace

int main()
{
    stage_start({.backgrounds = 0, .sprites = 0});
    io16(REG_DISPCNT) = make_field(DISPCNT_MODE, FIRST_BITMAP_MODE) | DISPCNT_BG2;
    for (TriangleScene scene(memory_at<u16>(REGION_VRAM));;)
        progress.count_round(scene.step());
}
