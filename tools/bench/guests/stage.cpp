/*
 * Sets up a picture and sound that the vertical-blank interrupt then keeps going by itself.
 * stage_start copies the settings, loads video memory from noise tables made at compile time,
 * starts the sound and enables the interrupt last. From then on on_vblank advances a shared frame
 * counter, and scrolling and sprite positions are worked out from it.
 */
#include "tools/bench/guests/stage.h"

#include "demo/runtime/cartridge.h"
#include "demo/runtime/interrupts.h"
#include "sound/registers.h"
#include "tools/bench/guests/random.h"
#include "video/registers.h"

#include <array>

constexpr SoundFrame STEADY_HUM = [] {
    SoundFrame hum{};
    for (u32 i = 0; i < SAMPLES_PER_FRAME; i++) {
        hum.left[i] = i % (SAMPLES_PER_FRAME / 4) - SAMPLES_PER_FRAME / 8;
        hum.right[i] = i % (SAMPLES_PER_FRAME / 2) - SAMPLES_PER_FRAME / 4;
    }
    return hum;
}();

namespace {

constexpr u32 TILE_COUNT = 256;
constexpr u32 FIRST_SCREEN_BLOCK = 16;
constexpr u32 SPRITE_16 = 1, SPRITE_32 = 2; // values of ATTR1_SIZE
constexpr u32 SPRITE_32_TILES = 16;

// Each call starts a fresh Random, so the tables draw on the same words, cut by different masks.
template <u32 count>
constexpr std::array<u32, count> noise(u32 mask)
{
    Random random;
    std::array<u32, count> words{};
    for (u32& word : words)
        word = random.word() & mask;
    return words;
}

// No tile is empty and nearly every one has holes, so the renderer can leave nothing out.
constexpr auto TILES = noise<TILE_COUNT * TILE_SIZE>(0x77777777);
constexpr auto COLOURS = noise<PALETTE_SIZE / 4>(0x7FFF7FFF);
// A word holds two 16-bit map entries, so 0x10001 repeats the mask in both halves.
constexpr auto MAPS =
    noise<BG_COUNT * SCREEN_BLOCK_BYTES / 4>((MAP_BANK | MAP_HFLIP | MAP_VFLIP | (TILE_COUNT - 1)) * 0x10001);

struct Sprite {
    u16 attr0, attr1, attr2, parameter;
};

Sprite sprite_table[SPRITE_COUNT];
Stage stage;
u32 frame;

template <class Table>
void upload(const Table& table, Region region, u32 offset = 0)
{
    dma_copy(&table, memory_at<u32>(region, offset), sizeof table);
}

// All of them stay on the screen. One in four is 32 pixels square, and the others 16.
void move_sprites()
{
    // A fresh generator gives each sprite the same path on every call, so only `frame` moves it.
    Random random;
    for (u32 index = 0; index < stage.sprites; index++) {
        const u32 path = random.word();
        // At most 255 * 208 / 256 = 207, which leaves room for a 32-pixel sprite in a row of 240.
        const u32 x = u8(path + frame) * (SCREEN_WIDTH - 32) / 256;
        const u32 y = u8((path >> 8) + frame) * (SCREEN_HEIGHT - 32) / 256;
        Sprite& sprite = sprite_table[index];
        sprite.attr0 = y;
        sprite.attr1 = x | make_field(ATTR1_SIZE, index % 4 ? SPRITE_16 : SPRITE_32) | (path & ATTR1_HFLIP);
        // Each sprite starts 16 tiles after the last, small ones too, and sprite 16 is back at
        // tile 0.
        sprite.attr2 = index * SPRITE_32_TILES % TILE_COUNT | (path >> 16 & (ATTR2_PRIORITY | ATTR2_BANK));
    }
    upload(sprite_table, REGION_OAM);
}

void on_vblank(u32)
{
    constexpr u32 FEED = DMACNT_ENABLE | DMACNT_FOR_FIFO | DMACNT_REPEAT | DMACNT_WORDS | DMACNT_DEST_FIXED;
    // Repeating DMA would run on past the buffer, so each frame starts it at the beginning again.
    // A FIFO transfer moves four words a request whatever the count, hence the 0.
    dma_start(1, stage.sound->left, &io32(REG_FIFO_A), 0, FEED);
    dma_start(2, stage.sound->right, &io32(REG_FIFO_B), 0, FEED);

    frame++;
    for (u32 bg = 0; bg < stage.backgrounds; bg++) {
        io16(REG_BG0HOFS + bg * BG_SCROLL_REG_STRIDE) = frame * (BG_COUNT - bg);
        io16(REG_BG0VOFS + bg * BG_SCROLL_REG_STRIDE) = frame * bg / 2;
    }
    move_sprites();
}

void start_picture()
{
    upload(COLOURS, REGION_PALETTE);
    upload(TILES, REGION_VRAM);
    upload(TILES, REGION_VRAM, SPRITE_TILES_OFFSET);
    upload(MAPS, REGION_VRAM, FIRST_SCREEN_BLOCK * SCREEN_BLOCK_BYTES);
    // All are hidden first; move_sprites then overwrites attr0 for the stage's sprites only, and
    // uploads the whole table.
    for (Sprite& sprite : sprite_table)
        sprite.attr0 = ATTR0_HIDDEN;
    move_sprites();

    for (u32 bg = 0; bg < stage.backgrounds; bg++)
        io16(reg_bgcnt(bg)) =
            make_field(BGCNT_PRIORITY, bg) | make_field(BGCNT_SCREEN_BLOCK, FIRST_SCREEN_BLOCK + bg);
    io16(REG_DISPCNT) = make_field(DISPCNT_LAYERS, (LAYER_BG0 << stage.backgrounds) - 1) | DISPCNT_SPRITES |
                        DISPCNT_SPRITES_1D;
}

void start_sound()
{
    constexpr u32 CHANNELS = 1 << PSG_TONE2 | 1 << PSG_NOISE;
    // The master switch comes first, since the tone and noise registers are held at zero while it
    // is off.
    io16(REG_SOUNDCNT_X) = SOUND_MASTER_ENABLE;
    io16(REG_SOUNDCNT_L) = PSG_VOLUME_LEFT | PSG_VOLUME_RIGHT | CHANNELS * (PSG_TO_LEFT | PSG_TO_RIGHT);
    io16(REG_SOUNDCNT_H) = make_field(FIFO_A_ROUTING, ROUTE_LEFT) | make_field(FIFO_B_ROUTING, ROUTE_RIGHT);

    io16(REG_SOUND2CNT_L) = ENVELOPE_VOLUME | make_field(TONE_DUTY, DUTY_HALF);
    io16(REG_SOUND2CNT_H) = CHANNEL_RESTART | (FREQUENCY_LIMIT - TONE_CLOCK / 440);
    io16(REG_SOUND4CNT_L) = make_field(ENVELOPE_VOLUME, 4);
    io16(REG_SOUND4CNT_H) = CHANNEL_RESTART | make_field(NOISE_SHIFT, 5);

    // The timer counts up and overflows after 0xFFFF, so its reload value is the negated period.
    io16(REG_TM0CNT_L) = u16(-CYCLES_PER_SAMPLE);
    io16(REG_TM0CNT_H) = TMCNT_ENABLE;
}

} // namespace

void stage_start(const Stage& wanted)
{
    // The start routines and the interrupt read this copy. It holds only a pointer to the sound,
    // which must outlive it.
    stage = wanted;
    start_picture();
    start_sound();
    interrupts_start(IRQ_VBLANK, on_vblank);
}
