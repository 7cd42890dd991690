#include "demo/landscape.h"

#include "demo/palette.h"
#include "demo/runtime/bios_calls.h"

namespace {

constexpr u32 BG_CLOUDS = 0;
constexpr u32 BG_MOUNTAINS = 1; // and, lower down its map, the captions
constexpr u32 BG_GROUND = 2;

// The ground has the first two character blocks, for its tiles and its map. A panorama has one for both.
constexpr u32 GROUND_MAP_OFFSET = CHARACTER_BLOCK_BYTES;
constexpr u32 FIRST_PANORAMA_BLOCK = 2;
constexpr u32 PANORAMA_MAP_BYTES = 2 * SCREEN_BLOCK_BYTES;

constexpr int MOUNTAINS_TOP = HORIZON - MOUNTAINS_HEIGHT;
constexpr u32 PANORAMA_COLUMNS = PANORAMA_WIDTH / TILE_SIZE;
constexpr u32 BLANK_TILE = 0;
constexpr u32 FIRST_FONT_TILE = PANORAMA_COLUMNS * MOUNTAINS_HEIGHT / TILE_SIZE;

constexpr u32 UPPER_CAPTION_ROW = 12;
constexpr u32 LOWER_CAPTION_ROW = 14;
constexpr u32 PANEL_TOP = MOUNTAINS_TOP + UPPER_CAPTION_ROW * TILE_SIZE - 5;
constexpr u32 PANEL_BOTTOM = MOUNTAINS_TOP + (LOWER_CAPTION_ROW + 1) * TILE_SIZE + 5;

constexpr u32 GROUND_LINES_CHANNEL = 0;
constexpr u32 EFFECT_LINES_CHANNEL = 2;
constexpr u32 BACKDROP_LINES_CHANNEL = 3;

// DMA loads each line's registers after the line before, so it reads one entry more than is shown.
template <class T>
using LineTable = std::array<T, SCREEN_HEIGHT + 1>;

// Laid out like the registers from WININ on.
struct LineEffects {
    u16 inside, outside;
    u32 unused;
    u16 blend_control, blend_weights;
};

constexpr u16 blend_weights(u32 first, u32 second)
{
    return make_field(BLDALPHA_EVA, first) | make_field(BLDALPHA_EVB, second);
}

constexpr u16 blend_control(u32 first, u32 effect, u32 second)
{
    return first | make_field(BLDCNT_EFFECT, effect) | make_field(BLDCNT_SECOND_TARGETS, second);
}

// In the sky, the sun's light is added to what is behind it. The far ground fades into the backdrop. The near
// ground is darkened, but only inside the window, which is also the only place where the captions show.
constexpr LineEffects effects_of_line(int line)
{
    constexpr int HAZY_LINES = 48;
    constexpr u16 SKY = LAYER_BG0 | LAYER_BG1 | LAYER_SPRITES | WINDOW_EFFECTS;
    constexpr u16 GROUND = LAYER_BG2 | LAYER_SPRITES;

    if (line < HORIZON)
        return {0, SKY, 0, blend_control(0, EFFECT_NONE, LAYER_BG0 | LAYER_BACKDROP), blend_weights(16, 16)};

    const int left = HORIZON + HAZY_LINES - line;
    const u32 haze = left > 0 ? 15 * left * left / (HAZY_LINES * HAZY_LINES) : 0;
    if (haze > 0)
        return {0, GROUND | WINDOW_EFFECTS, 0, blend_control(LAYER_BG2, EFFECT_ALPHA, LAYER_BACKDROP),
                blend_weights(16 - haze, haze)};

    return {GROUND | LAYER_BG1 | WINDOW_EFFECTS, GROUND, 0, blend_control(GROUND, EFFECT_DARKEN, 0), 0};
}

constexpr auto EFFECT_LINES = [] {
    LineTable<LineEffects> lines{};
    for (u32 line = 0; line < lines.size(); line++)
        lines[line] = effects_of_line(line);
    return lines;
}();

// The horizon is drawn a little short of infinity.
constexpr u32 RECIPROCAL_BITS = 16;
constexpr auto RECIPROCAL_DROPS =
    tabulate<u16, SCREEN_HEIGHT - HORIZON>([](u32 drop) { return (1 << RECIPROCAL_BITS) / (drop + 2.0); });

// What the next vertical blank puts into the registers.
struct View {
    LineTable<BgAffineDest> ground;
    u16 cloud_scroll, mountain_scroll;
    u16 panel_width;
};

// DMA reads the one while the other is prepared.
View views[2];
u32 next_view;

constexpr u32 panorama_tiles_offset(u32 bg)
{
    return (FIRST_PANORAMA_BLOCK + bg) * CHARACTER_BLOCK_BYTES;
}

constexpr u32 panorama_map_offset(u32 bg)
{
    return panorama_tiles_offset(bg) + CHARACTER_BLOCK_BYTES - PANORAMA_MAP_BYTES;
}

volatile u16& horizontal_scroll(u32 bg)
{
    return io16(REG_BG0HOFS + bg * BG_SCROLL_REG_STRIDE);
}

// Its tiles follow each other row by row. The map is two screen blocks, side by side.
void load_panorama(u32 bg, Packed tiles, int top, int height, BackgroundBank bank, Priority priority)
{
    bios_lz77_to_vram(tiles, memory_at<void>(REGION_VRAM, panorama_tiles_offset(bg)));

    const u32 rows = height / TILE_SIZE;
    auto* entry = memory_at<volatile u16>(REGION_VRAM, panorama_map_offset(bg));
    for (u32 left = 0; left < PANORAMA_COLUMNS; left += SCREEN_BLOCK_TILES)
        for (u32 row = 0; row < SCREEN_BLOCK_TILES; row++)
            for (u32 column = left; column < left + SCREEN_BLOCK_TILES; column++)
                *entry++ =
                    make_field(MAP_BANK, bank) | (row < rows ? row * PANORAMA_COLUMNS + column : BLANK_TILE);

    io16(reg_bgcnt(bg)) = priority | make_field(BGCNT_CHARACTER_BLOCK, FIRST_PANORAMA_BLOCK + bg) |
                          make_field(BGCNT_SCREEN_BLOCK, panorama_map_offset(bg) / SCREEN_BLOCK_BYTES) |
                          BGCNT_WIDE;
    io16(REG_BG0VOFS + bg * BG_SCROLL_REG_STRIDE) = -top;
}

void load_ground()
{
    constexpr u32 SMALLEST_SIZE_BITS = 7;
    bios_lz77_to_vram(GROUND_TILES, memory_at<void>(REGION_VRAM));
    bios_lz77_to_vram(GROUND_MAP, memory_at<void>(REGION_VRAM, GROUND_MAP_OFFSET));
    io16(reg_bgcnt(BG_GROUND)) = PRIORITY_GROUND | BGCNT_WRAP |
                                 make_field(BGCNT_SCREEN_BLOCK, GROUND_MAP_OFFSET / SCREEN_BLOCK_BYTES) |
                                 make_field(BGCNT_SIZE, GROUND_SIZE_BITS - SMALLEST_SIZE_BITS);
}

void write_caption(u32 row, std::string_view caption, BackgroundBank bank)
{
    constexpr u32 COLUMNS = SCREEN_WIDTH / TILE_SIZE;
    auto* entries = memory_at<volatile u16>(REGION_VRAM, panorama_map_offset(BG_MOUNTAINS));
    for (u32 column = 0; column < COLUMNS; column++) {
        const u32 i = column - (COLUMNS - caption.size()) / 2;
        const bool blank = i >= caption.size() || caption[i] == ' ';
        const u32 tile = blank ? BLANK_TILE : FIRST_FONT_TILE + glyph_of(caption[i]);
        entries[row * SCREEN_BLOCK_TILES + column] = make_field(MAP_BANK, bank) | tile;
    }
}

// Each line shows a strip of the ground that lies across the view, nearer the lower the line is.
IWRAM_CODE ARM_CODE void lay_out_ground(const Camera& camera, BgAffineDest* line)
{
    const Direction facing(camera.heading);
    for (const u32 reciprocal : RECIPROCAL_DROPS) {
        const s32 pixel_width = camera.place.altitude * reciprocal >> RECIPROCAL_BITS;
        const s32 distance = camera.place.altitude * reciprocal / ((1 << RECIPROCAL_BITS) / FOCAL_LENGTH);
        const Place middle = facing.step(camera.place, distance);
        line->matrix.pa = -facing.forward_y(pixel_width);
        line->matrix.pc = facing.forward_x(pixel_width);
        line->x = middle.x - line->matrix.pa * (SCREEN_WIDTH / 2);
        line->y = middle.y - line->matrix.pc * (SCREEN_WIDTH / 2);
        line++;
    }
}

template <class T>
void feed_lines(u32 channel, const T* lines, volatile void* dest)
{
    constexpr bool words = sizeof(T) % 4 == 0;
    constexpr u32 count = sizeof(T) / (words ? 4 : 2);
    constexpr u32 control = DMACNT_ENABLE | (words ? DMACNT_WORDS : 0);
    dma_start(channel, lines, dest, count, control);
    dma_start(channel, lines + 1, dest, count,
              control | DMACNT_AT_HBLANK | DMACNT_REPEAT | DMACNT_DEST_RELOAD);
}

} // namespace

