// Caption buttons on a real host: where attach puts them, which sprite cell each look draws, and what
// the mouse (posted to the host window as the system would deliver it) makes them do.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/runtime/value_array.h"
#include "tests/support/window_class.h"
#include "ui_controls/caption_button.h"
#include "ui_controls/control_base.h"
#include "ui_controls/host_members.h"
#include "ui_host/host.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"

namespace {

using namespace ex;
namespace gp = Gdiplus::DllExports;

// Window commands that reached the window class's own procedure (the one the host subclasses).
std::vector<MSG> commands;
// WM_CLOSE is only recorded, so the test keeps its window.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE || message == WM_SYSCOMMAND) {
        MSG msg{};
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        commands.push_back(msg);
    }
    if (message == WM_CLOSE) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}
constexpr wchar_t kClass[] = L"QorvCaptionTestWindow";

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        startUiModule(uiRevision1);
        ASSERT_TRUE(qorv_test::registerWindowClass(kClass, recordingProc));
        ASSERT_NE(uiRevision1.captionSprite, nullptr);
    }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

void pump(DWORD ms = 0) {
    const DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (ms) Sleep(5);
    } while (GetTickCount() < end);
}

Ex_CaptionButton* object(Handle h) { return static_cast<Ex_CaptionButton*>(*h); }

// A 400 x 300 window with close, maximise and minimise bits, nothing else of a caption, a plain
// dark background, not layered, no drag move.
class Scene {
public:
    explicit Scene(std::uint32_t style = 4 | 8 | 16) {
        SetCursorPos(0, 0);   // away from the window
        window_ = CreateWindowExW(0, kClass, L"caption", WS_POPUP, 60, 60, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        host_ = buildHost(uiRevision1);
        AttachArgs args;
        args.style = style;
        args.colour = 0x402010;
        args.frameStyle = 0;
        args.resizable = false;
        args.dragMove = false;
        attached_ = attachToWindow(&host_, window_, &args) == 1;
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        pump(20);
        commands.clear();
    }
    ~Scene() {
        if (IsWindow(window_)) DestroyWindow(window_);
        pump();
        releaseObject(&host_);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool attached() const { return attached_; }
    HWND window() const { return window_; }
    Ex_Host* host() { return static_cast<Ex_Host*>(host_); }
    std::size_t count() { return rt::arrayCount(host()->captionButtons); }
    Handle button(std::size_t i) {
        return reinterpret_cast<Handle>(&rt::arrayItems(host()->captionButtons)[i]);
    }
    // Real input at client (x, y): the pointer is put there, then the button goes down or up (or the
    // pointer only moves), and the messages are handled. The host tracks the mouse leaving its window,
    // so the pointer must really be where the messages say.
    void mouse(UINT message, int x, int y) {
        POINT point{x, y};
        ClientToScreen(window_, &point);
        SetCursorPos(point.x, point.y);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = message == WM_LBUTTONDOWN ? MOUSEEVENTF_LEFTDOWN
                           : message == WM_LBUTTONUP ? MOUSEEVENTF_LEFTUP
                                                     : MOUSEEVENTF_MOVE;
        SendInput(1, &input, sizeof input);
        pump(message == WM_MOUSEMOVE ? 350 : 60);   // long enough for a fade of a few 60 ms steps
    }

private:
    HWND window_ = nullptr;
    void* host_ = nullptr;
    bool attached_ = false;
};

std::uint32_t pixel(Gdiplus::GpImage* image, int x, int y) {
    Gdiplus::ARGB argb = 0;
    gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image), x, y, &argb);
    return argb;
}
std::uint32_t premultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    auto scale = [&](int shift) { return (((argb >> shift) & 0xFF) * a / 255) << shift; };
    return a << 24 | scale(16) | scale(8) | scale(0);
}
bool close(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The control's surface holds the sprite cell starting at (cellX, 2), pixel for pixel, in its first
// 18 rows; the 19th row, which lies below the sprite, stays transparent.
::testing::AssertionResult showsCell(Handle button, int cellX) {
    Ex_Control& c = object(button)->base;
    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(c.bitmap, &width);
    gp::GdipGetImageHeight(c.bitmap, &height);
    if (height != 19) return ::testing::AssertionFailure() << "surface height " << height;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < int(width); ++x) {
            const std::uint32_t expected =
                y < 18 ? premultiplied(pixel(uiRevision1.captionSprite, cellX + x, 2 + y)) : 0;
            const std::uint32_t actual = premultiplied(pixel(c.bitmap, x, y));
            if (!close(actual, expected))
                return ::testing::AssertionFailure()
                       << std::hex << "at (" << std::dec << x << ", " << y << ") 0x" << std::hex
                       << actual << ", cell " << std::dec << cellX << " has 0x" << std::hex
                       << expected;
        }
    return ::testing::AssertionSuccess();
}

