// The fade-in timer, the show and close animations on real windows, and animations cut short by the
// window's destruction.
#include "../host/host_fixture.h"

#include <algorithm>

#include "ui_host/host_animation.h"

namespace hosttest {
namespace {

constexpr std::uint32_t kRed = 0x0000FF;    // 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;

// A host on a window of the given alpha (-1: ordinary) painted in one colour.
struct PaintedHost {
    PaintedHost(HWND window, int alpha, std::uint32_t colour) {
        AttachArgs args;
        args.style = 0;
        if (alpha != -1) args.alpha = alpha;
        args.colour = colour;
        EXPECT_EQ(host.attach(window, args), 1);
    }
    TestHost host;
};

// GdiAlphaBlend with a constant alpha over an opaque pixel, channel by channel.
std::uint32_t blended(std::uint32_t below, std::uint32_t above, int alpha) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16, 24})
        result |= std::uint32_t((channel(above, shift) * alpha + channel(below, shift) * (255 - alpha)) / 255)
                  << shift;
    return result;
}

// Handles messages until the condition holds or the time is up; false on time-out.
template <class Condition>
bool pumpUntil(Condition done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
    return true;
}

TEST_F(HostTest, FadeInOnALayeredWindowBlendsTheNewPictureOverTheOldInStepsOf51) {
    HWND window = makeWindow(160, 120);
    PaintedHost painted(window, 255, kRed);
    Ex_Host& h = painted.host.h();
    Handle handle = painted.host.handle();
    const std::uint32_t oldPixel = painted.host.buffer(80, 60);

    ASSERT_EQ(paintAll(handle, nullptr, 0, kBlue, 1, 1, 1, 1, 1), 1);
    ASSERT_NE(h.fadeBitmap, nullptr);
    EXPECT_EQ(h.busy, 1);
    EXPECT_EQ(h.fadeAlpha, 0);
    const std::uint32_t newPixel = painted.host.buffer(80, 60);
    EXPECT_TRUE(closeTo(pixelOf(h.fadeBitmap, 80, 60), oldPixel, 1));

    // The ticks are driven by hand here, as the system calls the routine.
    TIMERPROC tick = systemRoutine(handle, kHostFadeInStepSlot);
    ASSERT_EQ(tick, &fadeInStep);
    std::uint32_t expected = oldPixel;
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        tick(window, WM_TIMER, reinterpret_cast<UINT_PTR>(handle), 0);
        EXPECT_EQ(h.fadeAlpha, 51 * step);
        EXPECT_EQ(h.busy, 1);
        expected = blended(expected, newPixel, 51 * step);
        EXPECT_TRUE(closeTo(pixelOf(h.fadeBitmap, 80, 60), expected, 3));
    }
    tick(window, WM_TIMER, reinterpret_cast<UINT_PTR>(handle), 0);
    EXPECT_EQ(h.fadeAlpha, 255);
    EXPECT_EQ(h.busy, 0);
    EXPECT_EQ(h.fadeDc, nullptr);
    EXPECT_EQ(h.fadeBitmap, nullptr);
    EXPECT_EQ(h.fadeOldBitmap, nullptr);
    EXPECT_FALSE(KillTimer(window, reinterpret_cast<UINT_PTR>(handle))) << "the timer still runs";
    EXPECT_TRUE(closeTo(painted.host.buffer(80, 60), newPixel, 0));
}

TEST_F(HostTest, FadeInOnTheSystemTimerEndsAfterFiveTicksOnBothKindsOfWindow) {
    for (int alpha : {-1, 255}) {
        SCOPED_TRACE(alpha);
        HWND window = makeWindow(160, 120);
        PaintedHost painted(window, alpha, kRed);
        Ex_Host& h = painted.host.h();
        const DWORD start = GetTickCount();
        paintAll(painted.host.handle(), nullptr, 0, kBlue, 1, 1, 1, 1, 1);
        EXPECT_EQ(h.busy, 1);
        ASSERT_TRUE(pumpUntil([&] { return h.busy == 0; }, 2000)) << "alpha " << h.fadeAlpha;
        EXPECT_GE(GetTickCount() - start, 200u);   // five ticks of 50 ms
        EXPECT_EQ(h.fadeAlpha, 255);
        EXPECT_EQ(h.fadeBitmap, nullptr);
        EXPECT_FALSE(KillTimer(window, reinterpret_cast<UINT_PTR>(painted.host.handle())));
        DestroyWindow(window);
    }
}

TEST_F(HostTest, AFadeTickForAHostTheWindowNoLongerLeadsToOnlyStopsTheTimer) {
    HWND window = makeWindow(160, 120);
    PaintedHost painted(window, 255, kRed);
    TestHost stranger;   // never attached
    stranger.h().fadeAlpha = 7;
    const auto id = reinterpret_cast<UINT_PTR>(stranger.handle());
    SetTimer(window, id, 50, &fadeInStep);
    fadeInStep(window, WM_TIMER, id, 0);
    EXPECT_EQ(stranger.h().fadeAlpha, 7);
    EXPECT_FALSE(KillTimer(window, id));
    EXPECT_EQ(painted.host.h().fadeAlpha, 0);
}

