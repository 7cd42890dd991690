/*
 * Moves the bird, judges its passage through the rings and keeps the tally, one frame at a time.
 * Keys or the drifting weave become a wanted turn, climb and speed, which the bird approaches
 * gradually. The course then measures its front ring from the bird's new place, and the resulting
 * Passage feeds the tally. Rings start out zeroed, so a course must be laid before it is followed.
 */
#include "demo/flight.h"

#include <algorithm>

namespace {

// About 1.2 degrees a frame, so a full circle takes some 300 frames.
constexpr s32 TURN_RATE = degrees(6) / 5;
constexpr s32 CLIMB_RATE = UNIT * 3 / 4;
constexpr s32 DRIFT_SPEED = UNIT;
constexpr s32 CRUISE_SPEED = UNIT * 7 / 4;
constexpr s32 DASH_SPEED = UNIT * 3;
constexpr s32 FLOOR = 30 * UNIT;
constexpr s32 CEILING = 70 * UNIT;
constexpr s32 MIDDLE_ALTITUDE = (FLOOR + CEILING) / 2;
constexpr s32 DRIFT_ALTITUDE = 66 * UNIT;

constexpr u32 TICKS_PER_POSE = 6;
constexpr u32 TICKS_PER_BEAT = BIRD_POSES * TICKS_PER_POSE;

constexpr s32 RING_SPACING = 180 * UNIT;
constexpr s32 SHARPEST_BEND = degrees(26);
constexpr s32 WIDEST_HEADING = degrees(40);
constexpr s32 OFF_COURSE = 90 * UNIT;

// Unsigned like Tally::chain, because std::min needs both arguments of one type.
constexpr u32 LONGEST_CHAIN = 9;

// Goes a part of the way, and at least one step.
s32 ease(s32 value, s32 goal, s32 slowness)
{
    // The division gives 0 once the gap is below the slowness; the extra step still closes it.
    // From 0 to 218 at slowness 10, the first step is 21 + 1 = 22.
    return value + (goal - value) / slowness + (goal > value) - (goal < value);
}

s32 axis(u32 keys, u32 plus, u32 minus)
{
    return bool(keys & plus) - bool(keys & minus);
}

s32 square(s32 length)
{
    // Fits 32 bits in follow(), which first rules out sideways distances beyond OFF_COURSE.
    return length * length;
}

} // namespace

void Bird::fly(u32 keys)
{
    advance(TURN_RATE * axis(keys, KEY_RIGHT, KEY_LEFT), CLIMB_RATE * axis(keys, KEY_UP, KEY_DOWN),
            keys & KEY_A ? DASH_SPEED : CRUISE_SPEED);
    beat_wings(keys & (KEY_A | KEY_UP));
}

void Bird::drift(u32 frame)
{
    const s32 wanted_heading = times_sine(degrees(22), frame / 4);
    advance(std::clamp((wanted_heading - heading) / 64, -TURN_RATE / 2, TURN_RATE / 2),
            (DRIFT_ALTITUDE - place.altitude) / 64, DRIFT_SPEED);
    beat_wings(false);
}

void Bird::advance(s32 wanted_turn, s32 wanted_climb, s32 wanted_speed)
{
    turn = ease(turn, wanted_turn, 10);
    climb = ease(climb, wanted_climb, 8);
    speed = ease(speed, wanted_speed, 24);

    // The 16-bit angle wraps at a full turn.
    heading += turn;
    place = Direction(heading).step(place, speed);
    place.altitude = std::clamp(place.altitude + climb, FLOOR, CEILING);
}

// At ease, two beats are followed by a glide on the first pose.
void Bird::beat_wings(bool hard)
{
    // The shorter cycle also ends a glide at once, since the remainder falls within the first
    // beat.
    if (hard)
        wing_beat = (wing_beat + 2) % TICKS_PER_BEAT;
    else
        wing_beat = (wing_beat + 1) % (4 * TICKS_PER_BEAT);
}

u32 Bird::pose() const
{
    return wing_beat < 2 * TICKS_PER_BEAT ? wing_beat / TICKS_PER_POSE % BIRD_POSES : 0;
}

// The camera lags in turns and climbs, so the bird moves about the screen.
Camera Bird::chase_camera() const
{
    constexpr s32 DISTANCE = 56 * UNIT;
    constexpr s32 HEIGHT = 13 * UNIT;
    constexpr s32 LAG_FRAMES = 8;

    Camera camera = {Direction(heading).step(place, -DISTANCE), Angle(heading - turn * LAG_FRAMES)};
    // The camera makes up a quarter of the bird's distance from the middle: it flies at 78 units
    // for a bird at 70, and at 48 for one at 30.
    camera.place.altitude += HEIGHT + (MIDDLE_ALTITUDE - place.altitude) / 4;
    return camera;
}

void Course::lay(const Bird& bird)
{
    heading = bird.heading;
    add_ring(bird.place, true);
    for (u32 i = 1; i < rings.size(); i++)
        add_ring(rings.back(), i == 1);
}

Passage Course::follow(const Bird& bird)
{
    const Bearing ring = Direction(bird.heading).bearing(bird.place, rings.front());
    if (ring.ahead > 0)
        return Passage::None;

    if (std::max({-ring.ahead, ring.right, -ring.right}) > OFF_COURSE) {
        lay(bird);
        return Passage::Missed;
    }
    // The bearing was taken before this shifts the rings, so the test below still concerns the
    // ring just passed.
    add_ring(rings.back(), false);
    return square(ring.right) + square(ring.up) <= square(RING_RADIUS) ? Passage::Caught : Passage::Missed;
}

s32 Course::random(s32 low, s32 high)
{
    // The upper half of the seed is used, as the low bits of such a generator repeat soon. `high`
    // is excluded and must exceed `low`.
    seed = seed * 1664525 + 1013904223;
    return low + (seed >> 16) % (high - low);
}

// The course bends at random, but never far from the sun for long.
void Course::add_ring(Place after, bool straight)
{
    if (!straight) {
        const s32 wanted_heading = random(-WIDEST_HEADING, WIDEST_HEADING);
        // If the course heads 90 degrees and 10 is wanted, it goes to 64 first.
        heading += std::clamp(wanted_heading - heading, -SHARPEST_BEND, SHARPEST_BEND);
        after.altitude = random(FLOOR, CEILING);
    }
    std::shift_left(rings.begin(), rings.end(), 1);
    rings.back() = Direction(heading).step(after, RING_SPACING);
}

// Later rings give less and less, so that night always comes.
void Tally::count(Passage passage)
{
    constexpr s32 FIRST_BONUS = 130;
    constexpr s32 LAST_BONUS = 30;

    // Runs on every call, even for Passage::None, so count() belongs in each frame exactly once.
    daylight--;
    if (passage == Passage::Missed)
        chain = 0;
    if (passage == Passage::Caught) {
        // The subtraction is unsigned; <s32> makes it negative again after 65 rings. The bonus
        // bottoms out at 50 rings.
        const s32 bonus = std::max<s32>(FIRST_BONUS - 2 * rings, LAST_BONUS);
        daylight = std::min(daylight + bonus, FULL_DAYLIGHT);
        rings++;
        // Raised before scoring, so a chain's first ring is worth 10 and its ninth and later ones
        // 90.
        chain = std::min(chain + 1, LONGEST_CHAIN);
        score += ring_value();
    }
}
