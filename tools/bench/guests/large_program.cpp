// Never halts: runs a program of thousands of functions in external work RAM, all of them every few frames.
#include "tools/bench/guests/large_program.h"

#include "demo/runtime/cartridge.h"
#include "tools/bench/guests/progress.h"
#include "tools/bench/guests/stage.h"

namespace {

EWRAM_DATA volatile Progress progress;

} // namespace

int main()
{
    stage_start({});
    for (LargeProgram program;;)
        progress.count_round(program.step());
}
