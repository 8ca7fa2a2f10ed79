// Composition into a host's back buffer, read back through the DIB section's own bits: the alpha model,
// which controls are drawn and how (alpha, disabled, hidden, clipped, transitions), the host's clip
// region, the restore of fractional dirty rectangles, and the drawing routines it is built from.
#include <cmath>
#include <cstring>

#include "host_fixture.h"
#include "ui_host/host_paint.h"
#include "ui_host/text_image.h"

namespace {

using namespace comptest;

// GDI+ on a memory DC holding a 32-bit DIB section writes premultiplied ARGB (what UpdateLayeredWindow
// takes): a translucent fill, an image with alpha and anti-aliased text, each on a transparent buffer.
TEST(AlphaModel, GdiplusOnTheBackBufferWritesPremultipliedAlpha) {
    Dib buffer(96, 32);
    buffer.fill(0);
    Gdiplus::GpGraphics* graphics = graphicsOnDc(buffer.dc());
    ASSERT_NE(graphics, nullptr);

    Gdiplus::GpSolidFill* brush = nullptr;
    gp::GdipCreateSolidFill(0x80FF0000, &brush);
    gp::GdipFillRectangleI(graphics, brush, 0, 0, 16, 16);
    gp::GdipDeleteBrush(brush);

    Gdiplus::GpBitmap* image = solidBitmap(16, 16, 0x8000FF00);
    gp::GdipDrawImageRectI(graphics, image, 16, 0, 16, 16);
    gp::GdipDisposeImage(image);

    Gdiplus::GpFontFamily* family = nullptr;
    ASSERT_EQ(gp::GdipCreateFontFamilyFromName(L"Tahoma", nullptr, &family), Gdiplus::Ok);
    Gdiplus::GpFont* font = nullptr;
    gp::GdipCreateFont(family, 20, Gdiplus::FontStyleBold, Gdiplus::UnitPixel, &font);
    gp::GdipDeleteFontFamily(family);
    ASSERT_NE(font, nullptr);
    gp::GdipCreateSolidFill(0xFFFFFFFF, &brush);
    Gdiplus::RectF layout(32, 0, 64, 32);
    gp::GdipDrawString(graphics, L"Qv", -1, font, &layout, nullptr, brush);
    gp::GdipDeleteBrush(brush);
    gp::GdipDeleteFont(font);
    gp::GdipDeleteGraphics(graphics);

    EXPECT_TRUE(closeTo(buffer.at(8, 8), 0x80800000)) << "red at alpha 128";
    EXPECT_TRUE(closeTo(buffer.at(24, 8), 0x80008000)) << "green image at alpha 128";
    EXPECT_EQ(buffer.at(40, 30), 0u) << "untouched pixels stay transparent";
    int opaque = 0, partial = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 96; ++x) {
            const std::uint32_t p = buffer.at(x, y);
            const int a = channel(p, 24);
            // premultiplied white: every colour channel equals the alpha
            ASSERT_TRUE(channel(p, 16) == a && channel(p, 8) == a && channel(p, 0) == a)
                << std::hex << "text pixel 0x" << p << " at " << std::dec << x << "," << y;
            opaque += a == 255;
            partial += a > 0 && a < 255;
        }
    EXPECT_GT(opaque, 10);
    EXPECT_GT(partial, 0) << "anti-aliased edges carry partial alpha";
}

// The colour a translucent layer of `top` at `alpha` gives over the opaque `below`.
std::uint32_t over(std::uint32_t below, std::uint32_t top, int alpha) {
    std::uint32_t out = 0xFF000000;
    for (int shift : {0, 8, 16}) {
        const int v = (channel(top, shift) * alpha + channel(below, shift) * (255 - alpha) + 127) / 255;
        out |= std::uint32_t(v) << shift;
    }
    return out;
}

// A host clip region: the whole 200 × 100 window but a cut-out (a rounded frame's corner, in effect).
Gdiplus::GpRegion* regionWithout(Gdiplus::GpRectF cutOut) {
    Gdiplus::GpRegion* region = nullptr;
    Gdiplus::GpRectF all(0, 0, 200, 100);
    if (gp::GdipCreateRegionRect(&all, &region) != Gdiplus::Ok) return nullptr;
    gp::GdipCombineRegionRect(region, &cutOut, Gdiplus::CombineModeExclude);
    return region;
}

class Composition : public ::testing::Test {
protected:
    HostSurfaces host{200, 100, kBlue};
    Controls controls{host};
};