void landscape_load()
{
    io16(REG_DISPCNT) = 0; // black, where the forced blank is white
    load_ground();
    load_panorama(BG_CLOUDS, CLOUD_TILES, 0, CLOUDS_HEIGHT, BANK_CLOUDS, PRIORITY_SKY);
    load_panorama(BG_MOUNTAINS, MOUNTAIN_TILES, MOUNTAINS_TOP, MOUNTAINS_HEIGHT, BANK_MOUNTAINS,
                  PRIORITY_FRONT);

    const u32 font_offset = panorama_tiles_offset(BG_MOUNTAINS) + FIRST_FONT_TILE * TILE_BYTES;
    bios_lz77_to_vram(FONT_TILES, memory_at<void>(REGION_VRAM, font_offset));
    io16(REG_DISPSTAT) = make_field(DISPSTAT_VCOUNT_SETTING, PANEL_TOP - 1);
    io16(REG_WIN0V) = make_field(WINDOW_START, PANEL_TOP) | PANEL_BOTTOM;
    io16(REG_BLDY) = 10;
}

void landscape_prepare(const Camera& camera, u32 frame, u32 panel_width)
{
    next_view ^= 1;
    View& view = views[next_view];
    lay_out_ground(camera, &view.ground[HORIZON]);
    view.mountain_scroll = sky_shift(camera.heading);
    view.cloud_scroll = view.mountain_scroll + frame / 16;
    view.panel_width = panel_width;
}

