#include "tests/fuzz/values.h"

#include "core/dma.h"
#include "core/memory.h"
#include "core/timers.h"
#include "sound/sound.h"

#include <algorithm>
#include <cstring>

u32 register_address(Dice& dice)
{
    constexpr struct {
        u32 first;
        u32 end;
    } GROUPS[] = {
        {REG_DISPCNT, REG_BG0HOFS},
        {REG_DISPCNT, REG_SOUND1CNT_L},
        {REG_WIN0H, REG_SOUND1CNT_L},
        {REG_SOUND1CNT_L, REG_SOUNDBIAS},
        {REG_SOUND1CNT_L, SOUND_REGISTERS_END},
        {REG_DMA0SAD, REG_DMA0SAD + (DMA_CHANNEL_COUNT * DMA_REG_STRIDE)},
        {REG_TM0CNT_L, REG_TM0CNT_L + (TIMER_COUNT * TIMER_REG_STRIDE)},
        {REG_IE, REG_IME + 2},
        {0, IO_SIZE},
    };
    const auto group = dice.pick(GROUPS);
    return region_start(REGION_IO) + dice.between(group.first, group.end - 1);
}

u32 hostile_address(Dice& dice)
{
    constexpr u32 EDGES[] = {0,         0,        IO_SIZE,    BIOS_SIZE, GUEST_PAGE_SIZE, 64 * KB,
                             VRAM_SIZE, 128 * KB, EWRAM_SIZE, 2 * MB,    REGION_SIZE};
    if (dice.one_in(4))
        return register_address(dice);

    const u32 region = dice.one_in(16) ? region_of(dice.word()) : dice.below(REGION_COUNT);
    const u32 edge = region_start(region) + dice.pick(EDGES);
    const u32 distance = dice.magnitude(dice.one_in(4) ? 18 : 6);
    return dice.one_in(2) ? edge + distance : edge - distance;
}

u32 hostile_word(Dice& dice)
{
    switch (dice.below(6)) {
    case 0: return dice.magnitude(16);
    case 1: return -dice.magnitude(16);
    case 2: {
        const u32 power = 1u << dice.below(32);
        return power + dice.below(3) - 1;
    }
    case 3: return dice.word();
    default: return hostile_address(dice);
    }
}

Bytes noise(Dice& dice, u32 size)
{
    std::vector<u32> words(size / sizeof(u32) + 1);
    std::ranges::generate(words, [&] { return dice.word(); });
    const u8* const bytes = reinterpret_cast<const u8*>(words.data());
    return {bytes, bytes + size};
}

void mutate_word(Dice& dice, Bytes& bytes, u32 offset)
{
    u32 word;
    std::memcpy(&word, &bytes[offset], sizeof word);
    switch (dice.below(5)) {
    case 0: word ^= 1u << dice.below(32); break;
    case 1: word += dice.below(5) - 2; break;
    case 2: word = dice.below(8); break;
    default: word = hostile_word(dice);
    }
    std::memcpy(&bytes[offset], &word, sizeof word);
}

void mutate(Dice& dice, Bytes& bytes, u32 changes)
{
    for (; changes > 0; --changes) {
        const u32 length = dice.one_in(8) ? dice.between(sizeof(u32), 64) : sizeof(u32);
        const u32 from = dice.below(bytes.size() - length) & ~1;
        const u32 to = dice.below(bytes.size() - length) & ~1;
        if (length > sizeof(u32))
            std::memmove(&bytes[to], &bytes[from], length);
        else
            mutate_word(dice, bytes, to);
    }
}
