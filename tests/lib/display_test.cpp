#include "lib/directdraw.h"
#include "lib/graphics.h"
#include "tests/lib/form_fixture.h"

namespace {

// Where a picture's pixels lie in memory, all in pixels.
struct Geometry {
    const char* name;
    int origin;
    int x_step;
    int line_step;

    int index(int x, int y) const { return origin + x * x_step + y * line_step; }
};

constexpr int PADDING = 3;

std::vector<Geometry> geometries(int width, int height)
{
    return {
        {"plain", 0, 1, width},
        {"padded", 0, 1, width + PADDING},
        {"upside down", width * height - 1, -1, -width},
        {"turned left", (width - 1) * (height + PADDING), -(height + PADDING), 1},
        {"turned right", height - 1, height, -1},
    };
}

// Room for any of the geometries.
std::vector<uint16_t> blank_memory(int width, int height)
{
    return std::vector<uint16_t>((width + PADDING) * (height + PADDING), '.');
}

TEST(Graphics, DrawsTheSamePictureWhateverTheLayout)
{
    // clang-format off
    const Texts picture = {
        "rrrr..v",
        "r..r..v",
        "r..r.p.",
        "rrrr...",
        "..hhhhh",
    };
    // clang-format on
    const int width = picture[0].size(), height = picture.size();
    for (const Geometry& geometry : geometries(width, height)) {
        std::vector<uint16_t> memory = blank_memory(width, height);
        std::vector<uint16_t> expected = memory;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                expected[geometry.index(x, y)] = picture[y][x];
        }

        CGraphics graphics;
        graphics.SetVram(&memory[geometry.origin]);
        graphics.SetSize(width, height);
        graphics.SetSteps(geometry.x_step, geometry.line_step);
        graphics.DrawRect(0, 0, 4, 4, 'r');
        graphics.DrawRect(5, 2, 1, 1, 'p');
        graphics.HLine(2, 4, 5, 'h');
        graphics.VLine(6, 0, 2, 'v');
        graphics.HLine(1, 1, 0, '!');
        graphics.VLine(1, 1, -1, '!');
        EXPECT_EQ(memory, expected) << geometry.name;
    }
}

TEST(Graphics, NeedsABufferAndASizeAndTakesPlainRowsByDefault)
{
    DebugLog log;
    std::vector<uint16_t> memory(320 * 240);
    CGraphics graphics;
    graphics.HLine(0, 0, 1, 1);
    graphics.SetVram(memory.data());
    graphics.VLine(0, 0, 1, 1);
    EXPECT_EQ(memory[0], 0);
    EXPECT_EQ(log.failed_checks(),
              (Texts{"this->vram", "this->screen_width > 0 && this->screen_height > 0"}));

    graphics.SetSize(320, 240);
    EXPECT_EQ(graphics.GetPixelAddr(3, 2), &memory[643]);
    graphics.SetClipRect(-5, 7, 1000, -1);
    EXPECT_EQ((Edges{graphics.clip_left, graphics.clip_top, graphics.clip_right, graphics.clip_bottom}),
              (Edges{0, 7, 319, 0}));
}

// Stands in for a device's surface: the platform's own is always plain.
class MemorySurface final : public IDirectDrawSurface {
public:
    explicit MemorySurface(uint16_t* origin) : origin(origin) {}

    HRESULT Lock(const RECT*, DDSURFACEDESC* description, DWORD, HANDLE) override
    {
        if (std::exchange(locked, true))
            return DDERR_SURFACEBUSY;
        description->lpSurface = origin;
        return DD_OK;
    }
    HRESULT Unlock(const RECT*) override { return std::exchange(locked, false) ? DD_OK : DDERR_NOTLOCKED; }
    DWORD Release() override { return 0; }

    bool locked = false;

private:
    uint16_t* origin;
};

class Display : public FormFixture {
protected:
    static constexpr int WIDTH = 240;
    static constexpr int HEIGHT = 260;

    Display()
    {
        resize({WIDTH, HEIGHT});
        pump();
        CDirectDraw::LoadDDraw();
        screen.Init();
    }
    ~Display() override
    {
        screen.Destroy();
        CDirectDraw::FreeDDraw();
    }

