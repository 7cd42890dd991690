/*
 * Works out a line of the picture straight from the registers, palette, video memory and OAM,
 * pixel by pixel. Unless forced blank makes the line white, model_line first lists the sprites
 * that touch it. Then, for each pixel, the windows decide which layers and effects count,
 * collect_dots stacks the opaque dots from back to front, and with_effect makes one colour of the
 * top dot and the one beneath. The layer functions return an empty optional where they are
 * transparent. Nothing is kept between calls, so the caller must set VCOUNT and pass the line's
 * reference points for BG2 and BG3.
 */
#include "tests/video/model.h"

#include "core/memory.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Layers, numbered as the bits of BLDCNT and the window controls. The backgrounds are 0 to 3.
constexpr int SPRITES = 4;
constexpr int BACKDROP = 5;

struct Colour {
    int red, green, blue; // of 5, 6 and 5 bits
};

struct Dot {
    int layer;
    Colour colour;
    bool semi_transparent = false;
};

int read16(const u8* memory, int offset)
{
    // Bytes are joined low one first, whatever the host's order. The result is never negative, so
    // signed fields need a cast to s16.
    return memory[offset] | memory[offset + 1] << 8;
}

int reg(int offset)
{
    return read16(io_reg_block, offset);
}

int display_mode()
{
    return bits(reg(REG_DISPCNT), 0, 3);
}

Colour guest_colour(int value)
{
    return {value & 31, (value >> 5 & 31) * 2 + (value >> 15), value >> 10 & 31};
}

Colour palette(int index)
{
    return guest_colour(read16(palette_area, index * 2));
}

std::optional<Colour> text_dot(int bg, int x, int y)
{
    const int control = reg(REG_BG0CNT + bg * 2);
    const int width = bit(control, 14) ? 512 : 256;
    const int height = bit(control, 15) ? 512 : 256;
    x = (x + reg(REG_BG0HOFS + bg * 4)) & (width - 1);
    y = (y + reg(REG_BG0VOFS + bg * 4)) & (height - 1);

    // In a map 512 wide the lower half starts two blocks on, in one 256 wide it is the next block.
    const int block = bits(control, 8, 5) + y / 256 * (width / 256) + x / 256;
    const int entry = read16(vram_area, block * 0x800 + (y % 256 / 8 * 32 + x % 256 / 8) * 2);
    const int column = bit(entry, 10) ? 7 - x % 8 : x % 8;
    const int row = bit(entry, 11) ? 7 - y % 8 : y % 8;
    const int texel = bits(entry, 0, 10) * 64 + row * 8 + column;
    const int tiles = bits(control, 2, 2) * 0x4000;

    if (bit(control, 7)) {
        // Tile 1023 from 0xC000 would end at 0x1BFFF, past background memory. With four-bit texels
        // the furthest byte is 0x13FFF, so the case below needs no check.
        const int value = tiles + texel < 0x18000 ? vram_area[tiles + texel] : 0;
        return value ? std::optional(palette(value)) : std::nullopt;
    }
    const int value = bits(vram_area[tiles + texel / 2], texel % 2 * 4, 4);
    return value ? std::optional(palette(bits(entry, 12, 4) * 16 + value)) : std::nullopt;
}

ModelPoint transformed(int bg, ModelPoint reference, int x)
{
    const s64 pa = s16(reg(bg == 2 ? REG_BG2PA : REG_BG3PA));
    const s64 pc = s16(reg(bg == 2 ? REG_BG2PC : REG_BG3PC));
    // The sum is made in 64 bits and cut to 32, so it wraps where a signed 32-bit sum would
    // overflow. The shift drops eight fraction bits and rounds down: -1 becomes pixel -1, off the
    // map, and not 0.
    return {s32(reference.x + x * pa) >> 8, s32(reference.y + x * pc) >> 8};
}

bool within(ModelPoint point, int width, int height)
{
    return point.x >= 0 && point.x < width && point.y >= 0 && point.y < height;
}