TEST_F(Composition, DisabledControlIsDrawnAtHalfAlphaOnlyWhenItAnswersMinusOne) {
    struct Case {
        Word answer;
        int alpha;
        std::uint32_t expected;
    } cases[] = {
        {-1, 255, over(kBlue, kRed, 127)},
        {0, 255, kRed},
        {1, 255, kRed},
        {-1, 200, over(kBlue, kRed, 100)},
    };
    Handle c = controls.add(1, {20, 20, 40, 40}, kRed);
    Controls::of(c).disabled = 1;
    for (const Case& k : cases) {
        consultations.clear();
        Controls::test(c).answer = k.answer;
        Controls::of(c).alpha = k.alpha;
        host.blitAll();
        EXPECT_TRUE(closeTo(host.buffer.at(30, 30), k.expected)) << "answer " << k.answer << " alpha " << k.alpha;
        ASSERT_EQ(consultations.size(), 1u);
        EXPECT_EQ(consultations[0].message, Word{Ex_MsgDisabledAlpha});
        EXPECT_EQ(consultations[0].wParam, 0);
        EXPECT_EQ(consultations[0].lParam, 1);
    }
}

TEST_F(Composition, OnlyControlsWhoseVisibleFieldIsOneAreDrawnWithTheirChildren) {
    Handle shown = controls.add(1, {10, 10, 20, 20}, kRed);
    Handle hidden = controls.add(2, {50, 10, 20, 20}, kRed);
    Handle two = controls.add(3, {90, 10, 20, 20}, kRed);
    Handle child = controls.add(4, {55, 15, 10, 10}, kGreen, hidden);
    Controls::of(hidden).visible = 0;
    Controls::of(two).visible = 2;
    for (Handle h : {shown, hidden, two, child}) {
        Controls::of(h).disabled = 1;   // consulted when drawn
        Controls::test(h).answer = 0;   // at full alpha
    }
    host.blitAll();
    EXPECT_EQ(host.buffer.at(20, 20), kRed);
    EXPECT_EQ(host.buffer.at(52, 12), kBlue) << "visible 0";
    EXPECT_EQ(host.buffer.at(60, 20), kBlue) << "child of a hidden control";
    EXPECT_EQ(host.buffer.at(100, 20), kBlue) << "visible 2";
    EXPECT_EQ(Controls::consulted(Ex_MsgDisabledAlpha), std::vector<int>{1});
}

TEST_F(Composition, ControlThatOnlyTouchesTheDirtyRectangleIsSkippedWithItsSubtree) {
    Handle touching = controls.add(1, {50, 0, 30, 30}, kRed);    // its left edge is the dirty right edge
    Handle child = controls.add(2, {40, 5, 20, 20}, kGreen, touching);  // reaches into the dirty rectangle
    Handle below = controls.add(3, {0, 50, 30, 30}, kRed);       // its top edge is the dirty bottom edge
    Handle overlapping = controls.add(4, {49, 40, 10, 5}, kRed); // one pixel inside
    for (Handle h : {touching, child, below, overlapping}) Controls::of(h).disabled = 1;
    host.blit({0, 0, 50, 50});
    EXPECT_EQ(Controls::consulted(Ex_MsgDisabledAlpha), std::vector<int>{4});
    EXPECT_EQ(host.buffer.at(45, 10), kBlue);
}

TEST_F(Composition, ChildrenAreClippedToTheirParent) {
    Handle parent = controls.add(1, {20, 20, 40, 40}, kGreen);
    controls.add(2, {50, 30, 40, 20}, kRed, parent);   // sticks out of its parent to the right
    controls.add(3, {100, 20, 20, 20}, kWhite);       // a later sibling is drawn unclipped
    host.blitAll();
    EXPECT_EQ(host.buffer.at(30, 30), kGreen);
    EXPECT_EQ(host.buffer.at(55, 35), kRed);
    EXPECT_EQ(host.buffer.at(59, 49), kRed);
    EXPECT_EQ(host.buffer.at(60, 35), kBlue) << "outside the parent";
    EXPECT_EQ(host.buffer.at(85, 45), kBlue) << "outside the parent";
    EXPECT_EQ(host.buffer.at(110, 30), kWhite);
}