// The looks must differ, or the checks of the cells would prove nothing.
TEST(CaptionSprite, TheCellsOfOneKindDiffer) {
    for (int first : {0, 120, 207, 294, 468}) {
        const int step = first == 0 ? 40 : 29;
        int differences = 0;
        for (int y = 2; y < 20; ++y)
            for (int x = 0; x < 28; ++x)
                if (pixel(uiRevision1.captionSprite, first + x, y) !=
                    pixel(uiRevision1.captionSprite, first + step + x, y))
                    ++differences;
        EXPECT_GT(differences, 20) << "cell " << first;
    }
}

TEST(CaptionSprite, CellTable) {
    HWND window = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    struct Case {
        Word kind, state;
        Ex_RectF cell;
    } cases[] = {
        {4, 0, {0, 2, 39, 19}},     {4, 1, {40, 2, 39, 19}},    {4, 2, {80, 2, 39, 19}},
        {8, 0, {120, 2, 28, 19}},   {8, 2, {178, 2, 28, 19}},   {16, 1, {323, 2, 28, 19}},
        {32, 2, {439, 2, 28, 19}},  {64, 0, {468, 2, 28, 19}},  {128, 1, {584, 2, 28, 19}},
        {256, 2, {700, 2, 28, 19}}, {16, 3, {294, 2, 28, 19}},  {16, -1, {294, 2, 28, 19}},
        {16, 5, {0, 0, 0, 0}},      {2, 0, {0, 0, 0, 0}},       {512, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Ex_RectF r = captionSpriteRect(window, c.kind, c.state);
        EXPECT_TRUE(r.x == c.cell.x && r.y == c.cell.y && r.width == c.cell.width &&
                    r.height == c.cell.height)
            << "kind " << c.kind << " state " << c.state << ": " << r.x << "," << r.y << ","
            << r.width << "," << r.height;
    }
    ShowWindow(window, SW_SHOWMAXIMIZED);
    EXPECT_EQ(captionSpriteRect(window, 8, 1).x, 236);
    EXPECT_EQ(captionSpriteRect(window, 4, 1).x, 40);
    DestroyWindow(window);
}

TEST(CaptionButtons, AttachMakesOnePerBitAndTheCaptionLayoutPlacesThem) {
    Scene scene;
    ASSERT_TRUE(scene.attached());
    ASSERT_EQ(scene.count(), 3u);
    struct Expected {
        Word kind;
        float createdX, width, laidOutX;
    } expected[] = {{4, 349, 39, 355}, {8, 321, 28, 327}, {16, 293, 28, 299}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Handle b = scene.button(i);
        const Ex_Control& c = object(b)->base;
        EXPECT_EQ(c.self, b);
        EXPECT_EQ(caption::kind(b), expected[i].kind);
        EXPECT_EQ(c.type, CtlCaptionButton);
        EXPECT_EQ(c.focusable, 0);
        EXPECT_EQ(c.visible, 1);
        EXPECT_EQ(c.transitionPeriod, 60);
        // Attach creates them from 12 pixels inside the right edge; its repaint's caption layout then
        // moves them (the record of the previous place keeps where they were created).
        EXPECT_EQ(c.previousBounds->x, expected[i].createdX);
        EXPECT_EQ(c.bounds->x, expected[i].laidOutX);
        EXPECT_EQ(c.bounds->y, 7);
        EXPECT_EQ(c.bounds->width, expected[i].width);
        EXPECT_EQ(c.bounds->height, 19);
        EXPECT_TRUE(showsCell(b, expected[i].kind == 4 ? 0 : expected[i].kind == 8 ? 120 : 294));
    }
    // The glyph is composed into the back buffer: an opaque sprite pixel of the close cell shows
    // there as it does on the button's surface.
    auto bufferPixel = [](HBITMAP bitmap, int x, int y) {
        GdiFlush();
        DIBSECTION section{};
        if (!GetObjectW(bitmap, sizeof section, &section)) return 0xDEADBEEFu;
        const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
        return bits[std::size_t(section.dsBm.bmHeight - 1 - y) * section.dsBm.bmWidth + x];
    };
    int inked = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 0; x < 36; ++x) {
            const std::uint32_t sprite = pixel(uiRevision1.captionSprite, x, y);
            const int a = int(sprite >> 24);
            if (a < 100) continue;
            ++inked;
            const int bx = 355 + x, by = 7 + y - 2;
            const std::uint32_t below = bufferPixel(scene.host()->backgroundBitmap, bx, by);
            const std::uint32_t top = premultiplied(sprite);
            std::uint32_t expectedPixel = 0;
            for (int shift : {0, 8, 16, 24})
                expectedPixel |= std::uint32_t(int((top >> shift) & 0xFF) +
                                               int((below >> shift) & 0xFF) * (255 - a) / 255)
                                 << shift;
            const std::uint32_t shown = bufferPixel(scene.host()->bufferBitmap, bx, by);
            EXPECT_TRUE(close(shown, expectedPixel, 4))
                << std::hex << shown << " vs " << expectedPixel << " at " << std::dec << bx << "," << by;
        }
    EXPECT_GT(inked, 10);

    // No style bits, no buttons; kinds 32-256 come in their order after the standard three.
    Scene none(0);
    EXPECT_EQ(none.count(), 0u);
    Scene extra(4 | 64 | 256);
    ASSERT_EQ(extra.count(), 3u);
    EXPECT_EQ(caption::kind(extra.button(1)), 64);
    EXPECT_EQ(caption::kind(extra.button(2)), 256);
    EXPECT_TRUE(showsCell(extra.button(1), 468));
}