std::optional<Colour> affine_dot(int bg, ModelPoint at)
{
    const int control = reg(REG_BG0CNT + bg * 2);
    const int size = 128 << bits(control, 14, 2);
    // The mask wraps negative positions too: -1 & 127 is 127.
    if (bit(control, 13))
        at = {at.x & (size - 1), at.y & (size - 1)};
    if (!within(at, size, size))
        return {};
    const int tile = vram_area[bits(control, 8, 5) * 0x800 + at.y / 8 * (size / 8) + at.x / 8];
    const int value = vram_area[bits(control, 2, 2) * 0x4000 + tile * 64 + at.y % 8 * 8 + at.x % 8];
    return value ? std::optional(palette(value)) : std::nullopt;
}

std::optional<Colour> bitmap_dot(ModelPoint at)
{
    const int mode = display_mode();
    const int width = mode == 5 ? 160 : 240;
    if (!within(at, width, mode == 5 ? 128 : 160))
        return {};
    // Mode 3 takes 240 * 160 * 2 = 76800 bytes, more than the 0xA000 of a page, so the page bit
    // does not count there.
    const int page = mode != 3 && bit(reg(REG_DISPCNT), 4) ? 0xA000 : 0;
    const int pixel = at.y * width + at.x;
    if (mode != 4)
        return guest_colour(read16(vram_area, page + pixel * 2));
    const int index = vram_area[page + pixel];
    return index ? std::optional(palette(index)) : std::nullopt;
}

std::optional<Colour> background_dot(int bg, ModelPoint reference, int x, int y)
{
    // By mode and background: text, affine, bitmap or absent.
    constexpr const char* KINDS[] = {"tttt", "tta-", "--aa", "--b-", "--b-", "--b-", "----", "----"};
    switch (KINDS[display_mode()][bg]) {
    case 't': return text_dot(bg, x, y);
    case 'a': return affine_dot(bg, transformed(bg, reference, x));
    case 'b': return bitmap_dot(transformed(bg, reference, x));
    default: return {};
    }
}

struct ModelSprite {
    int attr0, attr1, attr2;
    int left, top, width, height, box_width, box_height;

    int mode() const { return bits(attr0, 10, 2); }
    int priority() const { return bits(attr2, 10, 2); }
};