// A tick that finds no back buffer (its creation failed) ends the fade as the last tick would: the
// timer stops and the host is no longer busy.
TEST_F(HostTest, AFadeTickWithoutABackBufferEndsTheFade) {
    HWND window = makeWindow(160, 120);
    PaintedHost painted(window, 255, kRed);
    Ex_Host& h = painted.host.h();
    paintAll(painted.host.handle(), nullptr, 0, kBlue, 1, 1, 1, 1, 1);
    ASSERT_EQ(h.busy, 1);
    ASSERT_NE(h.fadeDc, nullptr);
    const HDC buffer = h.bufferDc;
    h.bufferDc = nullptr;
    const auto id = reinterpret_cast<UINT_PTR>(painted.host.handle());
    fadeInStep(window, WM_TIMER, id, 0);
    h.bufferDc = buffer;
    EXPECT_EQ(h.busy, 0);
    EXPECT_FALSE(KillTimer(window, id));
    EXPECT_EQ(h.fadeDc, nullptr);
}

// --- show and close ---------------------------------------------------------------------------

// A thread timer that samples the host's busy flag and, when asked, the screen's pixel at a point
// while an animation runs its loop.
struct Sampler {
    static inline Sampler* current = nullptr;
    Ex_Host* host = nullptr;
    POINT at{-1, -1};
    std::vector<int> busy;
    std::vector<COLORREF> pixels;
    HWND destroyOnTick = nullptr;
    UINT_PTR timer = 0;

    explicit Sampler(Ex_Host* h) : host(h) {
        current = this;
        timer = SetTimer(nullptr, 0, 10, &tick);
    }
    ~Sampler() {
        KillTimer(nullptr, timer);
        current = nullptr;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        Sampler* s = current;
        if (!s) return;
        if (s->destroyOnTick) {
            HWND window = s->destroyOnTick;
            s->destroyOnTick = nullptr;
            DestroyWindow(window);
            return;
        }
        s->busy.push_back(s->host->busy);
        if (s->at.x >= 0) {
            HDC screen = GetDC(nullptr);
            s->pixels.push_back(GetPixel(screen, s->at.x, s->at.y));
            ReleaseDC(nullptr, screen);
        }
    }
    bool sawBusy() const { return std::find(busy.begin(), busy.end(), 1) != busy.end(); }
};

TEST_F(HostTest, ShowEndsWithTheWindowShownTheHostIdleAndAnOrdinaryWindowNotLayered) {
    for (int alpha : {-1, 255}) {
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " kind " << kind);
            HWND window = makeWindow(200, 150);
            PaintedHost painted(window, alpha, kRed);
            ShowWindow(window, SW_HIDE);
            Sampler sampler(&painted.host.h());
            callMethod(painted.host.handle(), HostShow, kind, 100, 1);
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_EQ(painted.host.h().busy, 0);
            EXPECT_EQ(hasWindowStyleBits(window, WS_EX_LAYERED, true), alpha != -1);
            // Kind 0 shows the window and nothing more; the others run a loop with the host busy.
            EXPECT_EQ(sampler.sawBusy(), kind != 0);
            DestroyWindow(window);
        }
    }
}

// Windows for the screen readings sit apart from other tests' windows and above them; what they
// show is read from the screen, where a pixel shows its premultiplied colour over black.
HWND screenWindow(HWND window) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return window;
}
constexpr POINT kWindowAt{1000, 800};
constexpr POINT kSampleAt{kWindowAt.x + 100, kWindowAt.y + 75};

COLORREF screenPixel(POINT at) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return pixel;
}
// The red channel of the samples taken while the animation ran its loop.
std::vector<int> redWhileBusy(const Sampler& sampler) {
    std::vector<int> red;
    for (std::size_t i = 0; i < sampler.pixels.size() && i < sampler.busy.size(); ++i)
        if (sampler.busy[i] == 1) red.push_back(GetRValue(sampler.pixels[i]));
    return red;
}

TEST_F(HostTest, ShowFadeBrightensFrameByFrameAndEndsOnTheFullPicture) {
    HWND window = screenWindow(makeWindow(200, 150, WS_POPUP, kWindowAt.x, kWindowAt.y));
    PaintedHost painted(window, 255, 0x00FFFF);   // yellow
    ShowWindow(window, SW_HIDE);
    Sampler sampler(&painted.host.h());
    sampler.at = kSampleAt;
    const DWORD start = GetTickCount();
    callMethod(painted.host.handle(), HostShow, 1, 300, 1);
    EXPECT_GE(GetTickCount() - start, 250u);   // ten frames of 30 ms
    const std::vector<int> red = redWhileBusy(sampler);
    ASSERT_GE(red.size(), 4u);
    EXPECT_LT(red.front(), 100);
    for (std::size_t i = 1; i < red.size(); ++i) EXPECT_GE(red[i] + 2, red[i - 1]) << i;
    const COLORREF last = screenPixel(kSampleAt);
    EXPECT_GE(GetRValue(last), 250);
    EXPECT_GE(GetGValue(last), 250);
}

