// The logic of an action game: actors that think, walk into walls, bump into each other and are sorted for
// drawing. It touches no hardware, so it is compiled for the console and for the host alike.
#pragma once

#include "tools/bench/guests/random.h"

// Positions and speeds count sixteenths of a pixel.
struct Actor {
    s32 x, y;
    s16 dx, dy;
    u16 timer;
    u8 behaviour;
    u8 health;
};

struct World {
    static constexpr u32 ACTOR_COUNT = 48;

    World();

    // One tick of the game. The result depends on everything that has happened so far.
    u32 step();

    Random random;
    Actor actors[ACTOR_COUNT];
    u8 top_to_bottom[ACTOR_COUNT];
    u32 checksum = 0;
};
