// Never halts: runs a game's logic as Thumb code in the cartridge, as fast as it goes.
#include "demo/runtime/cartridge.h"
#include "tools/bench/guests/progress.h"
#include "tools/bench/guests/stage.h"
#include "tools/bench/guests/world.h"

namespace {

EWRAM_DATA volatile Progress progress;
EWRAM_BSS World world;

} // namespace

int main()
{
    stage_start({});
    for (;;)
        progress.count_round(world.step());
}