TEST_F(HostTest, CloseAnimationsPlayOnCloseThenTheWindowIsHiddenAndClosed) {
    for (int alpha : {-1, 255}) {
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 7}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " kind " << kind);
            HWND window = makeWindow(200, 150);
            PaintedHost painted(window, alpha, kRed);
            callMethod(painted.host.handle(), HostSetCloseAnimation, kind);
            EXPECT_EQ(painted.host.h().closeAnimation, kind);
            trace.clear();
            {
                Sampler sampler(&painted.host.h());
                SendMessageW(window, WM_CLOSE, 0, 0);
                EXPECT_EQ(sampler.sawBusy(), kind != 0);
            }
            // The replaced procedure got WM_CLOSE and closed the window, which detached the host.
            EXPECT_TRUE(traced(WM_CLOSE));
            EXPECT_FALSE(IsWindow(window));
            EXPECT_EQ(painted.host.h().busy, 0);
            EXPECT_EQ(painted.host.h().thunk, nullptr);
        }
    }
}

// A second close request handled between the frames of a close animation (a task bar's close sent
// twice) starts no second animation: only the first request reaches the replaced procedure, after
// its animation has ended.
TEST_F(HostTest, ASecondCloseDuringTheCloseAnimationStartsNoOther) {
    HWND window = makeWindow(200, 150);
    PaintedHost painted(window, 255, kRed);
    callMethod(painted.host.handle(), HostSetCloseAnimation, 1);
    trace.clear();
    PostMessageW(window, WM_CLOSE, 2, 0);   // handled between the frames of the first
    SendMessageW(window, WM_CLOSE, 1, 0);
    std::vector<WPARAM> closes;
    for (const Trace& t : trace)
        if (t.message == WM_CLOSE) closes.push_back(t.wParam);
    EXPECT_EQ(closes, std::vector<WPARAM>{1});
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(painted.host.h().busy, 0);
}

TEST_F(HostTest, CloseFadeDimsFrameByFrameUntilNothingIsShown) {
    HWND window = screenWindow(makeWindow(200, 150, WS_POPUP, kWindowAt.x, kWindowAt.y));
    PaintedHost painted(window, 255, 0x00FFFF);
    EXPECT_GE(GetRValue(screenPixel(kSampleAt)), 250);
    {
        Sampler sampler(&painted.host.h());
        sampler.at = kSampleAt;
        playCloseAnimation(window, painted.host.h().bufferDc, 255, 1, 0, 7);
        const std::vector<int> red = redWhileBusy(sampler);
        ASSERT_GE(red.size(), 4u);
        for (std::size_t i = 1; i < red.size(); ++i) EXPECT_LE(red[i], red[i - 1] + 2) << i;
        EXPECT_LT(red.back(), 200);
    }
    EXPECT_TRUE(IsWindowVisible(window));   // hiding is the window procedure's part
    EXPECT_EQ(painted.host.h().busy, 0);
    // Fully transparent at the end: the screen shows what it shows with the window hidden.
    const COLORREF after = screenPixel(kSampleAt);
    ShowWindow(window, SW_HIDE);
    EXPECT_NEAR(GetRValue(after), GetRValue(screenPixel(kSampleAt)), 2);
}

TEST_F(HostTest, AWindowDestroyedDuringAnAnimationEndsItSafely) {
    struct Case {
        bool close;
        int kind, alpha;
    };
    for (const Case& c : {Case{false, 1, -1}, Case{false, 3, 255}, Case{false, 7, 255},
                          Case{true, 1, -1}, Case{true, 2, 255}, Case{true, 5, -1}}) {
        SCOPED_TRACE(testing::Message() << (c.close ? "close " : "show ") << c.kind);
        HWND window = makeWindow(200, 150);
        PaintedHost painted(window, c.alpha, kRed);
        if (!c.close) ShowWindow(window, SW_HIDE);
        Sampler sampler(&painted.host.h());
        sampler.destroyOnTick = window;
        const DWORD start = GetTickCount();
        if (c.close) {
            callMethod(painted.host.handle(), HostSetCloseAnimation, c.kind);
            SendMessageW(window, WM_CLOSE, 0, 0);
        } else {
            callMethod(painted.host.handle(), HostShow, c.kind, 5000, 1);
        }
        EXPECT_FALSE(IsWindow(window));
        // Ten frames of 500 ms would take five seconds: the loop stopped with the window.
        EXPECT_LT(GetTickCount() - start, 1500u);
        EXPECT_EQ(painted.host.h().thunk, nullptr);
        EXPECT_EQ(painted.host.h().busy, 0);
    }
}

}  // namespace
}  // namespace hosttest
