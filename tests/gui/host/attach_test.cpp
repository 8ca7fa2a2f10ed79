// Attaching a host to a real window and detaching it again; size changes and the scratch surface.
#include "host_fixture.h"

namespace hosttest {
namespace {

// Small readers of a window's style, extended style and current window procedure.
LONG styleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }
LONG exStyleOf(HWND window) { return GetWindowLongW(window, GWL_EXSTYLE); }
WNDPROC procOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

// A window with a caption, thick frame and boxes, so the frame bits that attaching strips can be
// seen.
constexpr DWORD kFramed = WS_POPUP | WS_THICKFRAME | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// In these cases the thick frame is removed only when resizable is given as false. Any alpha, 0
// included, makes the window layered.
TEST_F(HostTest, AttachSubclassesStripsTheFrameAndDetachRestores) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> alpha;
        std::optional<bool> resizable;
        bool layered, thickFrameAfter;
    } cases[] = {
        {"ordinary, resizable by the window's own frame", std::nullopt, std::nullopt, false, true},
        {"layered, not resizable", 200, false, true, false},
        {"alpha 0 is an alpha too", 0, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = makeWindow(240, 160, kFramed);
        // Precondition: the window is not layered before attaching, so a layered style afterwards
        // comes from the attach.
        ASSERT_EQ(exStyleOf(window) & WS_EX_LAYERED, 0);
        TestHost host;
        AttachArgs args;
        args.style = 0;
        args.alpha = c.alpha;
        args.resizable = c.resizable;
        ASSERT_EQ(host.attach(window, args), 1);

        Ex_Host& h = host.h();
        // The class procedure is replaced by the host's thunk and kept in oldWndProc, through
        // which unhandled messages still reach it.
        EXPECT_NE(procOf(window), &recordingProc);
        EXPECT_EQ(reinterpret_cast<void*>(procOf(window)), h.thunk);
        EXPECT_EQ(h.oldWndProc, &recordingProc);
        EXPECT_EQ(GetPropW(window, L"Ex_Wnd_Control"), host.handle());
        EXPECT_EQ(h.window, window);
        EXPECT_EQ(h.self, host.handle());
        const LONG style = styleOf(window);
        EXPECT_NE(style & WS_POPUP, 0);
        EXPECT_EQ(style & (WS_DLGFRAME | WS_BORDER | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU), 0);
        EXPECT_EQ((style & WS_THICKFRAME) != 0, c.thickFrameAfter);
        EXPECT_EQ((exStyleOf(window) & WS_EX_LAYERED) != 0, c.layered);
        // With no alpha given, the field holds -1.
        EXPECT_EQ(h.windowAlpha, c.alpha.value_or(-1));
        // Given style 0, only the StyleFrame bit is set; the next test shows this is 512.
        EXPECT_EQ(h.style, std::uint32_t{StyleFrame});
        EXPECT_EQ(h.size->width, 240);
        EXPECT_EQ(h.size->height, 160);
        EXPECT_EQ(bitmapSize(h.bufferBitmap).cx, 240);
        EXPECT_EQ(bitmapSize(h.backgroundBitmap).cy, 160);
        EXPECT_NE(h.bufferGraphics, nullptr);
        EXPECT_TRUE(IsWindow(h.tooltipWindow));
        EXPECT_EQ(h.cursor, uiRevision2.defaultCursor);
        EXPECT_EQ(h.busy, 0);

        // Messages now run through the host and still reach the class's procedure.
        trace.clear();
        // trace records the messages that reach recordingProc, the class's procedure saved in
        // oldWndProc.
        SendMessageW(window, WM_USER + 7, 3, 4);
        ASSERT_TRUE(traced(WM_USER + 7));

        // A mnemonic key registered through the window, as a label or button does.
        void* keyOwner = nullptr;
        // The message returns 1 and adds exactly one entry to the host's hot-key array; detaching
        // empties it again.
        EXPECT_EQ(SendMessageW(window, Ex_MsgSetHotKey, reinterpret_cast<WPARAM>(&keyOwner), 'K'), 1);
        ASSERT_EQ(rt::arrayCount(h.hotKeys), 1u);

        // Saved before detaching, because detach sets the host's field to null and IsWindow must
        // then be checked on the old handle.
        HWND tooltip = h.tooltipWindow;
        detach(host.handle(), window);
        EXPECT_EQ(procOf(window), &recordingProc);
        EXPECT_EQ(GetPropW(window, L"Ex_Wnd_Control"), nullptr);
        EXPECT_EQ(h.thunk, nullptr);
        // Detach restores the window procedure and drops the buffers, DCs and style, but leaves
        // window and oldWndProc set.
        EXPECT_EQ(h.window, window);            // kept
        EXPECT_EQ(h.oldWndProc, &recordingProc);  // kept
        EXPECT_EQ(h.bufferDc, nullptr);
        EXPECT_EQ(h.bufferGraphics, nullptr);
        EXPECT_EQ(h.backgroundDc, nullptr);
        EXPECT_EQ(h.windowDc, nullptr);
        EXPECT_EQ(h.style, 0u);
        EXPECT_FALSE(IsWindow(tooltip));
        EXPECT_EQ(rt::arrayCount(h.hotKeys), 0u);
        EXPECT_EQ(rt::arrayCount(h.captionButtons), 0u);
        // A second detach finds nothing to do.
        detach(host.handle(), window);
        EXPECT_EQ(procOf(window), &recordingProc);
    }
}

