/*
 * Turns a surface size and a viewing direction into eleven pixel rectangles, then draws them and
 * tests points against them. Layout sets the area, picks a corner table, scales it through
 * PlaceButtons and lets JoinCross close the cross; the results stay in `buttons` for DrawAll and
 * HitTest. A change of size or direction therefore needs a new Layout call. Drawing also needs
 * `i_graph`, which Layout leaves alone and Reset clears.
 */
#include "app/screenpad.h"

#include "app/gbaconfig.h"
#include "lib/diag.h"

#include <algorithm>

CScreenPad g_screen_pad;

namespace {

constexpr POINT PORTRAIT{240, 320};
constexpr POINT LANDSCAPE{320, 240};
// The arms of each cross sit 35 units apart, so at this size neighbours overlap by one unit before
// JoinCross moves their edges.
constexpr int BUTTON_SIZE = 36;

constexpr u16 BLUE = 0x001F;
constexpr u16 RED = 0xF800;

// Each layout is the buttons' top-left corners.
using Corners = POINT[SCREEN_BTN_MAX];

// clang-format off
//   Up          Down        Left        Right       Select      Start
//   B           A           L           R           Pause
constexpr Corners DIR1_PORTRAIT = {
    { 40, 210}, { 40, 280}, {  5, 245}, { 75, 245}, {140,   5}, {195,   5},
    {150, 215}, {195, 215}, {150, 270}, {195, 270}, {  5,   5}};
constexpr Corners DIR1_LANDSCAPE = {
    { 40, 120}, { 40, 190}, {  5, 155}, { 75, 155}, {125, 195}, {175, 195},
    {230, 130}, {275, 130}, {230, 185}, {275, 185}, {  5,   5}};
// In this direction Up is the arm at the left of the screen, Down at the right, Left at the bottom
// and Right at the top.
constexpr Corners DIR2_PORTRAIT = {
    {130, 245}, {200, 245}, {165, 280}, {165, 210}, {195, 155}, {195, 100},
    {125,  50}, {125,   5}, {185,  50}, {185,   5}, {  5,   5}};
constexpr Corners DIR2_LANDSCAPE = {
    {205, 165}, {275, 165}, {240, 200}, {240, 130}, {  5,  50}, {  5,   5},
    {230,  50}, {230,   5}, {275,  50}, {275,   5}, {  5, 200}};
// The opposite quarter turn: Up is at the right, Down at the left, Left at the top and Right at
// the bottom.
constexpr Corners DIR3_PORTRAIT = {
    { 75,  45}, {  5,  45}, { 40,  10}, { 40,  80}, {  5, 135}, {  5, 180},
    { 70, 235}, { 70, 275}, { 15, 235}, { 15, 275}, {200, 280}};
constexpr Corners DIR3_LANDSCAPE = {
    { 75,  40}, {  5,  40}, { 40,   5}, { 40,  75}, {265, 140}, {265, 190},
    { 65, 150}, { 65, 195}, { 15, 150}, { 15, 195}, {280,   5}};
// clang-format on

} // namespace

int CScreenPad::Reset()
{
    std::ranges::fill(buttons, RECT{});
    area = {};
    i_graph = nullptr;
    // Gives PlaceButton non-zero divisors before any layout has been chosen.
    return SetRefSize(PORTRAIT.x, PORTRAIT.y);
}

int CScreenPad::SetArea(const RECT* r)
{
    REQUIRE(r);
    area = *r;
    return 1;
}

int CScreenPad::SetRefSize(int width, int height)
{
    ref_width = width;
    ref_height = height;
    return 1;
}

int CScreenPad::PlaceButton(int x, int y, int width, int height, RECT* pr) const
{
    REQUIRE(pr);
    // The area includes its right and bottom edges, hence the 1. For a 480 by 640 surface
    // area_width is 481, and x 40 in a 240-wide frame lands at 481 * 40 / 240 = 80.
    const int area_width = area.right - area.left + 1;
    const int area_height = area.bottom - area.top + 1;
    pr->left = area.left + area_width * x / ref_width;
    pr->top = area.top + area_height * y / ref_height;
    pr->right = pr->left + area_width * width / ref_width;
    pr->bottom = pr->top + area_height * height / ref_height;
    return 1;
}

