// The renderer against the model, on seeded random scenes.
#include "core/io.h"
#include "tests/video/model.h"
#include "tests/video/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace {

// Plain random bits would put nearly everything off the screen or under something else, so most values are
// drawn from the ranges that show, with their edges, and the rest from anywhere.
class SceneMaker {
public:
    explicit SceneMaker(u32 seed) : random(seed) {}

    u32 below(u32 limit) { return random() % limit; }

    template <class T>
    T one_of(std::initializer_list<T> choices)
    {
        return choices.begin()[below(choices.size())];
    }

    // Runs of empty, solid, dense and sparse texels, which serve as maps and bitmaps too.
    void fill_memories()
    {
        for (u32 index = 0; index < PALETTE_COLOURS; index++)
            set_colour(index, u16(random()));
        for (u32 offset = 0; offset < VRAM_SIZE; offset += 4) {
            const u32 word = random();
            word_at(vram_area + offset) =
                one_of<u32>({0, 0, word | 0x11111111, word, word & 0xF00FFF00, word & 0x00FF000F});
        }
    }

    void set_up(u32 mode)
    {
        u32 dispcnt = (random() | (random() & DISPCNT_LAYERS)) & ~(DISPCNT_MODE | DISPCNT_FORCED_BLANK);
        if (below(3) == 0)
            dispcnt &= ~(DISPCNT_WIN0 | DISPCNT_WIN1 | DISPCNT_OBJ_WINDOW);
        io16(REG_DISPCNT) = u16(dispcnt | mode);
        set_up_backgrounds();
        set_up_sprites();
        set_up_windows();
        set_up_effect();
    }

private:
    s32 around_zero(s32 reach) { return s32(below(2 * reach + 1)) - reach; }

    s32 step(s32 usual)
    {
        return one_of<s32>({usual, usual, -usual, around_zero(80), around_zero(400), s16(random())});
    }

    s32 reference_point()
    {
        if (below(8) == 0)
            return one_of<s32>(
                {s32(random()), std::numeric_limits<s32>::max(), std::numeric_limits<s32>::min()});
        return around_zero(one_of({0, 60, 60, 300, 1100}) * AFFINE_ONE) + 50 * AFFINE_ONE;
    }

    void set_up_backgrounds()
    {
        for (u32 reg = REG_BG0CNT; reg < REG_BG2PA; reg += 2)
            io16(reg) = u16(random());
        for (unsigned index = 0; index < 2; index++) {
            io16(REG_BG2PA + index * BG_AFFINE_REG_STRIDE) = u16(step(AFFINE_ONE));
            io16(REG_BG2PB + index * BG_AFFINE_REG_STRIDE) = u16(step(0));
            io16(REG_BG2PC + index * BG_AFFINE_REG_STRIDE) = u16(step(0));
            io16(REG_BG2PD + index * BG_AFFINE_REG_STRIDE) = u16(step(AFFINE_ONE));
            affine_ref_x[index] = reference_point();
            affine_ref_y[index] = reference_point();
        }
    }

    void set_up_sprites()
    {
        const u32 shown_in_16 = one_of({0, 2, 8, 16});
        // Without bit 0 of the mode there are no semi-transparent sprites, which decide a line's format.
        const u32 attr0_mask = below(2) ? ~0u : ~make_field(ATTR0_MODE, SPRITE_SEMI_TRANSPARENT);
        for (unsigned number = 0; number < SPRITE_COUNT; number++) {
            const u32 y = below(8) == 0 ? SCREEN_HEIGHT - 1 + below(3) : below(256);
            const u32 attr0 = below(16) < shown_in_16 ? (random() & attr0_mask & ~ATTR0_Y) | y : ATTR0_HIDDEN;
            const u32 attributes = random();
            set_sprite(number, attr0, attributes, attributes >> 16);
        }
        for (unsigned group = 0; group < OAM_SIZE / OAM_GROUP_BYTES; group++) {
            const s32 steps[] = {step(AFFINE_ONE), step(0), step(0), step(AFFINE_ONE)};
            set_sprite_parameters(group, steps[0], steps[1], steps[2], steps[3]);
        }
    }