    CDirectDraw screen;
};

TEST_F(Display, ShowsWhatIsDrawnIntoTheBackBufferAtTheFlip)
{
    constexpr uint16_t RED = 0xF800;
    ASSERT_TRUE(screen.Create(form.hwnd));
    EXPECT_EQ(screen.bit_count, 16);
    screen.graph->DrawRect(10, 20, WIDTH - 10, HEIGHT - 20, RED);
    EXPECT_NE(pixel(10, 20), RED);
    ASSERT_TRUE(screen.Flip());
    EXPECT_EQ(pixel(10, 20), RED);
    EXPECT_EQ(pixel(11, 21), 0);
    EXPECT_EQ(pixel(WIDTH - 1, HEIGHT - 1), RED);

    screen.ClearBackBuffer();
    screen.Flip();
    EXPECT_EQ(pixel(WIDTH - 1, HEIGHT - 1), 0);
}

TEST_F(Display, FlipsEveryPixelToItsPlaceWhateverTheLayout)
{
    ASSERT_TRUE(screen.Create(form.hwnd));
    IDirectDrawSurface* const real_surface = screen.surface;
    for (const Geometry& geometry : geometries(WIDTH, HEIGHT)) {
        std::vector<uint16_t> memory = blank_memory(WIDTH, HEIGHT);
        std::vector<uint16_t> expected = memory;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            screen.back_buffer[i] = expected[geometry.index(i % WIDTH, i / WIDTH)] = i;

        MemorySurface surface(&memory[geometry.origin]);
        screen.surface = &surface;
        screen.x_pitch = geometry.x_step * 2;
        screen.pitch = geometry.line_step * 2;
        EXPECT_TRUE(screen.Flip());
        EXPECT_TRUE(memory == expected) << geometry.name;
        EXPECT_FALSE(surface.locked);

        surface.locked = true;
        EXPECT_FALSE(screen.Flip());
        EXPECT_EQ(log.failed_checks(), Texts{"hr == DD_OK"});
    }
    screen.surface = real_surface;
}

TEST_F(Display, CanBeTakenAgainAfterAReleaseButNotBefore)
{
    AllocationTrace trace;
    ASSERT_TRUE(screen.Create(form.hwnd));
    EXPECT_FALSE(screen.Create(form.hwnd));
    EXPECT_EQ(log.failed_checks(), Texts{"this->m_pdd == NULL"});
    EXPECT_TRUE(screen.Flip());

    screen.Release();
    EXPECT_EQ(trace.allocations_of("pixel_type"), 1);
    EXPECT_EQ(trace.live_blocks(), 0);
    EXPECT_FALSE(screen.HasBackBuffer());
    EXPECT_EQ(std::pair(screen.GetWidth(), screen.GetHeight()), std::pair(WIDTH, HEIGHT));
    EXPECT_EQ(screen.graph->vram, nullptr);
    EXPECT_TRUE(screen.ClearBackBuffer());
    EXPECT_FALSE(screen.Flip());

    resize({320, 240});
    pump();
    ASSERT_TRUE(screen.Create(form.hwnd));
    EXPECT_EQ(std::pair(screen.GetWidth(), screen.GetHeight()), std::pair(320, 240));
}

TEST_F(Display, NeedsItsLibraryAndALiveWindow)
{
    EXPECT_FALSE(CDirectDraw::LoadDDraw());
    EXPECT_FALSE(screen.Create(nullptr));
    const HWND stale = add<CStatic>().hwnd;
    DestroyWindow(stale);
    EXPECT_FALSE(screen.Create(stale));
    EXPECT_FALSE(screen.HasBackBuffer());
    screen.Release();

    CDirectDraw::FreeDDraw();
    EXPECT_FALSE(screen.Create(form.hwnd));
    EXPECT_EQ(log.failed_checks(),
              (Texts{"CDirectDraw::m_hDD == NULL", "hwnd", "hr == DD_OK", "CDirectDraw::m_hDD"}));
}

} // namespace
