// The on-screen key pad: the console's ten buttons and a pause button, outlined over the picture.
#pragma once

#include "core/types.h"
#include "lib/graphics.h"
#include "platform/types.h"

enum ScreenButton {
    SCREEN_BTN_UP,
    SCREEN_BTN_DOWN,
    SCREEN_BTN_LEFT,
    SCREEN_BTN_RIGHT,
    SCREEN_BTN_SELECT,
    SCREEN_BTN_START,
    SCREEN_BTN_B,
    SCREEN_BTN_A,
    SCREEN_BTN_L,
    SCREEN_BTN_R,
    SCREEN_BTN_PAUSE,
    SCREEN_BTN_MAX
};

// The pad's rectangles include their right and bottom edges.
class CScreenPad {
public:
    int ref_width;
    int ref_height;
    RECT area;
    RECT buttons[SCREEN_BTN_MAX];
    CGraphics* i_graph; // not owned

    CScreenPad() { Init(); }
    virtual ~CScreenPad() { Destroy(); }

    int Init() { return Reset(); }
    int Destroy() { return Reset(); }
    int Reset();

    // Layouts are given in a reference frame, which is mapped onto the area.
    int SetArea(const RECT* r);
    int SetRefSize(int width, int height);
    int PlaceButton(int x, int y, int width, int height, RECT* pr) const;

    // The layout for a whole surface that shows the picture in `direction`.
    int Layout(int direction, int surface_width, int surface_height);

    int LayoutDir1Portrait();
    int LayoutDir1Landscape();
    int LayoutDir2Portrait();
    int LayoutDir2Landscape();
    int LayoutDir3Portrait();
    int LayoutDir3Landscape();

    int DrawButton(const RECT* r, u16 colour) const;
    int DrawAll() const;
    int HitTest(int x, int y, int index) const;

private:
    void PlaceButtons(POINT ref_size, const POINT (&corners)[SCREEN_BTN_MAX]);
    int JoinCross(int direction);
};

extern CScreenPad g_screen_pad;