    u16 window_bounds(u32 limit)
    {
        const u32 start = one_of<u32>({0, below(256), below(256), below(256), limit - 1 + below(3)});
        const u32 end = one_of<u32>({start, start + below(8), below(256), below(256), limit - 1 + below(3)});
        return u16(make_field(WINDOW_START, start) | make_field(WINDOW_END, end));
    }

    void set_up_windows()
    {
        for (const u32 reg : {REG_WIN0H, REG_WIN1H})
            io16(reg) = window_bounds(SCREEN_WIDTH);
        for (const u32 reg : {REG_WIN0V, REG_WIN1V})
            io16(reg) = window_bounds(LINES_PER_FRAME);
        for (const u32 reg : {REG_WININ, REG_WINOUT})
            io16(reg) = u16(random() | random());
    }

    void set_up_effect()
    {
        io16(REG_BLDCNT) =
            u16(random() & one_of({~0u, ~0u, ~0u, ~0u, ~BLDCNT_FIRST_TARGETS, ~BLDCNT_SECOND_TARGETS}));
        io16(REG_BLDALPHA) =
            one_of<u16>({u16(random()), u16(random() & 0x0F0F), u16(random() & 0x0F0F), 0x001F});
        io16(REG_BLDY) = one_of<u16>({u16(random()), u16(below(17)), u16(below(17)), 0});
    }

    std::mt19937 random;
};

// Where a line of BG2 and BG3 starts. After a line they move on by PB and PD, but only where its mode rotates
// and scales them: BG2 in modes 1 to 5, BG3 in mode 2.
struct ReferencePoints {
    ModelPoint bg2, bg3;

    // The points that the scene maker gave the renderer.
    static ReferencePoints at_start()
    {
        return {{affine_ref_x[0], affine_ref_y[0]}, {affine_ref_x[1], affine_ref_y[1]}};
    }

    void step(u32 mode)
    {
        const auto step = [](ModelPoint& point, u32 pb_reg, u32 pd_reg) {
            point.x = s32(u32(point.x) + u32(s16(io16(pb_reg))));
            point.y = s32(u32(point.y) + u32(s16(io16(pd_reg))));
        };
        if (mode >= 1 && mode <= 5)
            step(bg2, REG_BG2PB, REG_BG2PD);
        if (mode == 2)
            step(bg3, REG_BG3PB, REG_BG3PD);
    }
};

class RandomScenes : public testing::TestWithParam<u32> {};

// A scene runs over a few lines, between which a game may change the mode: from a tiled mode to a bitmap and
// back, or from rotating backgrounds to text.
TEST_P(RandomScenes, MatchTheModel)
{
    const u32 mode = GetParam();
    constexpr int SCENE_COUNT = 1000;
    constexpr unsigned LINES_PER_SCENE = 3;

    clear_scene();
    SceneMaker maker(mode);
    for (int scene = 0; scene < SCENE_COUNT; scene++) {
        if (scene % 200 == 0)
            maker.fill_memories();
        maker.set_up(mode);
        ReferencePoints points = ReferencePoints::at_start();
        const unsigned first_line = maker.below(SCREEN_HEIGHT - LINES_PER_SCENE + 1);
        for (unsigned y = first_line; y < first_line + LINES_PER_SCENE; y++) {
            if (y != first_line && maker.below(2) == 0) {
                const u32 next_mode = maker.one_of<u32>({0, 1, 2, 3, mode});
                io_write16(REG_DISPCNT, (io16(REG_DISPCNT) & ~DISPCNT_MODE) | next_mode);
            }
            io16(REG_VCOUNT) = u16(y);
            const Line expected = model_line(points.bg2, points.bg3);
            const Line drawn = rendered_line(y);
            points.step(get_field(io16(REG_DISPCNT), DISPCNT_MODE));
            const auto [model, renderer] = std::ranges::mismatch(expected, drawn);
            ASSERT_TRUE(model == expected.end())
                << "scene " << scene << ", pixel " << model - expected.begin() << ", " << y << ": "
                << std::hex << *renderer << " for " << *model << ", DISPCNT " << io16(REG_DISPCNT);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachMode, RandomScenes, testing::Range(0u, 8u));

} // namespace
