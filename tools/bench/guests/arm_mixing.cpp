// Never halts: mixes and copies sound as ARM code in internal work RAM, as fast as it goes.
#include "demo/runtime/cartridge.h"
#include "tools/bench/guests/mixer.h"
#include "tools/bench/guests/progress.h"
#include "tools/bench/guests/stage.h"

namespace {

EWRAM_DATA volatile Progress progress;
Mixer mixer;

} // namespace

int main()
{
    stage_start({.sound = mixer.echo});
    for (;;)
        progress.count_round(mixer.step());
}
