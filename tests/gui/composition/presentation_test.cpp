// Presentation on real windows, judged from the screen's pixels (GetDC(NULL)): a non-layered host gets
// each rectangle copied to its window, a layered host is updated once at the end of a redraw-queue
// flush (or at once for a request of mode 1), and a busy host shows nothing new.
#include <string>

#include "host_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/window_class.h"

namespace {

using namespace comptest;

// The back-buffer colours kBlue, kRed and kGreen as GetPixel reports them (COLORREF, red in the
// low byte). The tests compare these exactly, with no tolerance.
constexpr COLORREF kScreenBlue = RGB(0, 0, 255), kScreenRed = RGB(255, 0, 0),
                   kScreenGreen = RGB(0, 255, 0);

// Painting is left to the host. Background erasing is reported as done without drawing, and
// WM_PAINT only validates, so the system never paints over the pixels the tests read.
LRESULT CALLBACK quietWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        ValidateRect(window, nullptr);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Dispatches every message already waiting on this thread without blocking. It runs between screen
// reads so the windows' show and paint messages get handled.
void pumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Reads one pixel in screen coordinates from the whole screen. The result is whatever window lies
// on top at that point, so another window covering the test window would change it.
COLORREF screenPixel(POINT p) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Saves the screen as a PNG in the working folder, for a failed expectation.
void saveScreenshot(const std::string& name) {
    // Copies the full primary screen into a compatible bitmap and deselects it before GDI+ wraps
    // it. The name is widened one char per wchar_t, so only ASCII names keep their form.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    Gdiplus::GpBitmap* image = nullptr;
    if (gp::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Gdiplus::Ok) {
        CLSID png;
        CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
        const std::wstring file = std::wstring(name.begin(), name.end()) + L".png";
        gp::GdipSaveImageToFile(image, file.c_str(), &png, nullptr);
        gp::GdipDisposeImage(image);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// True as soon as the screen shows the colour at the point (within the time given).
bool screenTurns(POINT p, COLORREF expected, int milliseconds = 2000) {
    // Polls about every 10 ms and pumps messages before each read so pending presentations can
    // reach the screen. A final read after the deadline lets a colour that arrives at the very end
    // still count; the 2000 ms default allows about 200 reads.
    for (DWORD start = GetTickCount(); GetTickCount() - start < DWORD(milliseconds); Sleep(10)) {
        pumpMessages();
        if (screenPixel(p) == expected) return true;
    }
    return screenPixel(p) == expected;
}

// True when the screen keeps the colour at the point for the whole time given.
bool screenStays(POINT p, COLORREF expected, int milliseconds = 300) {
    // Fails at the first read that differs, so one stray frame is enough. It passes only if every
    // read in the period, plus a final one, matches.
    for (DWORD start = GetTickCount(); GetTickCount() - start < DWORD(milliseconds); Sleep(10)) {
        pumpMessages();
        if (screenPixel(p) != expected) return false;
    }
    return screenPixel(p) == expected;
}

// A test window, destroyed after the host built on it has gone.
struct Window {
    HWND handle;
    // The fixtures declare `owner` before `host`, and members are destroyed in reverse order. So
    // the host releases its window DC before this window is destroyed.
    ~Window() { DestroyWindow(handle); }
};

class Presentation : public ::testing::Test {
protected:
    // The window and the host share this size. WS_POPUP gives no frame, so buffer pixel (x, y)
    // appears at screen point kAt + (x, y).
    static constexpr int kWidth = 200, kHeight = 100;
    // Index 0 is empty so that rects[id] belongs to control id. Each rectangle is 20x20 on the top
    // row, with left edges at x 0, 40 and 80.
    Ex_RectF rects[4] = {{}, {0, 0, 20, 20}, {40, 0, 20, 20}, {80, 0, 20, 20}};

    static HWND makeWindow(POINT at, bool layered) {
        // The function-local static registers the class once per process. A failed registration is
        // reported, but window creation is still attempted.
        static const ATOM registered = qorv_test::registerWindowClass(L"QorvCompositionTest", quietWindowProc);
        EXPECT_NE(registered, 0);
        return CreateWindowExW(WS_EX_TOOLWINDOW | (layered ? WS_EX_LAYERED : 0), L"QorvCompositionTest",
                               L"", WS_POPUP, at.x, at.y, kWidth, kHeight, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }

    // Saves a screenshot only when the test has failed, named after the test, so the screen at the
    // time of failure can be inspected.
    void TearDown() override {
        if (HasFailure())
            saveScreenshot(std::string("presentation_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

class PlainHost : public Presentation {
protected:
    static constexpr POINT kAt{100, 100};
    Window owner{makeWindow(kAt, false)};
    HWND window = owner.handle;
    // windowAlpha -1 on a window without WS_EX_LAYERED makes this the plain host, with a blue
    // background.
    HostSurfaces host{kWidth, kHeight, kBlue, -1, window};
    Controls controls{host};

    void SetUp() override {
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        pumpMessages();
        // Presents the whole blue buffer so that every test starts from a known screen. SetUp
        // asserts that it has appeared.
        presentRect(window, host.handle(), {0, 0, kWidth, kHeight});
        ASSERT_TRUE(screenTurns(screen(50, 50), kScreenBlue));
    }
    static POINT screen(int x, int y) { return {kAt.x + x, kAt.y + y}; }
};

TEST_F(PlainHost, PresentRectCopiesOnlyTheRectangleToTheWindow) {
    host.buffer.fill(kGreen);
    // The whole buffer turns green, but only {20, 10, 30, 20} is presented, covering pixels x
    // 20..49 and y 10..29. So (49, 29) turns green, while (50, 20), (19, 20) and (30, 30) stay
    // blue.
    presentRect(window, host.handle(), {20, 10, 30, 20});
    EXPECT_TRUE(screenTurns(screen(20, 10), kScreenGreen));
    EXPECT_TRUE(screenTurns(screen(49, 29), kScreenGreen));
    EXPECT_EQ(screenPixel(screen(50, 20)), kScreenBlue);
    EXPECT_EQ(screenPixel(screen(19, 20)), kScreenBlue);
    EXPECT_EQ(screenPixel(screen(30, 30)), kScreenBlue);

    // A rectangle at fractional coordinates is presented over every pixel it touches.
    presentRect(window, host.handle(), {100.5f, 50.5f, 10, 10});
    // {100.5, 50.5, 10, 10} spans 100.5 to 110.5 and touches pixels 100..110. So (110, 60) must
    // turn green, and (111, 55) must stay blue.
    EXPECT_TRUE(screenTurns(screen(100, 50), kScreenGreen));
    EXPECT_TRUE(screenTurns(screen(110, 60), kScreenGreen));
    EXPECT_EQ(screenPixel(screen(111, 55)), kScreenBlue);
}

TEST_F(PlainHost, BusyHostPresentsNothingUntilItIsNoLongerBusy) {
    host.buffer.fill(kRed);
    host.host().busy = 1;
    presentRect(window, host.handle(), {0, 0, kWidth, kHeight});
    // The red buffer must not appear during the whole 300 ms while the host is busy.
    EXPECT_TRUE(screenStays(screen(100, 50), kScreenBlue));
    host.host().busy = 0;
    presentRect(window, host.handle(), {0, 0, kWidth, kHeight});
    EXPECT_TRUE(screenTurns(screen(100, 50), kScreenRed));
}

TEST_F(PlainHost, QueuePresentsEachRectangleAsItIsComposed) {
    for (int id = 1; id <= 2; ++id) {
        Handle c = controls.add(id, rects[id], kRed);
        // Control 1's consultation queues rect 2 during the flush. Control 2's consultation then
        // looks at the screen while that flush is still running.
        Controls::of(c).disabled = 1;   // consulted when composed
        Controls::test(c).answer = 0;
    }
    bool firstShownDuringFlush = false;
    onConsulted[1] = [&](const Consultation&) { addToRedrawQueue(host.queue(), &rects[2], RedrawAppend); };
    onConsulted[2] = [&](const Consultation&) {
        // Succeeds only if rect 1 reached the window before the flush moved on, that is, once per
        // rectangle rather than at the end.
        firstShownDuringFlush = screenTurns(screen(10, 10), kScreenRed);
    };
    addToRedrawQueue(host.queue(), &rects[1], RedrawAppend);
    EXPECT_TRUE(firstShownDuringFlush);
    EXPECT_TRUE(screenTurns(screen(50, 10), kScreenRed));
}

class LayeredHost : public Presentation {
protected:
    // Lies to the right of the plain host's window, which covers screen x 100..299.
    static constexpr POINT kAt{400, 100};
    Window owner{makeWindow(kAt, true)};
    HWND window = owner.handle;
    HostSurfaces host{kWidth, kHeight, kBlue, 255, window};
    Controls controls{host};

    void SetUp() override {
        ASSERT_NE(window, nullptr);
        // The blue buffer is pushed before the window is shown, so the layered window has content
        // when it appears.
        presentLayered(window, host.buffer.dc(), *host.host().size);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(screenTurns(screen(50, 50), kScreenBlue));
        for (int id = 1; id <= 3; ++id) {
            Handle c = controls.add(id, rects[id], kRed);
            Controls::of(c).disabled = 1;
            Controls::test(c).answer = 0;
        }
    }
    static POINT screen(int x, int y) { return {kAt.x + x, kAt.y + y}; }
    // The centre of rect id on screen; for id 2 this is screen(50, 10).
    POINT centreOf(int id) { return screen(int(rects[id].x) + 10, 10); }
    void add(int id, std::int32_t mode) { addToRedrawQueue(host.queue(), &rects[id], mode); }
};

TEST_F(LayeredHost, FlushPresentsOnceAtItsEnd) {
    bool unchangedDuringFlush = false;
    onConsulted[1] = [&](const Consultation&) { add(2, RedrawAppend); };
    onConsulted[2] = [&](const Consultation&) {
        // the first rectangle is composed but not yet presented
        unchangedDuringFlush = screenStays(centreOf(1), kScreenBlue);
    };
    add(1, RedrawAppend);
    EXPECT_TRUE(unchangedDuringFlush);
    EXPECT_TRUE(screenTurns(centreOf(1), kScreenRed));
    EXPECT_TRUE(screenTurns(centreOf(2), kScreenRed));
    // Rect 3 was never requested, so it stays blue.
    EXPECT_EQ(screenPixel(centreOf(3)), kScreenBlue);
}

TEST_F(LayeredHost, AtOnceRequestIsPresentedInsideTheFlush) {
    bool shownDuringFlush = false;
    onConsulted[1] = [&](const Consultation&) {
        // A mode-1 request made inside the flush must reach the screen before this hook returns.
        add(3, RedrawAtOnce);
        shownDuringFlush = screenTurns(centreOf(3), kScreenRed);
    };
    add(1, RedrawAppend);
    EXPECT_TRUE(shownDuringFlush);
    EXPECT_TRUE(screenTurns(centreOf(1), kScreenRed));
}

TEST_F(LayeredHost, BusyHostFlushPresentsNothing) {
    // The green block lies outside every requested rectangle. It appears only if a presentation
    // pushes the whole buffer.
    host.buffer.fillRect(150, 50, 20, 20, kGreen);   // a change waiting in the back buffer
    host.host().busy = 1;
    add(1, RedrawAppend);
    EXPECT_TRUE(screenStays(screen(160, 60), kScreenBlue));
    EXPECT_EQ(screenPixel(centreOf(1)), kScreenBlue);
    // The request was consumed without composing, leaving nothing queued.
    EXPECT_EQ(rt::arrayCount(host.queueRecord().entries), 0u);

    host.host().busy = 0;
    add(2, RedrawAppend);
    // The first presentation after the host stops being busy shows the whole buffer, so the
    // unrequested green block appears too.
    EXPECT_TRUE(screenTurns(screen(160, 60), kScreenGreen));
    EXPECT_TRUE(screenTurns(centreOf(2), kScreenRed));
    EXPECT_EQ(screenPixel(centreOf(1)), kScreenBlue) << "consumed while busy, never composed";
}

// The presentations of the layered window, counted at the program's call of UpdateLayeredWindow.
int presentations = 0;
// Holds the routine from before the patch. The counter forwards each call to it, so the window
// still updates.
decltype(&UpdateLayeredWindow) presentLayeredWindow = nullptr;   // the system's own routine
BOOL WINAPI countPresentation(HWND window, HDC target, POINT* at, SIZE* size, HDC source, POINT* from,
                              COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
    ++presentations;
    return presentLayeredWindow(window, target, at, size, source, from, key, blend, flags);
}

// An idle queue shows each request with one presentation of the whole window, whatever its mode; a
// flush that composes several rectangles presents once at its end.
TEST_F(LayeredHost, EachRequestOnAnIdleQueueIsPresentedOnce) {
    qorv_test::ImportPatch patch("user32.dll", "UpdateLayeredWindow",
                                 reinterpret_cast<void*>(&countPresentation));
    ASSERT_TRUE(patch.patched());
    // Counting forwards to patch.original(); the patch has already been checked as applied.
    presentLayeredWindow = reinterpret_cast<decltype(&UpdateLayeredWindow)>(patch.original());
    // Each mode on an idle queue must give exactly one presentation. The counter is reset before
    // each mode.
    for (std::int32_t mode : {RedrawAppend, RedrawAtOnce, RedrawInFront}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        presentations = 0;
        add(1, mode);
        EXPECT_EQ(presentations, 1);
    }
    presentations = 0;
    // A flush that composes two rectangles must still present only once.
    onConsulted[1] = [&](const Consultation&) { add(2, RedrawAppend); };
    add(1, RedrawAppend);
    EXPECT_EQ(presentations, 1);
    EXPECT_TRUE(screenTurns(centreOf(2), kScreenRed));
}

}  // namespace
