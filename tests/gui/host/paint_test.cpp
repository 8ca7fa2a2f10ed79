// The full repaint read back from the back buffer: frames by style, layered and not, the nine-grid
// shadow, image placements, controls over the background, and the average colour.
#include "host_fixture.h"

#include "resources/resource_ids.h"

namespace hosttest {
namespace {

constexpr int W = 200, H = 150;
constexpr std::uint32_t kColour = 0x3366CC;   // 0x00BBGGRR: red CC, green 66, blue 33

std::uint32_t argbOf(std::uint32_t colour, int alpha) { return argbFromColour(colour, alpha); }

TEST_F(HostTest, FrameStylesOnOrdinaryAndLayeredWindows) {
    struct Case {
        const char* name;
        std::int32_t frameStyle;
        std::optional<std::int32_t> alpha;
    } cases[] = {
        {"square, ordinary", 0, std::nullopt}, {"rounded, ordinary", 7, std::nullopt},
        {"square, layered", 0, 200},           {"rounded, layered", 7, 200},
        {"rounded style 3 is style 7", 3, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = makeWindow(W, H);
        TestHost host;
        AttachArgs args;
        args.style = 0;
        args.colour = kColour;
        args.frameStyle = c.frameStyle;
        args.alpha = c.alpha;
        ASSERT_EQ(host.attach(window, args), 1);
        const bool layered = c.alpha.has_value();
        const std::uint32_t fill = premultiplied(argbOf(kColour, layered ? *c.alpha : 255));
        const std::uint32_t outline1 = over(argbOf(0x606060, 204), fill);
        const std::uint32_t outline2 = over(argbOf(0xFFFFFF, 102), fill);

        // Left edge, halfway down: rings (layered only), outline 1, outline 2, background.
        EXPECT_TRUE(closeTo(host.buffer(6, 75), outline1));
        EXPECT_TRUE(closeTo(host.buffer(7, 75), outline2));
        EXPECT_TRUE(closeTo(host.buffer(8, 75), fill));
        EXPECT_TRUE(closeTo(host.buffer(100, 75), fill));
        // Right edge: outline 1 at W - 7, outline 2 at W - 8.
        EXPECT_TRUE(closeTo(host.buffer(W - 7, 75), outline1));
        EXPECT_TRUE(closeTo(host.buffer(W - 8, 75), outline2));
        EXPECT_TRUE(closeTo(host.buffer(100, H - 7), outline1));
        const int ringAlphas[] = {45, 25, 10, 5};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(closeTo(host.buffer(5 - i, 75), layered ? std::uint32_t(ringAlphas[i]) << 24 : 0, 1))
                << "ring " << i + 1;
        EXPECT_EQ(host.buffer(1, 75), 0u);
        EXPECT_TRUE(closeTo(host.buffer(W - 5, 75), layered ? 25u << 24 : 0, 1));
        // Corner: the square outline reaches (6, 6); the rounded one leaves it outside the clip.
        if (c.frameStyle == 0) {
            EXPECT_TRUE(closeTo(host.buffer(6, 6), outline1));
        } else {
            EXPECT_LE(alphaOf(host.buffer(6, 6)), 45);
        }
        // Three pixels below the corner the square ring 1 runs straight; the rounded one has not begun.
        if (layered) {
            const int ring1 = alphaOf(host.buffer(5, 8));
            if (c.frameStyle == 0)
                EXPECT_NEAR(ring1, 45, 1);
            else
                EXPECT_LT(ring1, 40);
        }

        // The background layer holds the same picture (no controls here).
        EXPECT_EQ(host.background(6, 75), host.buffer(6, 75));
        EXPECT_EQ(host.background(100, 75), host.buffer(100, 75));
        // Controls are clipped to region (7, 3) / (7, 0).
        EXPECT_NE(host.h().clipRegion, nullptr);

        // Only an ordinary window gets a window region: square or rounded.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetWindowRgn(window, region);
        if (layered) {
            EXPECT_EQ(kind, ERROR);
        } else {
            EXPECT_NE(kind, ERROR);
            EXPECT_TRUE(PtInRegion(region, 6, 75));
            EXPECT_FALSE(PtInRegion(region, 5, 75));
            EXPECT_TRUE(PtInRegion(region, W - 7, 75));
            EXPECT_FALSE(PtInRegion(region, W - 4, 75));
            EXPECT_EQ(PtInRegion(region, 6, 6) != 0, c.frameStyle == 0);
        }
        DeleteObject(region);
    }
}

TEST_F(HostTest, FrameColourTintsTheRings) {
    HWND window = makeWindow(W, H);
    TestHost host;
    setFrameColor(host.handle(), 0x0000FF);   // red, stored only
    AttachArgs args;
    args.style = 0;
    args.alpha = 255;
    ASSERT_EQ(host.attach(window, args), 1);
    EXPECT_TRUE(closeTo(host.buffer(5, 75), 0x2D2D0000, 1));   // red at alpha 45, premultiplied
    setFrameColor(host.handle(), -1);
    EXPECT_TRUE(closeTo(host.buffer(5, 75), 0x2D2D0000, 1));   // takes effect at the next repaint
    paintAll(host.handle(), nullptr, 0, 0, 0, -1, 0, 1, 0);
    EXPECT_TRUE(closeTo(host.buffer(5, 75), 0x2D000000, 1));
    EXPECT_EQ(frameStyle(host.handle(), 0, 0), 7);
    EXPECT_EQ(frameStyle(host.handle(), 0, 1), 0);
}

TEST_F(HostTest, FrameStyleOneWithoutImageIsFullyTransparent) {
    for (std::optional<std::int32_t> alpha : {std::optional<std::int32_t>{}, std::optional<std::int32_t>{255}}) {
        SCOPED_TRACE(alpha ? "layered" : "ordinary");
        HWND window = makeWindow(W, H);
        TestHost host;
        AttachArgs args;
        args.style = 0;
        args.colour = kColour;
        args.frameStyle = 1;
        args.alpha = alpha;
        ASSERT_EQ(host.attach(window, args), 1);
        for (int y = 0; y < H; y += 7)
            for (int x = 0; x < W; x += 7) ASSERT_EQ(host.buffer(x, y), 0u) << x << "," << y;
        EXPECT_EQ(host.h().clipRegion, nullptr);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetWindowRgn(window, region), ERROR);
        DeleteObject(region);
    }
}

TEST_F(HostTest, ShadowImageAsANineGridOverALayeredWindow) {
    rt::ByteBlock* shadow = rt::embeddedBlock(IDR_SHADOW_IMAGE);
    ASSERT_NE(shadow, nullptr) << "the program's images are not linked in";
    HWND window = makeWindow(550, 408);
    TestHost host;
    AttachArgs args;
    args.image = shadow;
    args.style = 0;
    args.alpha = 255;
    args.frameStyle = 1;
    args.nineGrid = Ex_Rect{18, 18, 164, 164};
    ASSERT_EQ(host.attach(window, args), 1);
    rt::release(shadow);
    EXPECT_NE(host.h().backgroundImage, nullptr);

    // The image's shadow band: column 14 at alpha 100 (left cell, not stretched across), column 185
    // at alpha 137 (right cell, 36 wide, from x 514), row 5 at alpha 12 (top cell); black throughout.
    EXPECT_TRUE(closeTo(host.buffer(14, 204), 100u << 24, 12));
    EXPECT_TRUE(closeTo(host.buffer(514 + 21, 204), 137u << 24, 12));
    EXPECT_TRUE(closeTo(host.buffer(275, 5), 12u << 24, 6));
    // The band runs on without fading where a stretched cell meets a fixed one. Wine's GDI+ leaves
    // the very first column (row) of a stretched cell empty, so x 18 (y 18) is not looked at.
    const auto alphaAt = [&](int x, int y) { return int(host.buffer(x, y) >> 24); };
    for (int x : {17, 19, 530, 531, 532})
        EXPECT_NEAR(alphaAt(x, 5), alphaAt(275, 5), 4) << "top band at x " << x;
    for (int y : {17, 19, 378, 379, 380})
        EXPECT_NEAR(alphaAt(5, y), alphaAt(5, 204), 4) << "left band at y " << y;
    // Outside the shadow and in the whole centre: nothing.
    EXPECT_EQ(host.buffer(0, 0), 0u);
    EXPECT_EQ(host.buffer(549, 407), 0u);
    for (int y = 30; y < 360; y += 11)
        for (int x = 30; x < 500; x += 13) ASSERT_EQ(host.buffer(x, y), 0u) << x << "," << y;

    if (const char* wait = std::getenv("QORV_SHOT_WAIT_MS")) {
        // Time for a screenshot from outside, over a white window: without a compositor the
        // transparent pixels are holes that show what lies below.
        HWND below = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | SS_WHITERECT, 50, 30, 650, 470,
                                     nullptr, nullptr, nullptr, nullptr);
        ShowWindow(below, SW_SHOWNOACTIVATE);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const DWORD until = GetTickCount() + DWORD(std::atoi(wait));
        MSG message;
        while (GetTickCount() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(20);
        }
        DestroyWindow(below);
    }
}

TEST_F(HostTest, ImagePlacements) {
    constexpr Gdiplus::ARGB kRed = 0xFFFF0000;
    constexpr std::uint32_t kBlueColour = 0xFF0000;   // 0x00BBGGRR
    const std::uint32_t blue = premultiplied(argbOf(kBlueColour, 255));
    const std::uint32_t red = premultiplied(kRed);
    enum Look { Red, Blue, MostlyBlue };
    struct Probe {
        int x, y;
        Look look;
    };
    struct Case {
        const char* name;
        std::int32_t placement;
        bool gradients;
        std::vector<Probe> probes;
    } cases[] = {
        {"0: own size at (5, 5)", 0, false,
         {{10, 10, Red}, {44, 34, Red}, {43, 20, Red}, {20, 33, Red}, {45, 20, Blue}, {20, 35, Blue}}},
        {"0 with gradients: bottom and right edges fade to the colour", 0, true,
         {{10, 10, Red}, {15, 15, Red}, {43, 20, MostlyBlue}, {20, 33, MostlyBlue}}},
        {"1: stretched into the inner rectangle", 1, true, {{10, 10, Red}, {180, 130, Red}, {100, 75, Red}}},
        {"2: centred", 2, false,
         {{80, 60, Red}, {119, 89, Red}, {79, 75, Blue}, {120, 75, Blue}, {100, 59, Blue}}},
        {"5: no image, only the colour", 5, false, {{10, 10, Blue}, {100, 75, Blue}}},
    };
    rt::ByteBlock* png = solidPng(40, 30, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = makeWindow(W, H);
        TestHost host;
        AttachArgs args;
        args.image = png;
        args.colour = kBlueColour;
        args.style = 0;
        args.placement = c.placement;
        args.edgeGradients = c.gradients;
        ASSERT_EQ(host.attach(window, args), 1);
        for (const Probe& p : c.probes) {
            const std::uint32_t pixel = host.buffer(p.x, p.y);
            if (p.look == MostlyBlue)
                EXPECT_GT(channel(pixel, 0), 2 * channel(pixel, 16)) << std::hex << pixel << " at " << std::dec << p.x << "," << p.y;
            else
                EXPECT_TRUE(closeTo(pixel, p.look == Red ? red : blue, 4)) << p.x << "," << p.y;
        }
    }
    rt::release(png);
}

TEST_F(HostTest, ImageColourAndLayeredOpacity) {
    rt::ByteBlock* png = solidPng(40, 30, 0xFF00FF00);   // green
    // Without a colour the background takes the image's average colour.
    HWND first = makeWindow(W, H);
    TestHost averaged;
    AttachArgs args;
    args.image = png;
    args.style = 0;
    ASSERT_EQ(averaged.attach(first, args), 1);
    EXPECT_EQ(averaged.h().backgroundColor, 0x00FF00u);
    EXPECT_TRUE(closeTo(averaged.buffer(150, 100), premultiplied(argbOf(0x00FF00, 255))));

    // A layered window with an image gets its background at the window's alpha, while the outline
    // keeps its own alpha over it.
    HWND second = makeWindow(W, H);
    TestHost layered;
    args.colour = 0xFF8800;
    args.alpha = 128;
    ASSERT_EQ(layered.attach(second, args), 1);
    EXPECT_EQ(layered.h().backgroundColor, 0xFF8800u);
    const std::uint32_t half = premultiplied((argbOf(0xFF8800, 255) & 0x00FFFFFF) | 128u << 24);
    EXPECT_TRUE(closeTo(layered.buffer(150, 100), half, 4));
    EXPECT_TRUE(closeTo(layered.buffer(20, 20), premultiplied(0x8000FF00), 4));
    EXPECT_TRUE(closeTo(layered.buffer(6, 100), over(argbOf(0x606060, 204), half), 4));
    rt::release(png);
}

TEST_F(HostTest, ABorrowedBackgroundIsDroppedWithItsSourceWindow) {
    rt::ByteBlock* png = solidPng(40, 30, 0xFFFF0000);
    HWND sourceWindow = makeWindow(W, H);
    TestHost source;
    AttachArgs sourceArgs;
    sourceArgs.image = png;
    sourceArgs.colour = 0xFF0000;   // blue
    sourceArgs.style = 0;
    ASSERT_EQ(source.attach(sourceWindow, sourceArgs), 1);

    HWND window = makeWindow(W, H);
    TestHost borrower;
    AttachArgs args;
    args.style = 0;
    args.backgroundSource = sourceWindow;
    ASSERT_EQ(borrower.attach(window, args), 1);
    EXPECT_EQ(borrower.h().backgroundImage, source.h().backgroundImage);
    EXPECT_TRUE(closeTo(borrower.buffer(10, 10), 0xFFFF0000, 4));

    // The source's window goes and takes its image along; the borrower keeps only the colour.
    DestroyWindow(sourceWindow);
    EXPECT_EQ(source.h().backgroundImage, nullptr);
    SetWindowPos(window, nullptr, 0, 0, W + 10, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(borrower.h().backgroundSource, nullptr);
    EXPECT_EQ(borrower.h().backgroundImage, nullptr);
    EXPECT_TRUE(closeTo(borrower.buffer(10, 10), premultiplied(argbOf(0xFF0000, 255)), 4));
    rt::release(png);
}

TEST_F(HostTest, ControlsAreDrawnOverTheBackgroundAndToldOfIt) {
    HWND window = makeWindow(W, H);
    TestControl plain(window, nullptr, {20, 20, 30, 20}, 0xFFFF0000);
    TestControl hidden(window, nullptr, {60, 20, 30, 20}, 0xFFFF0000);
    TestControl disabled(window, nullptr, {100, 20, 30, 20}, 0xFF00FF00);
    TestControl parent(window, nullptr, {20, 60, 40, 40}, 0xFF0000FF);
    TestControl child(window, nullptr, {40, 80, 40, 40}, 0xFFFFFFFF);   // half outside its parent
    hidden.control().visible = 2;
    disabled.control().disabled = 1;
    parent.control().firstChild = parent.control().lastChild = child.handle();
    child.control().parent = parent.handle();
    TestHost host;
    linkTopLevel(host.h(), {&plain, &hidden, &disabled, &parent});
    deliveries.clear();
    disabledAlphaAnswer = -1;
    AttachArgs args;
    args.style = 0;
    args.colour = 0x000000;
    ASSERT_EQ(host.attach(window, args), 1);

    const std::uint32_t black = premultiplied(argbOf(0, 255));
    EXPECT_TRUE(closeTo(host.buffer(30, 30), 0xFFFF0000));
    EXPECT_TRUE(closeTo(host.buffer(70, 30), black));
    EXPECT_TRUE(closeTo(host.buffer(110, 30), over(0x7F00FF00, black), 4));   // half of 255
    EXPECT_TRUE(closeTo(host.buffer(50, 90), 0xFFFFFFFF));   // the child inside its parent
    EXPECT_TRUE(closeTo(host.buffer(70, 90), black));        // and clipped outside it
    // The background layer has no controls.
    EXPECT_TRUE(closeTo(host.background(30, 30), black));

    // Attaching tells every visible control that the background changed; a size change does not.
    auto told = [](Handle control) {
        for (const Delivery& d : deliveries)
            if (d.control == control && d.message == Ex_MsgBackgroundChanged) return true;
        return false;
    };
    EXPECT_TRUE(told(plain.handle()));
    EXPECT_TRUE(told(child.handle()));
    EXPECT_FALSE(told(hidden.handle()));
    deliveries.clear();
    SetWindowPos(window, nullptr, 0, 0, W + 20, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(told(plain.handle()));
    EXPECT_TRUE(closeTo(host.buffer(30, 30), 0xFFFF0000));

    // A disabled control that answers anything but -1 keeps its alpha.
    disabledAlphaAnswer = 0;
    paintAll(host.handle(), nullptr, 0, 0, 0, -1, 0, 1, 0);
    EXPECT_TRUE(closeTo(host.buffer(110, 30), 0xFF00FF00));
    DestroyWindow(window);
}

TEST(AverageColour, SumsEveryPixelWithoutOverflow) {
    EXPECT_EQ(averageColour(nullptr, nullptr), 0u);

    // Two columns: red 0x10/0x30 and blue 0x20/0x41 average to 0x20 and 0x30 (truncated).
    Gdiplus::GpBitmap* halves = solidBitmap(2, 3, 0xFF102000);
    for (int y = 0; y < 3; ++y) gp::GdipBitmapSetPixel(halves, 1, y, 0xFF304041);
    EXPECT_EQ(averageColour(nullptr, halves), 0x203020u);
    gp::GdipDisposeImage(halves);

    // 3000 × 3000 white pixels: a per-channel sum above what 32 bits hold.
    Gdiplus::GpBitmap* large = solidBitmap(3000, 3000, 0xFFFFFFFF);
    EXPECT_EQ(averageColour(nullptr, large), 0xFFFFFFu);
    gp::GdipDisposeImage(large);
}

}  // namespace
}  // namespace hosttest
