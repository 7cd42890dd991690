#include "sound/noise.h"

u32 noise_table_15[noise_words(NOISE_LONG_BITS)];
u32 noise_table_7[noise_words(NOISE_SHORT_BITS)];

namespace {

constexpr u32 SHIFT_REGISTER_SEED = 0xFF;

// `tap` is the top bit of the shift register, which receives the sum of its two lowest.
void build_noise_table(u32* words, u32 bit_count, unsigned tap)
{
    u32 reg = SHIFT_REGISTER_SEED;
    for (u32 word = 0; word < noise_words(bit_count); ++word) {
        u32 output = 0;
        for (int i = 0; i < 32; ++i) {
            output = output << 1 | bit(reg, 0);
            const u32 feedback = bit(reg, 0) ^ bit(reg, 1);
            reg = (reg >> 1 & ~(1 << tap)) | feedback << tap;
        }
        words[word] = output;
    }
}

} // namespace

void build_noise_tables()
{
    build_noise_table(noise_table_15, NOISE_LONG_BITS, 14);
    build_noise_table(noise_table_7, NOISE_SHORT_BITS, 6);
}
