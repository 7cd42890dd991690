// Runs one computation from the cartridge and from both work RAMs. Between the runs it rewrites its own code,
// and calls routines so large that the translation caches fill up.
#include "tests/carts/arithmetic.h"

#include "demo/runtime/cartridge.h"

namespace cartridge {
#define PLACED [[gnu::noinline]]
#include "tests/carts/arithmetic.inc"
#undef PLACED
} // namespace cartridge

namespace iwram {
#define PLACED IWRAM_CODE
#include "tests/carts/arithmetic.inc"
#undef PLACED
} // namespace iwram

namespace ewram {
#define PLACED EWRAM_CODE
#include "tests/carts/arithmetic.inc"
#undef PLACED
} // namespace ewram

extern "C" void bulk_in_cartridge();
extern "C" void bulk_in_ewram();

namespace {

constexpr u16 THUMB_MOV_R0 = 0x2000;
constexpr u16 THUMB_RETURN = 0x4770;

volatile u16 routine[2];

u32 write_and_call_routine(u8 result)
{
    routine[0] = THUMB_MOV_R0 | result;
    routine[1] = THUMB_RETURN;
    return reinterpret_cast<u32 (*)()>(address_of(routine) | 1)();
}

} // namespace

int main()
{
    volatile ArithmeticReport& report = *memory_at<volatile ArithmeticReport>(REGION_VRAM);
    for (u32 number = 0; number < ArithmeticReport::ROUNDS; ++number) {
        volatile ArithmeticReport::Round& round = report.rounds[number];
        const u32 seed = number + 1;
        round.from_cartridge = cartridge::compute(seed);
        round.from_iwram = iwram::compute(seed);
        round.rewritten = write_and_call_routine(seed);
        if (number % 2) {
            bulk_in_cartridge();
            bulk_in_ewram();
        }
        round.from_ewram = ewram::compute(seed);
    }
    report.finished = true;
    return 0;
}