// The style bits as the cases show them: 4 close, 8 maximise, 16 minimise, and 512 always added.
// Left unset, the style takes 1, 2 and 4 plus 8 or 16 for each box the window already has. For
// example, WS_POPUP | WS_MINIMIZEBOX gives 16 but not 8.
TEST_F(HostTest, StyleBitsAndDefaults) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> style;
        DWORD windowStyle;
        std::uint32_t expected;
        bool sysMenu, minBox, maxBox;
    } cases[] = {
        {"0: no caption, no system menu", 0u, kFramed, 512, false, false, false},
        {"not given: icon, title, close, and the window's own boxes", std::nullopt, kFramed,
         1 | 2 | 4 | 8 | 16 | 512, true, true, true},
        {"not given on a window without boxes", std::nullopt, WS_POPUP, 1 | 2 | 4 | 512, true, false,
         false},
        {"1024 keeps its bit", 1024u, WS_POPUP | WS_MINIMIZEBOX, 1024 | 1 | 2 | 4 | 16 | 512, true,
         true, false},
        {"maximise button only", 8u, kFramed, 8 | 512, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = makeWindow(200, 120, c.windowStyle);
        TestHost host;
        AttachArgs args;
        args.style = c.style;
        ASSERT_EQ(host.attach(window, args), 1);
        EXPECT_EQ(host.h().style, c.expected);
        const LONG style = styleOf(window);
        EXPECT_EQ((style & WS_SYSMENU) != 0, c.sysMenu);
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minBox);
        EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, c.maxBox);
        // One caption button per caption-button bit (close, maximise, minimise here).
        const std::size_t buttons = ((c.expected & 4) ? 1 : 0) + ((c.expected & 8) ? 1 : 0) +
                                    ((c.expected & 16) ? 1 : 0);
        EXPECT_EQ(rt::arrayCount(host.h().captionButtons), buttons);
        // Detaching destroys them and empties the array.
        detach(host.handle(), window);
        EXPECT_EQ(rt::arrayCount(host.h().captionButtons), 0u);
    }
}

TEST_F(HostTest, FieldsTakeTheirDefaultsOrTheGivenValues) {
    HWND plain = makeWindow(200, 120);
    TestHost defaults;
    ASSERT_EQ(defaults.attach(plain), 1);
    const Ex_Host& d = defaults.h();
    EXPECT_EQ(d.windowAlpha, -1);
    EXPECT_EQ(d.frameStyle, 7);
    EXPECT_EQ(d.imagePlacement, 0);
    EXPECT_EQ(d.showOption, 1);
    EXPECT_EQ(d.dragMove, 1);
    EXPECT_EQ(d.edgeGradients, 1);
    EXPECT_EQ(d.resizable, 0);
    EXPECT_EQ(d.backgroundSource, nullptr);
    EXPECT_EQ(d.nineGrid->left | d.nineGrid->top | d.nineGrid->right | d.nineGrid->bottom, 0);
    // Blur-behind by default exactly on major version 6, even for an ordinary window.
    EXPECT_EQ(d.blurBehind, uiRevision2.osMajorVersion == 6 ? 1 : 0);
    EXPECT_EQ(d.backgroundColor, 0u);   // no image, no colour: black

    HWND given = makeWindow(200, 120);
    TestHost host;
    AttachArgs args;
    args.style = 0;
    args.colour = 0xFF8800;
    args.frameStyle = 1;
    args.placement = 2;
    args.showOption = 5;
    args.dragMove = false;
    args.edgeGradients = false;
    args.blurBehind = true;   // counts only for a layered window
    args.nineGrid = Ex_Rect{18, 18, 164, 164};
    ASSERT_EQ(host.attach(given, args), 1);
    const Ex_Host& h = host.h();
    EXPECT_EQ(h.backgroundColor, 0xFF8800u);
    EXPECT_EQ(h.frameStyle, 1);
    EXPECT_EQ(h.imagePlacement, 2);
    EXPECT_EQ(h.showOption, 5);
    EXPECT_EQ(h.dragMove, 0);
    EXPECT_EQ(h.edgeGradients, 0);
    // Set to 0 despite the argument, because no alpha was given and the window is therefore not
    // layered.
    EXPECT_EQ(h.blurBehind, 0);
    EXPECT_EQ(h.nineGrid->right, 164);
}

