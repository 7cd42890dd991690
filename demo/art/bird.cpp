// The kestrel, seen from behind and above: feather by feather, for each pose of a wing beat.
#include "bios/tables.h"
#include "demo/art/art.h"
#include "demo/art/canvas.h"

#include <utility>

namespace {

using Picture = Canvas<64, 64>;

// These index BIRD_COLOURS, so the two lists must keep the same order. Numbering starts at 1
// because ink 0 leaves a pixel unpainted.
enum Ink : u8 {
    OUTLINE = 1,
    BLACK,
    SOOT,
    UMBER,
    DARK_RUST,
    RUST,
    LIGHT_RUST,
    GILT,
    DARK_SLATE,
    SLATE,
    LIGHT_SLATE,
    CREAM,
    YELLOW,
};

// Places on the bird are measured in pixels: x from its spine out along the wing, y forwards.
class Pose {
public:
    // The hand trails the arm through the beat.
    constexpr explicit Pose(u32 index)
    {
        // Each pose is an eighth of a turn after the last, so pose 7 leads back into pose 0.
        const double phase = RADIANS_PER_TURN * index / BIRD_POSES;
        // Angles are in radians above the level: the arm swings from -0.33 to 0.77, and the hand
        // from -0.30 to 0.94.
        arm = slope(0.22 + 0.55 * __builtin_sin(phase));
        hand = slope(0.32 + 0.62 * __builtin_sin(phase - 0.7));
    }

    // The picture's y runs downwards, so forwards is subtracted: {0, 10} lands at {32, 23}. The
    // spine lies on the border between pixel columns 31 and 32, as mirroring needs.
    static constexpr Point body(Point place) { return {32 + place.x, 31 - place.y * FORESHORTENING}; }

    constexpr Point wing(Point place) const
    {
        // The wing bends at the wrist. A place 20 pixels out goes 13 along the arm's slope and the
        // other 7 along the hand's.
        const double on_arm = std::min(place.x, WRIST), on_hand = place.x - on_arm;
        const Point flat = body({on_arm * arm.x + on_hand * hand.x, place.y});
        // A raised part moves up the picture, on top of its place forwards.
        return {flat.x, flat.y - (on_arm * arm.y + on_hand * hand.y) * FORESHORTENING};
    }

private:
    static constexpr double WRIST = 13;
    static constexpr double FORESHORTENING = 0.8;

    static constexpr Point slope(double angle) { return {__builtin_cos(angle), __builtin_sin(angle)}; }