TEST(CaptionButtons, EachLookDrawsItsCell) {
    Scene scene(4 | 8 | 16 | 32 | 64 | 128 | 256);
    ASSERT_EQ(scene.count(), 7u);
    const int normal[] = {0, 120, 294, 381, 468, 555, 642};
    for (std::size_t i = 0; i < 7; ++i) {
        Handle b = scene.button(i);
        const int step = i == 0 ? 40 : 29;
        for (Word state : {1, 2, 0, -1, 3}) {
            SCOPED_TRACE(testing::Message() << "button " << i << " state " << state);
            caption::paint(b, state, 1, 1, 0, 1);
            const int column = state == 1 ? 1 : state == 2 ? 2 : 0;
            EXPECT_TRUE(showsCell(b, normal[i] + column * step));
            EXPECT_EQ(object(b)->lastState, state);
        }
    }
    // The same state again without force draws nothing; another state outside the table draws an
    // empty surface.
    Handle close = scene.button(0);
    caption::paint(close, 1, 1, 1, 0, 1);
    gp::GdipGraphicsClear(object(close)->base.graphics, 0xFF00FF00);
    caption::paint(close, 1);
    EXPECT_EQ(pixel(object(close)->base.bitmap, 5, 5), 0xFF00FF00u);
    caption::paint(close, 5, 0, 0, 0, 1);
    EXPECT_EQ(pixel(object(close)->base.bitmap, 5, 5) >> 24, 0u);
    EXPECT_EQ(object(close)->lastState, 5);
}

TEST(CaptionButtons, TheMouseMovesTheLooksAndAClickOnCloseAsksTheWindowToClose) {
    Scene scene;
    Handle close = scene.button(0);
    scene.mouse(WM_MOUSEMOVE, 370, 15);
    EXPECT_EQ(object(close)->lastState, 1);
    EXPECT_TRUE(showsCell(close, 40));
    scene.mouse(WM_LBUTTONDOWN, 370, 15);
    EXPECT_EQ(object(close)->lastState, 2);
    EXPECT_TRUE(showsCell(close, 80));
    EXPECT_TRUE(commands.empty());
    scene.mouse(WM_LBUTTONUP, 370, 15);
    // The release paints the hover look; ending the capture may then make the system report that the
    // mouse left the window (Wine does), which paints the normal look. Never the pressed one.
    EXPECT_NE(object(close)->lastState, 2);
    EXPECT_TRUE(showsCell(close, object(close)->lastState == 1 ? 40 : 0));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].message, UINT(WM_CLOSE));
    EXPECT_EQ(commands[0].wParam, 0u);
    scene.mouse(WM_MOUSEMOVE, 100, 150);
    EXPECT_EQ(object(close)->lastState, 0);
    EXPECT_TRUE(showsCell(close, 0));

    // Pressed on the button, released elsewhere: no click.
    commands.clear();
    scene.mouse(WM_MOUSEMOVE, 370, 15);
    scene.mouse(WM_LBUTTONDOWN, 370, 15);
    scene.mouse(WM_LBUTTONUP, 100, 150);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(object(close)->lastState, 0);

    // The looks follow the events in order, whatever the system adds: enter, press, release, leave;
    // entering twice paints once.
    struct Step {
        Word message;
        std::int32_t look;
        int cell;
    } steps[] = {{Ex_MsgMouseEnter, 1, 40}, {WM_LBUTTONDOWN, 2, 80}, {WM_LBUTTONUP, 1, 40},
                 {Ex_MsgMouseLeave, 0, 0}, {Ex_MsgMouseEnter, 1, 40}};
    for (const Step& step : steps) {
        EXPECT_EQ(dispatchControlEvent(close, step.message, 0, 0), -1);
        EXPECT_EQ(object(close)->lastState, step.look);
        EXPECT_TRUE(showsCell(close, step.cell)) << std::hex << step.message;
    }
    gp::GdipGraphicsClear(object(close)->base.graphics, 0xFF00FF00);
    dispatchControlEvent(close, Ex_MsgMouseEnter, 0, 0);
    EXPECT_EQ(pixel(object(close)->base.bitmap, 5, 5), 0xFF00FF00u);
    dispatchControlEvent(close, Ex_MsgMouseLeave, 0, 0);
    pump(300);
    commands.clear();

    // A disabled button still follows the mouse but ignores the click.
    control::disabled(close, 1, 1);
    ASSERT_EQ(dispatchControlEvent(close, Ex_MsgWantCapture, 0, 0), 0);
    dispatchControlEvent(close, Ex_MsgClick, 0, 0);
    pump(20);
    EXPECT_TRUE(commands.empty());
}

