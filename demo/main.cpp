// The demo cartridge: a title, a flight and its end, over and over.
#include "demo/best_score.h"
#include "demo/music.h"
#include "demo/runtime/bios_calls.h"
#include "demo/runtime/interrupts.h"
#include "demo/scenery.h"
#include "demo/stream.h"
#include "demo/text.h"

#include <algorithm>

namespace {

constexpr s32 MARGIN = 6;
constexpr s32 PANEL_SPEED = 16; // pixels a frame
constexpr s32 DAYLIGHT_SPEED = 12;
constexpr u32 SPARK_FRAMES = 28;
constexpr u32 FRAMES_PER_CAPTION = 180;
constexpr const char* PROMPT = "PRESS  START";

Bird bird;
u32 best_score;
u32 frame;
// keys holds the buttons as they stood at the end of the last frame, and keys_pressed just those
// that had gone down since the frame before.
u32 keys, keys_pressed;

// These follow the game a step at a time, so that nothing on the screen jumps.
s32 shown_daylight = FULL_DAYLIGHT;
s32 panel_width;

// The clamped difference is the step, so the last step lands exactly on the goal: from 200 towards
// 208 at a speed of 16, it adds 8.
void approach(s32& value, s32 goal, s32 speed)
{
    value += std::clamp(goal - value, -speed, speed);
}

// The colours hold through the first half of the day.
u32 dusk()
{
    // The difference is unsigned and wraps in the first half of the day. Read as signed it is
    // negative there, and the maximum turns it into 0. A quarter of the daylight gives 32 - 16 =
    // 16.
    return std::max<s32>(NIGHT - 2 * NIGHT * shown_daylight / FULL_DAYLIGHT, 0);
}

// Draws the world behind the sprites listed so far, shows it all, and reads the buttons.
void finish_frame(std::span<const Place> rings, s32 daylight, bool with_panel)
{
    approach(shown_daylight, daylight, DAYLIGHT_SPEED);
    approach(panel_width, with_panel ? PANEL_WIDTH : 0, PANEL_SPEED);

    const Camera camera = bird.chase_camera();
    scenery_draw(camera, bird, rings, shown_daylight);
    landscape_prepare(camera, frame, panel_width);
    palette_prepare(dusk(), frame);
    stream_set_wind(bird.speed);

    bios_wait_for_vblank();
    // The next three calls copy with dma_copy, which sets up channel 3 afresh, so landscape_show
    // has to follow them.
    palette_show();
    scenery_show();
    sprites_show();
    landscape_show();
    music_next_frame();

    // This needs the old keys, so they are replaced afterwards. A button that is held counts as
    // pressed for one frame.
    keys_pressed = keys_down() & ~keys;
    keys = keys_down();
    frame++;
}

void draw_tally(const Tally& tally)
{
    constexpr s32 SUNS = 10;

    draw_large_number(tally.score, {MARGIN, MARGIN});
    if (tally.chain > 1)
        draw_text(Text("CHAIN ") << tally.chain, {MARGIN, MARGIN + 17}, BANK_WHITE);

    Text suns;
    // A sun stays lit until its whole tenth is gone, so the count rounds up: 35% of the daylight
    // shows four, 30% three.
    for (s32 sun = 0; sun < SUNS; sun++)
        suns << (tally.daylight * SUNS > sun * FULL_DAYLIGHT ? "*" : ".");
    draw_text(suns, {SCREEN_WIDTH - MARGIN - SUNS * FONT_ADVANCE, MARGIN}, BANK_GOLD);
}

// A caught ring bursts into a wheel of sparks, and its value floats up.
void draw_catch(u32 age, u32 value)
{
    constexpr u32 SPARKS = 12;
    const Pixel centre = bird_on_screen(bird.chase_camera(), bird);
    draw_text(Text("+") << value, {centre.x - 9, centre.y - 26 - s32(age / 2)}, BANK_WHITE);
    for (u32 spark = 0; spark < SPARKS; spark++) {
        // The sparks are a twelfth of a circle apart, and their age turns the wheel by one step a
        // frame.
        const u32 step = spark * SINE_STEPS / SPARKS + age;
        // Even sparks move out one pixel a frame and odd ones one and a half: at age 20 they are
        // at 60 and 70.
        const s32 radius = 40 + age * (2 + spark % 2) / 2;
        draw_text(age + 8 * (spark % 2) < SPARK_FRAMES * 3 / 4 ? "~" : "'",
                  {centre.x - 3 + times_cosine(radius, step), centre.y - 4 + times_sine(radius, step)},
                  BANK_GOLD);
    }
}

void show_title()
{
    constexpr const char* HINTS[] = {"CHASE THE LAST LIGHT", "FLY THROUGH EVERY RING",
                                     "HOLD A TO FLY FASTER"};

    u32 age = 0;
    // The test comes last because keys_pressed still holds the START that ended the screen before;
    // finish_frame replaces it first.
    do {
        bird.drift(frame);
        draw_logo(12 + times_sine(2, 2 * frame));
        if (best_score > 0)
            draw_centred(Text("BEST ") << best_score, 4, BANK_WHITE);
        landscape_set_captions(age % 64 < 48 ? PROMPT : "",
                               HINTS[age / FRAMES_PER_CAPTION % std::size(HINTS)]);
        finish_frame({}, FULL_DAYLIGHT, true);
        age++;
    } while (!(keys_pressed & KEY_START));
}

Tally play()
{
    Tally tally;
    Course course;
    course.seed = frame;
    bird.turn = 0;
    course.lay(bird);
    stream_play_cry();

    // The age starts past the last frame of sparks, so nothing bursts before the first catch.
    for (u32 catch_age = SPARK_FRAMES; tally.daylight > 0; catch_age++) {
        bird.fly(keys);
        const Passage passage = course.follow(bird);
        // Counted before the sound is chosen, as play_catch needs a chain that includes this ring.
        tally.count(passage);
        if (passage == Passage::Caught) {
            play_catch(tally.chain);
            catch_age = 0;
        } else if (passage == Passage::Missed) {
            play_miss();
        }

        draw_tally(tally);
        if (catch_age < SPARK_FRAMES)
            draw_catch(catch_age, tally.ring_value());
        finish_frame(course.rings, tally.daylight, false);
    }
    return tally;
}

void show_game_over(const Tally& tally)
{
    const bool record = tally.score > best_score;
    if (record) {
        // Updated before the text below is built, so that a record also appears as the best.
        best_score = tally.score;
        best_score_store(best_score);
        stream_play_cry();
    }
    const char* const headlines[] = {record ? "YOUR BEST FLIGHT" : "NIGHT HAS FALLEN", PROMPT};
    Text result("RINGS ");
    result << tally.rings << "  BEST " << best_score;

    u32 age = 0;
    do {
        bird.drift(frame);
        landscape_set_captions(headlines[age++ / FRAMES_PER_CAPTION % 2], result.view());
        draw_large_number(tally.score, {MARGIN, MARGIN});
        finish_frame({}, 0, true);
    } while (!(keys_pressed & KEY_START));
}

void on_interrupt(u32 sources)
{
    if (sources & IRQ_VBLANK)
        stream_next_frame();
    if (sources & IRQ_VCOUNT)
        landscape_reach_panel();
}

} // namespace

int main()
{
    palette_load();
    landscape_load();
    scenery_load();
    text_load();
    best_score = best_score_load();

    music_start();
    stream_start();
    // Interrupts come last because the hook calls into the stream and the landscape. Without them,
    // the first bios_wait_for_vblank would not return.
    interrupts_start(IRQ_VBLANK | IRQ_VCOUNT, on_interrupt);

    for (;;) {
        show_title();
        show_game_over(play());
    }
}