void CScreenPad::PlaceButtons(POINT ref_size, const Corners& corners)
{
    SetRefSize(ref_size.x, ref_size.y);
    for (int i = 0; i < SCREEN_BTN_MAX; ++i)
        PlaceButton(corners[i].x, corners[i].y, BUTTON_SIZE, BUTTON_SIZE, &buttons[i]);
}

// Makes the four arms meet, whatever the rounding did.
int CScreenPad::JoinCross(int direction)
{
    RECT& up = buttons[SCREEN_BTN_UP];
    RECT& down = buttons[SCREEN_BTN_DOWN];
    RECT& left = buttons[SCREEN_BTN_LEFT];
    RECT& right = buttons[SCREEN_BTN_RIGHT];
    // Up and Left supply the edges that the other arms are moved to. No edge is both read and
    // written within a case, so the order of its lines is free. On an upright 480 by 640 surface
    // Left spans 10 to 82 while Up starts at 80, so Left's right edge becomes 80.
    switch (direction) {
    case DIR_TURNED_LEFT:
        left.top = up.bottom;
        right.bottom = up.top;
        up.right = left.left;
        down.left = left.right;
        break;
    case DIR_TURNED_RIGHT:
        left.bottom = up.top;
        right.top = up.bottom;
        up.left = left.right;
        down.right = left.left;
        break;
    default:
        left.right = up.left;
        right.left = up.right;
        up.bottom = left.top;
        down.top = left.bottom;
    }
    return 1;
}

int CScreenPad::LayoutDir1Portrait()
{
    PlaceButtons(PORTRAIT, DIR1_PORTRAIT);
    return JoinCross(DIR_UPRIGHT);
}

int CScreenPad::LayoutDir1Landscape()
{
    PlaceButtons(LANDSCAPE, DIR1_LANDSCAPE);
    return JoinCross(DIR_UPRIGHT);
}

int CScreenPad::LayoutDir2Portrait()
{
    PlaceButtons(PORTRAIT, DIR2_PORTRAIT);
    return JoinCross(DIR_TURNED_LEFT);
}

int CScreenPad::LayoutDir2Landscape()
{
    PlaceButtons(LANDSCAPE, DIR2_LANDSCAPE);
    return JoinCross(DIR_TURNED_LEFT);
}

int CScreenPad::LayoutDir3Portrait()
{
    PlaceButtons(PORTRAIT, DIR3_PORTRAIT);
    return JoinCross(DIR_TURNED_RIGHT);
}

int CScreenPad::LayoutDir3Landscape()
{
    PlaceButtons(LANDSCAPE, DIR3_LANDSCAPE);
    return JoinCross(DIR_TURNED_RIGHT);
}

int CScreenPad::Layout(int direction, int surface_width, int surface_height)
{
    const RECT surface{0, 0, surface_width, surface_height};
    SetArea(&surface);
    // A square surface counts as landscape.
    const bool portrait = surface_width < surface_height;
    switch (direction) {
    case DIR_TURNED_LEFT: return portrait ? LayoutDir2Portrait() : LayoutDir2Landscape();
    case DIR_TURNED_RIGHT: return portrait ? LayoutDir3Portrait() : LayoutDir3Landscape();
    default: return portrait ? LayoutDir1Portrait() : LayoutDir1Landscape();
    }
}

int CScreenPad::DrawButton(const RECT* r, u16 colour) const
{
    REQUIRE(r && this->i_graph);
    // CGraphics does not clip, and on a very small surface the rounding puts an edge outside.
    const int right = std::min<int>(r->right, i_graph->clip_right);
    const int bottom = std::min<int>(r->bottom, i_graph->clip_bottom);
    // A button wholly past the clip edge is skipped. The 1 turns inclusive edges into a width and
    // a height.
    if (r->left <= right && r->top <= bottom)
        i_graph->DrawRect(r->left, r->top, right - r->left + 1, bottom - r->top + 1, colour);
    return 1;
}

int CScreenPad::DrawAll() const
{
    for (int i = 0; i < SCREEN_BTN_MAX; ++i)
        DrawButton(&buttons[i], i == SCREEN_BTN_PAUSE ? RED : BLUE);
    return 1;
}

int CScreenPad::HitTest(int x, int y, int index) const
{
    REQUIRE(index >= 0 && index < SCREEN_BTN_MAX);
    const RECT& button = buttons[index];
    // Joined arms share a corner pixel, so a point there hits two of them, such as Up and Left.
    return x >= button.left && x <= button.right && y >= button.top && y <= button.bottom;
}