TEST(CaptionButtons, MaximiseTogglesAndSwitchesToTheRestoreGlyph) {
    Scene scene;
    Handle maximise = scene.button(1);
    auto clickAt = [&](int x, int y) {
        scene.mouse(WM_MOUSEMOVE, x, y);
        scene.mouse(WM_LBUTTONDOWN, x, y);
        scene.mouse(WM_LBUTTONUP, x, y);
        pump(50);
    };
    clickAt(340, 15);
    ASSERT_TRUE(IsZoomed(scene.window()));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().wParam & 0xFFF0, WPARAM(SC_MAXIMIZE));
    // The layout moved the button to the new right edge, and the move repainted it as "restore".
    RECT rect{};
    GetWindowRect(scene.window(), &rect);
    EXPECT_EQ(object(maximise)->base.bounds->x, float(rect.right - rect.left - 17 - 56));
    EXPECT_EQ(object(maximise)->lastState, 0);
    EXPECT_TRUE(showsCell(maximise, 207));
    caption::paint(maximise, 1, 1, 1, 0, 1);
    EXPECT_TRUE(showsCell(maximise, 236));

    // Clicked again on its new place it restores the window and shows the maximise glyph.
    const int x = int(object(maximise)->base.bounds->x) + 10;
    scene.mouse(WM_MOUSEMOVE, 100, 150);
    clickAt(x, 15);
    EXPECT_FALSE(IsZoomed(scene.window()));
    EXPECT_EQ(commands.back().wParam & 0xFFF0, WPARAM(SC_RESTORE));
    EXPECT_EQ(object(maximise)->base.bounds->x, 327);
    EXPECT_EQ(object(maximise)->lastState, 0);
    EXPECT_TRUE(showsCell(maximise, 120));
}

TEST(CaptionButtons, MinimiseMinimisesOnlyAWindowThatIsNotMinimised) {
    Scene scene;
    Handle minimise = scene.button(2);
    scene.mouse(WM_MOUSEMOVE, 305, 15);
    scene.mouse(WM_LBUTTONDOWN, 305, 15);
    scene.mouse(WM_LBUTTONUP, 305, 15);
    pump(50);
    EXPECT_TRUE(IsIconic(scene.window()));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam & 0xFFF0, WPARAM(SC_MINIMIZE));

    commands.clear();
    dispatchControlEvent(minimise, Ex_MsgClick, 0, 0);
    pump(30);
    EXPECT_TRUE(commands.empty());
}

TEST(CaptionButtons, KindsWithoutAnActionDoNothingWhenClicked) {
    Scene scene(32 | 64 | 128 | 256);
    ASSERT_EQ(scene.count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        Handle b = scene.button(i);
        const int x = int(object(b)->base.bounds->x) + 10;
        scene.mouse(WM_MOUSEMOVE, x, 15);
        scene.mouse(WM_LBUTTONDOWN, x, 15);
        EXPECT_EQ(object(b)->lastState, 2) << i;
        scene.mouse(WM_LBUTTONUP, x, 15);
        EXPECT_EQ(object(b)->lastState, 1) << i;
        scene.mouse(WM_MOUSEMOVE, 100, 150);
    }
    pump(30);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(IsZoomed(scene.window()));
    EXPECT_FALSE(IsIconic(scene.window()));
    EXPECT_TRUE(IsWindow(scene.window()));
}

}  // namespace