TEST_F(HostTest, AttachRefusals) {
    HWND first = makeWindow(200, 120);
    HWND second = makeWindow(200, 120);
    TestHost host;
    EXPECT_EQ(host.attach(nullptr), 0);
    EXPECT_EQ(host.attach(reinterpret_cast<HWND>(0x7777)), 0);
    EXPECT_EQ(host.h().thunk, nullptr);

    ASSERT_EQ(host.attach(first), 1);
    void* thunk = host.h().thunk;
    // A second attach to the window it already holds is refused, and the existing thunk stays in
    // place.
    EXPECT_EQ(host.attach(first), 0);
    EXPECT_EQ(host.h().thunk, thunk);
    // Still attached to a live window: another window is refused and left untouched.
    EXPECT_EQ(host.attach(second), 0);
    EXPECT_EQ(procOf(second), &recordingProc);
    EXPECT_EQ(GetPropW(second, L"Ex_Wnd_Control"), nullptr);
    EXPECT_EQ(host.h().window, first);

    // Once its window is gone, the host is free for another.
    DestroyWindow(first);
    EXPECT_EQ(host.h().thunk, nullptr);
    ASSERT_EQ(host.attach(second), 1);
    EXPECT_EQ(GetPropW(second, L"Ex_Wnd_Control"), host.handle());
}

TEST_F(HostTest, DestroyingTheWindowDetachesBeforeTheClassProcedureSeesIt) {
    HWND window = makeWindow(200, 120);
    TestHost host;
    ASSERT_EQ(host.attach(window), 1);
    trace.clear();
    DestroyWindow(window);
    // Both destroy messages still reach the class procedure, and the host has already detached by
    // the time the test looks.
    EXPECT_TRUE(traced(WM_DESTROY));
    EXPECT_TRUE(traced(WM_NCDESTROY));
    EXPECT_EQ(host.h().thunk, nullptr);
    EXPECT_EQ(host.h().window, window);
}

// A message hook that takes WM_DESTROY away from the host.
Word swallowDestroy(HWND, Word message, Word, Word) { return message == WM_DESTROY ? 0 : -1; }

TEST_F(HostTest, AHookThatTakesTheDestroyMessageStillLetsTheHostDetach) {
    HWND window = makeWindow(200, 120);
    TestHost host;
    ASSERT_EQ(host.attach(window), 1);
    // The hook returns 0 for WM_DESTROY, which keeps that message from the class procedure; the
    // host is still expected to detach, as WM_NCDESTROY gets through.
    host.h().messageHook = op(&swallowDestroy);
    trace.clear();
    DestroyWindow(window);
    EXPECT_FALSE(traced(WM_DESTROY));
    EXPECT_TRUE(traced(WM_NCDESTROY));
    EXPECT_EQ(host.h().thunk, nullptr);
    EXPECT_EQ(host.h().bufferDc, nullptr);
}

// --- size changes --------------------------------------------------------------------------

struct SizeCall {
    HWND window;
    Word width, height;
};
// Shared with the handlers below; the test resets both after attaching.
std::vector<SizeCall> sizeCalls;
int paints = 0;
void recordSize(HWND window, Word width, Word height) { sizeCalls.push_back({window, width, height}); }
void countPaint(HWND, Gdiplus::GpGraphics*, Word, Word) { ++paints; }
// Returns 0 for WM_SIZE so the host never sees it, and -1 for every other message so they pass on.
Word swallowSize(HWND, Word message, Word, Word) { return message == WM_SIZE ? 0 : -1; }

