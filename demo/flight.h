// The game's rules. The kestrel follows a course of rings towards the setting sun. Each ring wins back a
// little daylight, and scores more the longer the chain since the last miss.
#pragma once

#include "demo/geometry.h"

constexpr s32 RING_RADIUS = 17 * UNIT;
constexpr s32 FULL_DAYLIGHT = 20 * 60; // frames

class Bird {
public:
    // Flies one frame's way, steered by these KEY_ bits.
    void fly(u32 keys);
    // The same with nobody steering: a slow weave.
    void drift(u32 frame);

    Camera chase_camera() const;
    u32 pose() const;

    Place place = {300 * UNIT, 900 * UNIT, 64 * UNIT};
    Angle heading = 0;
    s32 turn = 0; // these three are per frame
    s32 climb = 0;
    s32 speed = 0;

private:
    void advance(s32 wanted_turn, s32 wanted_climb, s32 wanted_speed);
    void beat_wings(bool hard);

    u32 wing_beat = 0;
};

enum class Passage { None, Caught, Missed };

class Course {
public:
    // Lays the rings afresh, the first ones straight ahead of the bird.
    void lay(const Bird& bird);
    // Tells what became of the nearest ring in this frame, and replaces it once it is behind.
    Passage follow(const Bird& bird);

    std::array<Place, 4> rings{}; // nearest first
    u32 seed = 0;

private:
    s32 random(s32 low, s32 high);
    void add_ring(Place after, bool straight);

    Angle heading = 0;
};

struct Tally {
    void count(Passage passage);
    u32 ring_value() const { return 10 * chain; }

    s32 daylight = FULL_DAYLIGHT;
    u32 rings = 0;
    u32 chain = 0;
    u32 score = 0;
};