// From back to front within a priority.
std::vector<ModelSprite> sprites_on_line(int y)
{
    constexpr ModelPoint SIZES[3][4] = {{{8, 8}, {16, 16}, {32, 32}, {64, 64}},
                                        {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
                                        {{8, 16}, {8, 32}, {16, 32}, {32, 64}}};
    std::vector<ModelSprite> sprites;
    // Numbers run down so that sprite 0 is added last and ends up in front.
    for (int number = 127; number >= 0; number--) {
        const int attr0 = read16(oam_area, number * 8);
        const int attr1 = read16(oam_area, number * 8 + 2);
        const int attr2 = read16(oam_area, number * 8 + 4);
        // Shape 3 must be dropped before SIZES is indexed, as the table has three shapes.
        if (bits(attr0, 8, 2) == 2 || bits(attr0, 10, 2) == 3 || bits(attr0, 14, 2) == 3)
            continue;
        if (display_mode() >= 3 && bits(attr2, 0, 10) < 512)
            continue;

        const auto [width, height] = SIZES[attr0 >> 14][attr1 >> 14];
        const int scale = bit(attr0, 9) ? 2 : 1;
        const int left = (attr1 & 255) - (attr1 & 256);
        // Tops above 160 stand for lines above the screen: 250 is -6.
        const int top = (attr0 & 255) > 160 ? (attr0 & 255) - 256 : attr0 & 255;
        if (y >= top && y < top + height * scale && left < 240 && left + width * scale > 0)
            sprites.push_back({attr0, attr1, attr2, left, top, width, height, width * scale, height * scale});
    }
    return sprites;
}

ModelPoint image_position(const ModelSprite& sprite, ModelPoint in_box)
{
    // Bits 12 and 13 are flips here, but part of the group number in an affine sprite.
    if (!bit(sprite.attr0, 8)) {
        return {bit(sprite.attr1, 12) ? sprite.width - 1 - in_box.x : in_box.x,
                bit(sprite.attr1, 13) ? sprite.height - 1 - in_box.y : in_box.y};
    }
    const auto parameter = [&](int n) {
        // A group's four parameters sit in the last halfword of four successive 8-byte entries, at
        // 6, 14, 22 and 30.
        return s16(read16(oam_area, bits(sprite.attr1, 9, 5) * 32 + n * 8 + 6));
    };
    const int dx = in_box.x - sprite.box_width / 2;
    const int dy = in_box.y - sprite.box_height / 2;
    return {sprite.width / 2 + ((parameter(0) * dx + parameter(1) * dy) >> 8),
            sprite.height / 2 + ((parameter(2) * dx + parameter(3) * dy) >> 8)};
}

std::optional<Colour> sprite_dot(const ModelSprite& sprite, int x, int y)
{
    // The lines were checked by sprites_on_line, so y is taken to lie in the box.
    if (x < sprite.left || x >= sprite.left + sprite.box_width)
        return {};
    const ModelPoint at = image_position(sprite, {x - sprite.left, y - sprite.top});
    if (!within(at, sprite.width, sprite.height))
        return {};

    const int depth = bit(sprite.attr0, 13) ? 8 : 4;
    // One row of tiles is 8 * width texels of depth / 8 bytes, hence width * depth: 128 for 16
    // pixels at 8 bits. On the sheet it is 32 tiles of 32 bytes.
    const int tile_row_bytes = bit(reg(REG_DISPCNT), 6) ? sprite.width * depth : 1024;
    const int texel = at.x / 8 * 64 + at.y % 8 * 8 + at.x % 8;
    const int offset = bits(sprite.attr2, 0, 10) * 32 + at.y / 8 * tile_row_bytes + texel * depth / 8;
    const int value = bits(vram_area[0x10000 + offset % 0x8000], texel * depth % 8, depth);
    const int bank = depth == 4 ? bits(sprite.attr2, 12, 4) : 0;
    return value ? std::optional(palette(256 + bank * 16 + value)) : std::nullopt;
}

bool in_window(int window, int x, int y)
{
    // Without the limit, 250 to 245 would count as wrapping and take in the whole line. With it
    // both become 240 and the window is empty.
    const int left = std::min(reg(REG_WIN0H + window * 2) >> 8, 240);
    const int right = std::min(reg(REG_WIN0H + window * 2) & 255, 240);
    const int top = reg(REG_WIN0V + window * 2) >> 8;
    const int bottom = reg(REG_WIN0V + window * 2) & 255;
    const bool in_columns = left <= right ? left <= x && x < right : !(right <= x && x < left);
    const bool in_lines = top <= bottom ? top <= y && y < bottom : !(bottom <= y && y < top);
    // Lines run to 227. A window that starts later never opens. One that ends later never closes,
    // so it also covers the lines above its top.
    return bit(reg(REG_DISPCNT), 13 + window) && in_columns && top <= 227 && (in_lines || bottom > 227);
}

// The first match wins: WIN0, WIN1, the OBJ window, then the outside. Bits above 5 may be left
// over in the result, and the callers read just bits 0 to 5.
int window_control(const std::vector<ModelSprite>& sprites, int x, int y)
{
    if (bits(reg(REG_DISPCNT), 13, 3) == 0)
        return 0x3F;
    if (in_window(0, x, y))
        return reg(REG_WININ);
    if (in_window(1, x, y))
        return reg(REG_WININ) >> 8;
    for (const ModelSprite& sprite : sprites) {
        if (bit(reg(REG_DISPCNT), 15) && sprite.mode() == 2 && sprite_dot(sprite, x, y))
            return reg(REG_WINOUT) >> 8;
    }
    return reg(REG_WINOUT);
}

enum class Effect { None, Alpha, Brighten, Darken };

// An idle effect would change no colour anyway. A lack of first targets is different: with_effect
// counts a semi-transparent sprite as one whatever BLDCNT says, and it could darken or brighten if
// the effect stayed in force.
Effect effect_in_force(int control)
{
    const int bldcnt = reg(REG_BLDCNT);
    const auto effect = Effect(bits(bldcnt, 6, 2));
    const bool idle = effect == Effect::Alpha
                          ? bits(bldcnt, 8, 6) == 0 || (reg(REG_BLDALPHA) & 0x1F1F) == 0x1F
                          : bits(reg(REG_BLDY), 0, 5) == 0;
    return !bit(control, 5) || bits(bldcnt, 0, 6) == 0 || idle ? Effect::None : effect;
}

// The dot that the front one may be blended with. The sprites are one layer: they see through each other to
// the layer below.
const Dot* dot_beneath(const std::vector<Dot>& dots)
{
    if (dots.size() == 1)
        return nullptr;
    const Dot* dot = &dots[dots.size() - 2];
    if (dots.back().layer == SPRITES) {
        // The backdrop at the bottom ends the loop.
        while (dot->layer == SPRITES)
            dot--;
    }
    return dot;
}

int sixteenths(int offset, int low_bit)
{
    return std::min<int>(bits(reg(offset), low_bit, 5), 16);
}

// `dots` run from the backdrop to the front.
Colour with_effect(const std::vector<Dot>& dots, Effect effect)
{
    // A semi-transparent sprite is a first target of the alpha effect whatever BLDCNT and the effect are.
    const Dot& top = dots.back();
    const Dot* beneath = dot_beneath(dots);
    const bool first_target = bit(reg(REG_BLDCNT), top.layer) || top.semi_transparent;
    // A semi-transparent sprite blends even when a window shuts effects out, provided a second
    // target is beneath. If none is, it goes on to darken or brighten like other first targets.
    const bool blends = (top.semi_transparent || (effect == Effect::Alpha && first_target)) && beneath &&
                        bit(reg(REG_BLDCNT), 8 + beneath->layer);
    if (!first_target)
        return top.colour;

    const auto channel = [&](int Colour::*which, int max) {
        const int value = top.colour.*which;
        if (blends) {
            const int sum =
                value * sixteenths(REG_BLDALPHA, 0) + beneath->colour.*which * sixteenths(REG_BLDALPHA, 8);
            return std::min(sum / 16, max);
        }
        const int evy = sixteenths(REG_BLDY, 0);
        switch (effect) {
        case Effect::Darken: return value * (16 - evy) / 16;
        // Each term rounds down by itself: 31 with EVY 4 gives 7 + 23 = 30.
        case Effect::Brighten: return max * evy / 16 + value * (16 - evy) / 16;
        default: return value;
        }
    };
    return {channel(&Colour::red, 31), channel(&Colour::green, 63), channel(&Colour::blue, 31)};
}

// The opaque dots that the layers in `layers` have at a pixel, from the backdrop to the front.
void collect_dots(std::vector<Dot>& dots, int layers, const std::vector<ModelSprite>& sprites,
                  const ModelPoint (&references)[4], int x, int y)
{
    dots.assign(1, {BACKDROP, palette(0)});
    // Later dots cover earlier ones, so within a priority BG0 lies over BG3, and sprites over the
    // backgrounds.
    for (int priority = 3; priority >= 0; priority--) {
        for (int bg = 3; bg >= 0; bg--) {
            if (!bit(layers, bg) || (reg(REG_BG0CNT + bg * 2) & 3) != priority)
                continue;
            if (const auto colour = background_dot(bg, references[bg], x, y))
                dots.push_back({bg, *colour});
        }
        if (!bit(layers, SPRITES) || display_mode() == 7)
            continue;
        for (const ModelSprite& sprite : sprites) {
            if (sprite.mode() == 2 || sprite.priority() != priority)
                continue;
            if (const auto colour = sprite_dot(sprite, x, y))
                dots.push_back({SPRITES, *colour, sprite.mode() == 1});
        }
    }
}

} // namespace

std::array<u16, 240> model_line(ModelPoint bg2, ModelPoint bg3)
{
    std::array<u16, 240> line;
    if (bit(reg(REG_DISPCNT), 7)) {
        line.fill(0xFFFF);
        return line;
    }

    const int y = reg(REG_VCOUNT);
    const std::vector<ModelSprite> sprites = sprites_on_line(y);
    std::vector<Dot> dots;
    for (int x = 0; x < 240; x++) {
        const int control = window_control(sprites, x, y);
        // A layer needs both its window bit and its DISPCNT bit, which sits eight places higher.
        collect_dots(dots, control & reg(REG_DISPCNT) >> 8, sprites, {{}, {}, bg2, bg3}, x, y);
        const Colour colour = with_effect(dots, effect_in_force(control));
        line[x] = u16(colour.red << 11 | colour.green << 5 | colour.blue);
    }
    return line;
}
