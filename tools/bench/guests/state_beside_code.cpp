// Mixes and sequences with routines that keep their state beside their code, and runs a game's code around
// them, 60 chunks and 400 ticks a frame.
#include "tools/bench/guests/state_beside_code.h"

#include "tools/bench/guests/stage.h"

extern "C" const std::array<s8, BESIDE_INSTRUMENT_SIZE> beside_instrument = BESIDE_INSTRUMENT;
extern "C" u32 beside_mix_chunk(s32* sums);
extern "C" u32 beside_tick(u32 tempo);

namespace {

struct GuestVoice {
    u32 mix_chunk(s32* sums) { return beside_mix_chunk(sums); }
};

struct GuestSequencer {
    u32 tick(u32 tempo) { return beside_tick(tempo); }
};

EWRAM_DATA volatile Progress progress;
StateBesideCodeFrame<GuestVoice, GuestSequencer> frame;

} // namespace

int main()
{
    stage_start({});
    repeat_each_frame(frame, progress);
}