// A rounded host clips controls to its region; a control with children in front of a later sibling
// must leave that region in force for the sibling, in a partial redraw and in the full repaint.
TEST_F(Composition, HostClipRegionStaysInForceForSiblingsAfterAControlWithChildren) {
    host.host().clipRegion = regionWithout({180, 0, 20, 10});
    ASSERT_NE(host.host().clipRegion, nullptr);

    Handle parent = controls.add(1, {100, 0, 50, 50}, kGreen);
    controls.add(2, {110, 10, 10, 10}, kRed, parent);
    controls.add(3, {150, 0, 50, 50}, kWhite);   // covers the cut-out corner
    struct Case {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"partial redraw", [&] { host.blitAll(); }},
        {"full repaint",
         [&] {
             setClipRegion(host.graphics(), host.host().clipRegion, Gdiplus::CombineModeReplace);
             drawAllControls(host.host().firstChild, host.graphics(), false);
             resetClip(host.graphics());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.buffer.fill(kBlue);
        c.draw();
        EXPECT_EQ(host.buffer.at(115, 15), kRed);
        EXPECT_EQ(host.buffer.at(170, 30), kWhite);
        EXPECT_EQ(host.buffer.at(190, 5), kBlue) << "the sibling drew into the region's cut-out";
        EXPECT_EQ(host.buffer.at(190, 15), kWhite);
    }
}

// A redraw composed at once while another composition runs (a control that asks for it while it is
// drawn) leaves the enclosing composition its clip: the later sibling stays inside the dirty
// rectangle and out of the host region's cut-out.
TEST_F(Composition, ANestedRedrawLeavesTheEnclosingClipInForce) {
    host.host().clipRegion = regionWithout({180, 0, 20, 10});
    ASSERT_NE(host.host().clipRegion, nullptr);
    Handle asks = controls.add(1, {0, 0, 20, 20}, kRed);
    Controls::of(asks).disabled = 1;   // consulted while it is drawn
    controls.add(2, {150, 0, 50, 50}, kWhite);
    int nested = 0;
    onConsulted[1] = [&](const Consultation& c) {
        if (c.message == Ex_MsgDisabledAlpha && nested++ == 0) host.blit({0, 60, 10, 10});
    };
    host.buffer.fill(kGreen);
    host.blit({0, 0, 185, 100});
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(host.buffer.at(170, 30), kWhite);
    EXPECT_EQ(host.buffer.at(182, 5), kBlue) << "the sibling drew into the region's cut-out";
    EXPECT_EQ(host.buffer.at(190, 30), kGreen) << "the sibling drew outside the dirty rectangle";
}

// A dirty rectangle at fractional coordinates is restored over every pixel it touches, so a
// translucent control composed into it again and again never builds up.
TEST_F(Composition, FractionalDirtyRectangleNeverBuildsUpTranslucentControls) {
    Handle c = controls.add(1, {0, 0, 200, 100}, kRed);
    Controls::of(c).alpha = 127;
    host.blitAll();
    const std::uint32_t once = host.buffer.at(50, 50);
    ASSERT_TRUE(closeTo(once, over(kBlue, kRed, 127)));
    for (int i = 0; i < 5; ++i) host.blit({10.5f, 10.5f, 20.2f, 20.2f});
    for (int y = 8; y <= 33; ++y)
        for (int x = 8; x <= 33; ++x) ASSERT_EQ(host.buffer.at(x, y), once) << "at " << x << "," << y;
}

TEST_F(Composition, BusyHostComposesNothing) {
    controls.add(1, {0, 0, 200, 100}, kRed);
    host.buffer.fill(kGreen);
    host.host().busy = 1;
    host.blitAll();
    EXPECT_EQ(host.buffer.at(50, 50), kGreen);
    host.host().busy = 0;
    host.blitAll();
    EXPECT_EQ(host.buffer.at(50, 50), kRed);
}

// Transitions: a control with a period and steps, at a step below its steps, is drawn as a frame.
class Transition : public Composition {
protected:
    Handle control = nullptr;
    void SetUp() override {
        control = controls.add(1, {40, 20, 40, 40}, kGreen);
        Ex_Control& c = Controls::of(control);
        c.snapshot = solidBitmap(40, 40, kRed);
        c.transitionPeriod = 60;
        c.transitionSteps = 4;
    }
};

TEST_F(Transition, CrossFadeBlendsTheNewPictureInAtStepOverSteps) {
    for (int step = 1; step <= 4; ++step) {
        Controls::of(control).transitionStep = step;
        host.blitAll();
        const int constant = step == 4 ? 255 : int(255.0 * step / 4);   // 63, 127, 191, plain at 4
        EXPECT_TRUE(closeTo(host.buffer.at(60, 40), over(kRed, kGreen, constant), 1)) << "step " << step;
        EXPECT_EQ(host.buffer.at(30, 40), kBlue) << "beside the control, step " << step;
        EXPECT_EQ(host.buffer.at(60, 65), kBlue) << "below the control, step " << step;
    }
}

TEST_F(Transition, CrossFadeOfATranslucentControlKeepsWhatIsBelow) {
    Controls::of(control).alpha = 128;
    Controls::of(control).transitionStep = 2;
    host.blitAll();
    // (below + old) and (below + new) at alpha 128 each, blended half and half
    const std::uint32_t old = over(kBlue, kRed, 128), now = over(kBlue, kGreen, 128);
    EXPECT_TRUE(closeTo(host.buffer.at(60, 40), over(old, now, 64), 2));
}

// The new picture is blended in from a scratch copy; it must not reach pixels the host's region keeps
// out (a rounded corner inside the control's rectangle).
TEST_F(Transition, CrossFadeStaysInsideTheHostClipRegion) {
    host.host().clipRegion = regionWithout({70, 20, 10, 10});
    ASSERT_NE(host.host().clipRegion, nullptr);
    Controls::of(control).transitionStep = 2;
    host.blitAll();
    EXPECT_EQ(host.buffer.at(75, 25), kBlue);
    EXPECT_TRUE(closeTo(host.buffer.at(60, 40), over(kRed, kGreen, 127), 1));
}

TEST_F(Transition, TheControlIsAskedFirstWithTheFrameAndMayDrawItItself) {
    Controls::of(control).transitionStep = 1;
    Controls::test(control).answer = 1;
    Ex_DrawTransitionBlock seen{};
    onConsulted[1] = [&](const Consultation& c) {
        if (c.message == Ex_MsgDrawTransition) std::memcpy(&seen, reinterpret_cast<void*>(c.lParam), sizeof seen);
    };
    host.blit({30, 10, 100, 80});
    ASSERT_EQ(consultations.size(), 1u);
    EXPECT_EQ(consultations[0].message, Word{Ex_MsgDrawTransition});
    EXPECT_EQ(consultations[0].wParam, 0);
    EXPECT_EQ(seen.bufferDc, host.buffer.dc());
    EXPECT_EQ(seen.graphics, host.graphics());
    EXPECT_EQ(seen.scratchDc, uiRevision1.scratchDc);
    EXPECT_EQ(seen.scratchGraphics, uiRevision1.scratchGraphics);
    EXPECT_EQ(seen.bitmap, Controls::of(control).bitmap);
    EXPECT_EQ(seen.snapshot, Controls::of(control).snapshot);
    EXPECT_EQ(seen.x, 40);
    EXPECT_EQ(seen.y, 20);
    EXPECT_EQ(seen.width, 40);
    EXPECT_EQ(seen.height, 40);
    EXPECT_EQ(seen.clipX, 30);
    EXPECT_EQ(seen.clipY, 10);
    EXPECT_EQ(host.buffer.at(60, 40), kBlue) << "an answer of 1 means the control drew the frame";

    Controls::test(control).answer = 0;
    host.blitAll();
    EXPECT_NE(host.buffer.at(60, 40), kBlue) << "an answer of 0 leaves the frame to the composition";
}

TEST_F(Transition, DisabledControlIsNeverDrawnAsATransition) {
    Controls::of(control).transitionStep = 1;
    Controls::of(control).disabled = 1;
    Controls::test(control).answer = 0;
    host.blitAll();
    EXPECT_EQ(host.buffer.at(60, 40), kGreen);
    EXPECT_EQ(Controls::consulted(Ex_MsgDrawTransition), std::vector<int>{});
}

// Slides at step 1 of 4 move by a quarter of the control; the dirty rectangle is the whole window,
// larger than the control, and nothing slides out of the control's rectangle.
TEST_F(Transition, SlidesMoveTheOldPictureOutAndTheNewOneIn) {
    struct Probe {
        int x, y;
        std::uint32_t expected;
    };
    struct Case {
        int kind;
        std::vector<Probe> probes;
    } cases[] = {
        {1, {{60, 25, kGreen}, {60, 35, kRed}, {60, 59, kRed}, {60, 65, kBlue}, {60, 15, kBlue}}},
        {2, {{60, 25, kRed}, {60, 49, kRed}, {60, 55, kGreen}, {60, 15, kBlue}, {60, 65, kBlue}}},
        {3, {{45, 40, kGreen}, {55, 40, kRed}, {79, 40, kRed}, {85, 40, kBlue}, {35, 40, kBlue}}},
        {4, {{45, 40, kRed}, {69, 40, kRed}, {75, 40, kGreen}, {35, 40, kBlue}, {85, 40, kBlue}}},
        {7, {{60, 40, kBlue}}},   // an unknown kind draws nothing for the frame
    };
    Controls::of(control).transitionStep = 1;
    for (const Case& k : cases) {
        Controls::of(control).transitionKind = k.kind;
        host.blitAll();
        for (const Probe& p : k.probes)
            EXPECT_EQ(host.buffer.at(p.x, p.y), p.expected) << "kind " << k.kind << " at " << p.x << "," << p.y;
    }
}

TEST(Routines, RectanglesThatOnlyTouchDoNotIntersect) {
    const Ex_RectF a{10, 10, 20, 20};
    struct Case {
        Ex_RectF b;
        bool expected;
    } cases[] = {
        {{30, 10, 5, 5}, false},   {{0, 10, 10, 5}, false},  {{10, 30, 5, 5}, false},
        {{10, 0, 5, 10}, false},   {{29.5f, 29.5f, 5, 5}, true}, {{15, 15, 2, 2}, true},
        {{0, 0, 100, 100}, true},  {{40, 40, 5, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectsIntersect(a, c.b), c.expected) << c.b.x << "," << c.b.y;
        EXPECT_EQ(rectsIntersect(c.b, a), c.expected) << c.b.x << "," << c.b.y;
    }
}

TEST(Routines, DrawImageUnscaledPlacesTheImageAtItsOwnSize) {
    struct Case {
        Ex_RectF rect;
        bool centre;
        int left, top;   // where the 20 × 20 image lands
    } cases[] = {
        {{10, 5, 25, 30}, true, 13, 10},       // 10 + 2.5 rounds away from zero to 13
        {{10.9f, 5.9f, 25, 30}, false, 10, 5}, // truncated
        {{30, 20, 15, 10}, true, 28, 15},      // 30 − 2.5 = 27.5 → 28
        {{-5, -5, 15, 15}, true, -8, -8},      // −7.5 → −8
    };
    Gdiplus::GpBitmap* image = solidBitmap(20, 20, kRed);
    for (const Case& c : cases) {
        Dib canvas(80, 60);
        canvas.fill(0);
        Gdiplus::GpGraphics* graphics = graphicsOnDc(canvas.dc());
        drawImageUnscaled(graphics, image, &c.rect, c.centre);
        gp::GdipDeleteGraphics(graphics);
        auto red = [&](int x, int y) {
            return x >= 0 && y >= 0 && canvas.at(x, y) == kRed;
        };
        const int right = c.left + 19, bottom = c.top + 19;
        EXPECT_TRUE(red(std::max(c.left, 0), std::max(c.top, 0))) << c.rect.x;
        EXPECT_TRUE(red(right, bottom)) << c.rect.x;
        EXPECT_FALSE(red(right + 1, bottom)) << c.rect.x;
        EXPECT_FALSE(red(right, bottom + 1)) << c.rect.x;
        if (c.left > 0) {
            EXPECT_FALSE(red(c.left - 1, c.top)) << c.rect.x;
        }
        if (c.top > 0) {
            EXPECT_FALSE(red(c.left, c.top - 1)) << c.rect.x;
        }
    }
    gp::GdipDisposeImage(image);
}

TEST(Routines, DrawImageWithAlphaScalesTheImagesOwnAlpha) {
    Gdiplus::GpBitmap* image = solidBitmap(10, 10, 0x80FF0000);   // red at alpha 128
    Dib canvas(30, 10);
    canvas.fill(0);
    Gdiplus::GpGraphics* graphics = graphicsOnDc(canvas.dc());
    drawImageWithAlpha(graphics, image, {0, 0, 10, 10}, 255);
    drawImageWithAlpha(graphics, image, {10, 0, 10, 10}, 127);
    drawImageWithAlpha(graphics, image, {20, 0, 10, 10}, 0);
    gp::GdipDeleteGraphics(graphics);
    gp::GdipDisposeImage(image);
    EXPECT_TRUE(closeTo(canvas.at(5, 5), 0x80800000));
    EXPECT_TRUE(closeTo(canvas.at(15, 5), 0x40400000));
    EXPECT_EQ(canvas.at(25, 5), 0u);
}

}  // namespace