void landscape_show()
{
    const View& view = views[next_view];
    io16(REG_DISPCNT) = make_field(DISPCNT_MODE, 1) | DISPCNT_BG0 | DISPCNT_BG1 | DISPCNT_BG2 |
                        DISPCNT_SPRITES | DISPCNT_SPRITES_1D | DISPCNT_WIN0;
    horizontal_scroll(BG_CLOUDS) = view.cloud_scroll;
    horizontal_scroll(BG_MOUNTAINS) = view.mountain_scroll;
    io16(REG_WIN0H) = make_field(WINDOW_START, (SCREEN_WIDTH - view.panel_width) / 2) |
                      (SCREEN_WIDTH + view.panel_width) / 2;

    feed_lines(GROUND_LINES_CHANNEL, view.ground.data(), &io16(REG_BG2PA));
    feed_lines(EFFECT_LINES_CHANNEL, EFFECT_LINES.data(), &io16(REG_WININ));
    feed_lines(BACKDROP_LINES_CHANNEL, backdrop_colours(), memory_at<void>(REGION_PALETTE));
}

void landscape_reach_panel()
{
    horizontal_scroll(BG_MOUNTAINS) = 0;
}

void landscape_set_captions(std::string_view upper, std::string_view lower)
{
    write_caption(UPPER_CAPTION_ROW, upper, BANK_CAPTION_GOLD);
    write_caption(LOWER_CAPTION_ROW, lower, BANK_CAPTION_WHITE);
}