    Point arm{}, hand{};
};

// Feathers side by side, from the first root and tip to the last, in two alternating inks.
struct FeatherRow {
    int count;
    // A row of one feather uses only the first root and tip.
    Point first_root, first_tip, last_root, last_tip;
    double root_radius, tip_radius;
    Ink ink, other_ink;
};

// Painted in this order, so each row covers the roots of those before it, and the highlights come
// last.
constexpr FeatherRow WING[] = {
    {7, {13, 3}, {17, -4.5}, {15, 7.5}, {30.5, 0.5}, 2.0, 0.9, BLACK, SOOT},   // primaries
    {7, {2, 2}, {3, -4.5}, {13, 4}, {15.5, -4}, 1.6, 1.3, UMBER, DARK_RUST},   // secondaries
    {4, {13, 5}, {16, 0.5}, {15, 7.5}, {22, 4.5}, 1.5, 0.9, UMBER, DARK_RUST}, // primary coverts
    {6, {2, 4}, {3, -1}, {12, 7}, {14.5, 1}, 1.8, 1.4, RUST, RUST},            // coverts
    {2, {2, 4.5}, {12.5, 6.5}, {2, 5.5}, {13, 7.8}, 1.4, 1.3, LIGHT_RUST, LIGHT_RUST},
    {1, {3, 7}, {13, 9}, {}, {}, 0.6, 0.7, GILT, GILT}, // sun on the leading edge
    {1, {13, 9}, {20, 7}, {}, {}, 0.7, 0.5, LIGHT_RUST, LIGHT_RUST},
};

// In the same measure as the feathers, and put through the same bend, so the spots move with the
// wing.
constexpr Point WING_SPOTS[] = {{5, 3.5}, {8, 4.5}, {11, 5}, {6.5, 1}, {9.5, 1.8}, {12.5, 2.5}};

constexpr void paint_wing(Picture& picture, const Pose& pose)
{
    for (const FeatherRow& row : WING) {
        for (int i = 0; i < row.count; i++) {
            // The fourth of seven primaries has part 3 / 6 = 0.5, so its root is {14, 5.25} and
            // its tip {23.75, -2}. A single feather takes 0, which avoids dividing by zero.
            const double part = row.count > 1 ? double(i) / (row.count - 1) : 0;
            picture.stroke(pose.wing(lerp(row.first_root, row.last_root, part)),
                           pose.wing(lerp(row.first_tip, row.last_tip, part)), row.root_radius,
                           row.tip_radius, i % 2 ? row.other_ink : row.ink);
        }
    }
    for (Point spot : WING_SPOTS)
        picture.put(pose.wing(spot).x, pose.wing(spot).y, BLACK);
}

// A grey fan with a black band and pale tips.
constexpr void paint_tail(Picture& picture)
{
    // From the outside in, so that the middle feather lies on top.
    for (int feather = 2; feather >= 0; feather--) {
        const Point root = Pose::body({0.5 * feather, -6});
        const Point tip = Pose::body({0.8 + 2.3 * feather, -22.5 + 0.5 * feather * feather});
        // Three strokes from one root, each shorter than the last: cream shows only in the final
        // tenth, and black between 0.68 and 0.9 of the length.
        picture.stroke(root, tip, 1.2, 1.4, CREAM);
        picture.stroke(root, lerp(root, tip, 0.9), 1.2, 1.5, BLACK);
        picture.stroke(root, lerp(root, tip, 0.68), 1.2, 1.4, feather % 2 ? SLATE : LIGHT_SLATE);
    }
}

constexpr void paint_body(Picture& picture)
{
    const auto along_spine = [&](double from, double to, double from_radius, double to_radius, Ink ink) {
        picture.stroke(Pose::body({0, from}), Pose::body({0, to}), from_radius, to_radius, ink);
    };
    along_spine(-4, -9, 3, 2, SLATE);
    along_spine(5, -4, 4.2, 3, DARK_RUST);
    along_spine(5, -3.5, 3.2, 2.2, RUST);
    along_spine(5, 0, 2, 1, LIGHT_RUST);
    // The yellow stroke comes before the head, which then covers its inner end.
    along_spine(14, 15.5, 1, 0.8, YELLOW);
    along_spine(9.5, 10.8, 3.2, 3.2, DARK_SLATE);
    along_spine(10.5, 11.2, 2.5, 2.5, SLATE);
    along_spine(12, 12.4, 1.6, 1.6, LIGHT_SLATE);
    // Only the right-hand spots are given, since mirroring adds the others.
    for (Point spot : {Point{1.5, 3}, Point{1.5, -1}})
        picture.put(Pose::body(spot).x, Pose::body(spot).y, UMBER);
}

constexpr auto paint_bird(u32 pose)
{
    Picture picture;
    paint_tail(picture);
    paint_wing(picture, Pose(pose));
    paint_body(picture);
    // Whatever spilled over to the left of the spine is replaced here. The outline follows, so
    // that it goes round both halves as one shape.
    picture.mirror_right_half();
    picture.outline(OUTLINE);
    return picture.tiles();
}

// A variable for each pose, not a temporary, so that pointers to its bytes stay valid for the
// whole program.
template <u32 pose>
constexpr auto POSE_TILES = paint_bird(pose);

template <u32... pose>
constexpr auto tiles_of(std::integer_sequence<u32, pose...>)
{
    // The plus sign turns each array of bytes into a pointer to its first.
    return std::array{+POSE_TILES<pose>.bytes...};
}

} // namespace

// The extern declaration in art.h is what lets other files link to this; a constexpr variable
// alone would be private to this file.
constexpr std::array<const u8*, BIRD_POSES> BIRD_TILES =
    tiles_of(std::make_integer_sequence<u32, BIRD_POSES>());

constexpr Bank BIRD_COLOURS = {
    0,
    rgb(0x201020),
    rgb(0x282030),
    rgb(0x504050),
    rgb(0x683020),
    rgb(0xA04820),
    rgb(0xD06828),
    rgb(0xF09040),
    rgb(0xF8D080),
    rgb(0x485078),
    rgb(0x7880A8),
    rgb(0xB0B8D0),
    rgb(0xF8F0D8),
    rgb(0xF8C830),
};
