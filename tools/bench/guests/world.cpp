/*
 * Runs a small game world in ticks. In each tick every actor thinks and moves in array order, then
 * the actors are sorted by height, neighbours in that order are bumped apart, and the outcome is
 * folded into a checksum. One Random in the world feeds every choice made while it runs, so
 * adding, dropping or reordering a draw changes all later results.
 */
#include "tools/bench/guests/world.h"

#include <array>

// A real game is spread over many files, so its small functions are called rather than inlined.
#define CALLED [[gnu::noinline]]

namespace {

constexpr s32 PIXEL = 16;
constexpr s32 CELL = 16 * PIXEL;
constexpr s32 ACTOR_SIZE = 12 * PIXEL;
constexpr u32 LEVEL_CELLS = 32; // each way
constexpr u8 FULL_HEALTH = 20;

constexpr auto WALLS = [] {
    Random random;
    std::array<std::array<bool, LEVEL_CELLS>, LEVEL_CELLS> walls{};
    for (u32 row = 0; row < LEVEL_CELLS; row++) {
        for (u32 column = 0; column < LEVEL_CELLS; column++) {
            const bool border = row % (LEVEL_CELLS - 1) == 0 || column % (LEVEL_CELLS - 1) == 0;
            // Border cells draw no random number, because `||` stops early. About one inner cell
            // in eight becomes a wall.
            walls[row][column] = border || random.below(8) == 0;
        }
    }
    return walls;
}();

CALLED bool is_wall(u32 x, u32 y)
{
    // There is no range check: the walled border keeps actors inside, as long as speeds stay well
    // below a cell a tick.
    return WALLS[y / CELL][x / CELL];
}

CALLED bool fits_at(s32 x, s32 y)
{
    // Four corners are enough, since an actor (192) is smaller than a cell (256) and no wall can
    // slip between them.
    return !is_wall(x, y) && !is_wall(x + ACTOR_SIZE, y) && !is_wall(x, y + ACTOR_SIZE) &&
           !is_wall(x + ACTOR_SIZE, y + ACTOR_SIZE);
}

CALLED s32 random_speed(World& world)
{
    return s32(world.random.below(4 * PIXEL)) - 2 * PIXEL;
}

CALLED s32 speed_towards(s32 speed, s32 distance)
{
    const s32 goal = distance < 0 ? -PIXEL : PIXEL;
    // Division drops the remainder, so a speed rising from 0 goes 4, 7, 9 and settles at 13, short
    // of 16.
    return speed + (goal - speed) / 4;
}

void wander(World& world, Actor& actor)
{
    if (actor.timer % 16 == 0) {
        actor.dx = random_speed(world);
        actor.dy = random_speed(world);
    }
}

void chase(World& world, Actor& actor)
{
    // The hero can chase too: its distance to itself is 0, which counts as positive, so it heads
    // right and down.
    const Actor& hero = world.actors[0];
    actor.dx = speed_towards(actor.dx, hero.x - actor.x);
    actor.dy = speed_towards(actor.dy, hero.y - actor.y);
}

void hop(World&, Actor& actor)
{
    const bool on_ground = !fits_at(actor.x, actor.y + PIXEL);
    if (on_ground)
        actor.dy = -3 * PIXEL;
    else if (actor.dy < 4 * PIXEL)
        actor.dy += PIXEL / 4;
}

void rest(World&, Actor& actor)
{
    actor.dx /= 2;
    actor.dy /= 2;
    if (actor.health < FULL_HEALTH)
        actor.health++;
}

constexpr std::array BEHAVIOURS = {wander, chase, hop, rest};

CALLED void think(World& world, Actor& actor)
{
    // A spawned actor has timer 0 and so picks a behaviour at once. The draw gives 30 to 119
    // ticks, and the decrement below never wraps.
    if (actor.timer == 0) {
        actor.behaviour = world.random.below(BEHAVIOURS.size());
        actor.timer = 30 + world.random.below(90);
    }
    actor.timer--;
    BEHAVIOURS[actor.behaviour](world, actor);
}

CALLED void move(Actor& actor)
{
    // Each axis is tried alone, so an actor blocked on one still slides along the other. A blocked
    // one stays put and turns back, at half speed vertically.
    if (fits_at(actor.x + actor.dx, actor.y))
        actor.x += actor.dx;
    else
        actor.dx = -actor.dx;

    if (fits_at(actor.x, actor.y + actor.dy))
        actor.y += actor.dy;
    else
        actor.dy = -actor.dy / 2;
}

CALLED void spawn(World& world, Actor& actor)
{
    // Position 0, 0 lies in the border wall, so the loop below always draws at least one cell.
    actor = {};
    actor.health = FULL_HEALTH;
    while (!fits_at(actor.x, actor.y)) {
        actor.x = world.random.below(LEVEL_CELLS) * CELL;
        actor.y = world.random.below(LEVEL_CELLS) * CELL;
    }
}

CALLED void sort_actors(World& world)
{
    // Insertion sort suits an order that changes little between ticks. Equal heights keep their
    // places.
    for (u32 sorted = 1; sorted < World::ACTOR_COUNT; sorted++) {
        const u8 index = world.top_to_bottom[sorted];
        u32 place = sorted;
        for (; place > 0 && world.actors[world.top_to_bottom[place - 1]].y > world.actors[index].y; place--)
            world.top_to_bottom[place] = world.top_to_bottom[place - 1];
        world.top_to_bottom[place] = index;
    }
}

CALLED void bump(World& world, Actor& actor, Actor& other)
{
    const s32 gap = actor.x - other.x;
    if (gap <= -ACTOR_SIZE || gap >= ACTOR_SIZE)
        return;
    actor.dx = gap < 0 ? -PIXEL : PIXEL;
    // Only `other` loses health. With equal x the gap is 0, and `actor` goes right.
    other.dx = -actor.dx;
    if (--other.health == 0)
        spawn(world, other);
}

// Only those that follow an actor closely in the sorted order can touch it.
CALLED void bump_neighbours(World& world, u32 place)
{
    Actor& actor = world.actors[world.top_to_bottom[place]];
    while (++place < World::ACTOR_COUNT) {
        Actor& other = world.actors[world.top_to_bottom[place]];
        if (other.y - actor.y >= ACTOR_SIZE)
            return;
        bump(world, actor, other);
    }
}

} // namespace

World::World()
{
    for (u32 index = 0; index < ACTOR_COUNT; index++) {
        spawn(*this, actors[index]);
        top_to_bottom[index] = index;
    }
}

u32 World::step()
{
    for (Actor& actor : actors) {
        think(*this, actor);
        move(actor);
    }
    sort_actors(*this);
    for (u32 place = 0; place < ACTOR_COUNT; place++)
        bump_neighbours(*this, place);

    for (const Actor& actor : actors)
        checksum = checksum * 31 + actor.x + (actor.y << 16) + actor.health;
    return checksum;
}