TEST_F(HostTest, SizeChangesRebuildTheBuffersOnlyWhenTheSizeReallyChanges) {
    HWND window = makeWindow(200, 120);
    TestHost host;
    Ex_Host& h = host.h();
    // Both handlers are set before attaching, so the attach's first paint is counted (paints is 1
    // right after).
    h.paintHandler = op(&countPaint);
    h.sizeHandler = op(&recordSize);
    AttachArgs args;
    // Any alpha makes the window layered, as the first test shows.
    args.alpha = 255;
    ASSERT_EQ(host.attach(window, args), 1);
    ASSERT_EQ(paints, 1);
    sizeCalls.clear();
    paints = 0;
    HBITMAP buffer = h.bufferBitmap;

    // A WM_SIZE reporting the size the host already has triggers no size call, no paint and no new
    // buffer.
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 120));
    EXPECT_TRUE(sizeCalls.empty());
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(h.bufferBitmap, buffer);

    SetWindowPos(window, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(sizeCalls.size(), 1u);
    EXPECT_EQ(sizeCalls[0].window, window);
    EXPECT_EQ(sizeCalls[0].width, 260);
    EXPECT_EQ(sizeCalls[0].height, 180);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(h.size->width, 260);
    EXPECT_EQ(bitmapSize(h.bufferBitmap).cx, 260);
    EXPECT_EQ(bitmapSize(h.bufferBitmap).cy, 180);
    EXPECT_EQ(bitmapSize(h.backgroundBitmap).cx, 260);
    // The repaint drew the frame at the new size: the second ring sits 4 pixels inside the right edge.
    EXPECT_TRUE(closeTo(host.buffer(260 - 5, 90), 25u << 24, 1));

    // The window grows while the host does not see it; a minimised notice changes nothing.
    h.messageHook = op(&swallowSize);
    SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    h.messageHook = nullptr;
    sizeCalls.clear();
    paints = 0;
    // A minimised notice leaves the size, buffers and handlers untouched.
    SendMessageW(window, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_TRUE(sizeCalls.empty());
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(h.size->width, 260);
    // The lParam is 0, yet the size call reports 300, so the new size is read from the window
    // itself rather than from the message.
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, 0);
    ASSERT_EQ(sizeCalls.size(), 1u);
    EXPECT_EQ(sizeCalls[0].width, 300);
    EXPECT_EQ(paints, 1);
}

// A size routine that makes the window larger once, as a routine keeping an aspect ratio or a minimum
// would: the window procedure sees the second WM_SIZE while the first is still being handled.
void growOnce(HWND window, Word, Word) {
    // Static, so only the first call resizes; the nested resize therefore cannot recurse without
    // end.
    static bool grown = false;
    if (grown) return;
    grown = true;
    SetWindowPos(window, nullptr, 0, 0, 320, 210, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST_F(HostTest, ASizeRoutineThatResizesTheWindowLeavesBuffersOfTheFinalSize) {
    HWND window = makeWindow(200, 120);
    TestHost host;
    Ex_Host& h = host.h();
    h.sizeHandler = op(&growOnce);
    AttachArgs args;
    args.alpha = 255;
    ASSERT_EQ(host.attach(window, args), 1);
    // Resizing to 260x180 calls growOnce, which resizes again to 320x210 inside the first WM_SIZE.
    // The buffers must end at that final size, not at 260x180.
    SetWindowPos(window, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame{};
    GetWindowRect(window, &frame);
    ASSERT_EQ(frame.right - frame.left, 320);
    EXPECT_EQ(h.size->width, 320);
    EXPECT_EQ(h.size->height, 210);
    for (HBITMAP bitmap : {h.bufferBitmap, h.backgroundBitmap}) {
        EXPECT_EQ(bitmapSize(bitmap).cx, 320);
        EXPECT_EQ(bitmapSize(bitmap).cy, 210);
    }
    // The frame was drawn at the final size: the second ring sits 4 pixels inside the right edge.
    EXPECT_TRUE(closeTo(host.buffer(320 - 5, 90), 25u << 24, 1));
}

// The scratch bitmap is shared by every host and may already be sized by earlier tests. Starting
// from 0x0, wide is 100 and tall is 80: the first window makes it 100x50, the second 100x80, and
// the 30x30 one fits, so the same bitmap is kept.
TEST_F(HostTest, TheScratchSurfaceOnlyGrows) {
    const SIZE start = uiRevision2.scratchBitmap ? bitmapSize(uiRevision2.scratchBitmap) : SIZE{0, 0};
    const int wide = std::max<int>(start.cx, 60) + 40, tall = std::max<int>(start.cy, 50) + 30;
    HWND first = makeWindow(wide, 50);
    TestHost a;
    ASSERT_EQ(a.attach(first), 1);
    SIZE now = bitmapSize(uiRevision2.scratchBitmap);
    EXPECT_EQ(now.cx, wide);
    EXPECT_EQ(now.cy, std::max<LONG>(start.cy, 50));

    HWND second = makeWindow(60, tall);
    TestHost b;
    ASSERT_EQ(b.attach(second), 1);
    now = bitmapSize(uiRevision2.scratchBitmap);
    EXPECT_EQ(now.cx, wide);
    EXPECT_EQ(now.cy, tall);

    HBITMAP scratch = uiRevision2.scratchBitmap;
    HWND small = makeWindow(30, 30);
    TestHost c;
    ASSERT_EQ(c.attach(small), 1);
    EXPECT_EQ(uiRevision2.scratchBitmap, scratch);   // large enough: not rebuilt
    EXPECT_NE(uiRevision2.scratchGraphics, nullptr);
}

}  // namespace
}  // namespace hosttest
