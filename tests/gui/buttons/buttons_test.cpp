// Plain and skinned buttons on real hosts. Input is real (SendInput): clicks count only when the
// button is released over the button that was pressed, Enter and Space click the focused button,
// Alt+letter clicks the button of that mnemonic, a disabled button takes nothing. The looks are read
// back from each button's own surface (and from the screen where composition matters).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/runtime/memory.h"
#include "platform/runtime/value_array.h"
#include "resources/resource_ids.h"
#include "tests/support/heap_usage.h"
#include "tests/support/image_file.h"
#include "tests/support/real_input.h"
#include "tests/support/test_images.h"
#include "tests/support/utf16_blocks.h"
#include "ui_controls/button_base.h"
#include "ui_controls/buttons.h"
#include "ui_controls/control_base.h"
#include "ui_controls/host_members.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/host.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace {

using namespace ex;
namespace gp = Gdiplus::DllExports;

class Environment : public ::testing::Environment {
public:
    void SetUp() override { startUiModule(uiRevision1); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
void pumpFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        pump();
        Sleep(5);
    }
    pump();
}

// ---------------------------------------------------------------------------------------------
// Clicks and repaints as subscribers see them.

std::vector<std::pair<Handle, Word>>& events() {
    static std::vector<std::pair<Handle, Word>> list;
    return list;
}
void recordEvent(Handle control, Word message, Word, Word) { events().push_back({control, message}); }
int countOf(Handle control, Word message) {
    int n = 0;
    for (const auto& e : events()) n += e.first == control && e.second == message;
    return n;
}

// ---------------------------------------------------------------------------------------------
// A 400 x 300 host window at (100, 100), not layered, and the buttons built on it.

AttachArgs hostArgs(std::uint32_t colour = 0xFFFFFF, std::int32_t frameStyle = 0) {
    AttachArgs args;
    args.style = 0;
    args.colour = colour;
    args.frameStyle = frameStyle;
    args.resizable = false;
    args.dragMove = false;
    return args;
}

class Scene {
public:
    explicit Scene(AttachArgs args = hostArgs()) {
        window_ = CreateWindowExW(0, L"Ex_DirectUI", L"buttons", WS_POPUP, 100, 100, 400, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        host_ = buildHost(uiRevision1);
        attached_ = attachToWindow(&host_, window_, &args) == 1;
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        SetForegroundWindow(window_);
        SetFocus(window_);
        pump();
    }
    ~Scene() {
        if (IsWindow(window_)) DestroyWindow(window_);
        pump();
        for (void*& variable : buttons_) releaseObject(&variable);
        releaseObject(&host_);
        events().clear();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool attached() const { return attached_; }
    HWND window() const { return window_; }
    Handle handle() { return &host_; }
    Ex_Host* host() { return static_cast<Ex_Host*>(host_); }

    // A created button, its clicks and repaints recorded.
    Handle plain(int x, int y, int w, int h, const char* caption, const ButtonCreateArgs* args = nullptr) {
        return add(buildPlainButton(uiRevision1), x, y, w, h, caption, args);
    }
    Handle skin(int x, int y, int w, int h, const char* caption, const ButtonCreateArgs* args = nullptr) {
        return add(buildSkinButton(uiRevision1), x, y, w, h, caption, args);
    }
    Handle add(void* object, int x, int y, int w, int h, const char* caption,
               const ButtonCreateArgs* args) {
        buttons_.push_back(object);
        Handle self = &buttons_.back();
        EXPECT_EQ(button::create(self, window_, x, y, w, h, caption, args), self);
        control::subscribe(self, Ex_MsgClick, op(&recordEvent));
        control::subscribe(self, WM_PAINT, op(&recordEvent));
        pump();
        return self;
    }

private:
    HWND window_ = nullptr;
    void* host_ = nullptr;
    bool attached_ = false;
    std::deque<void*> buttons_;
};

Ex_ButtonBase* object(Handle h) { return static_cast<Ex_ButtonBase*>(*h); }
Ex_SkinButton* skinObject(Handle h) { return static_cast<Ex_SkinButton*>(*h); }

// ---------------------------------------------------------------------------------------------
// Real input

using qorv_test::sendMouse;
// Moves the pointer to a point of the host window (at screen 100 + x, 100 + y).
void at(int x, int y) {
    sendMouse(MOUSEEVENTF_MOVE, {100 + x, 100 + y});
    pumpFor(20);
}
void press() {
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    pumpFor(20);
}
void release() {
    sendMouse(MOUSEEVENTF_LEFTUP);
    pumpFor(20);
}
void clickAt(int x, int y) {
    at(x, y);
    press();
    release();
}
void tap(WORD vk) {
    qorv_test::tapKey(vk);
    pumpFor(20);
}
void altTap(WORD vk) {
    qorv_test::tapKey(vk, {VK_MENU});
    pumpFor(20);
}

class ButtonInput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.attached());
        sendMouse(MOUSEEVENTF_MOVE, {700, 700});
        pump();
        a = scene.plain(20, 20, 80, 26, "是(&Y)");
        b = scene.skin(120, 20, 80, 26, "否(&N)");
        events().clear();
    }
    void TearDown() override { release(); }

    Scene scene;
    Handle a = nullptr, b = nullptr;
};

TEST_F(ButtonInput, ClickComesOnReleaseOverThePressedButtonOnly) {
    for (Handle button : {a, b}) {
        const int x = button == a ? 40 : 140;
        SCOPED_TRACE(button == a ? "plain" : "skinned");
        events().clear();
        at(x, 30);
        EXPECT_EQ(object(button)->state, StateHover);
        press();
        EXPECT_EQ(object(button)->state, StatePressed);
        EXPECT_EQ(countOf(button, Ex_MsgClick), 0) << "a press alone is no click";
        at(x + 10, 35);   // still over it
        release();
        EXPECT_EQ(countOf(button, Ex_MsgClick), 1);
        EXPECT_EQ(object(button)->state, StateHover);
    }

    // Pressed on one button, released over the other: neither is clicked.
    events().clear();
    at(40, 30);
    press();
    at(140, 30);
    release();
    EXPECT_EQ(countOf(a, Ex_MsgClick), 0);
    EXPECT_EQ(countOf(b, Ex_MsgClick), 0);
    EXPECT_EQ(object(a)->state, StateNormal) << "the pressed button was left";

    // Pressed, dragged off onto the background and back before the release: still one click.
    at(40, 30);
    press();
    at(300, 200);
    at(45, 32);
    release();
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);

    // Pressed on the button, released on the background: no click.
    press();
    at(300, 200);
    release();
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
}

TEST_F(ButtonInput, EnterAndSpaceClickTheFocusedButton) {
    clickAt(40, 30);   // gives the plain button the focus
    ASSERT_EQ(scene.host()->focusedControl, a);
    events().clear();
    tap(VK_RETURN);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    tap(VK_SPACE);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 2);
    EXPECT_EQ(countOf(b, Ex_MsgClick), 0);

    host::setFocus(scene.handle(), b, 1, 1);
    ASSERT_EQ(scene.host()->focusedControl, b);
    tap(VK_RETURN);
    EXPECT_EQ(countOf(b, Ex_MsgClick), 1);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 2);
}

TEST_F(ButtonInput, AltAndTheMnemonicClicksItsButton) {
    // Created buttons registered their keys with the host: "是(&Y)" → 'Y', "否(&N)" → 'N'.
    std::vector<std::pair<Handle, int>> keys;
    const std::intptr_t* items = rt::arrayItems(scene.host()->hotKeys);
    for (std::size_t i = 0; i < rt::arrayCount(scene.host()->hotKeys); ++i) {
        const auto* entry = reinterpret_cast<const Ex_HotKey*>(items[i]);
        keys.push_back({entry->control, entry->key});
    }
    EXPECT_EQ(keys, (std::vector<std::pair<Handle, int>>{{a, 'Y'}, {b, 'N'}}));

    altTap('Y');
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    EXPECT_EQ(countOf(b, Ex_MsgClick), 0);
    altTap('N');
    EXPECT_EQ(countOf(b, Ex_MsgClick), 1);

    // A new caption without "&" takes the key away.
    rt::release(button::caption(a, "确认", 1));
    altTap('Y');
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
}

// The colour the screen shows at a point of the host window.
COLORREF screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, 100 + x, 100 + y);
    ReleaseDC(nullptr, screen);
    return colour;
}
int brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

TEST_F(ButtonInput, DisabledButtonTakesNoInputAndIsDrawnFaint) {
    clickAt(40, 30);
    pumpFor(100);
    at(300, 200);
    pumpFor(400);   // the hover fade ends
    // The top outline of the square button (its face row 0).
    const COLORREF enabled = screenPixel(50, 20);
    control::disabled(a, 1, 1);
    pumpFor(100);
    EXPECT_EQ(scene.host()->focusedControl, nullptr) << "disabling takes the focus away";
    const COLORREF disabled = screenPixel(50, 20);
    qorv_test::saveScreenshot(scene.window(), L"buttons_disabled.png");
    // On the white host the outline drawn at half alpha is lighter than the enabled one.
    EXPECT_GT(brightness(disabled), brightness(enabled) + 45)
        << std::hex << enabled << " -> " << disabled;

    events().clear();
    clickAt(40, 30);
    altTap('Y');
    tap(VK_RETURN);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 0);

    control::disabled(a, 0, 1);
    pumpFor(50);
    clickAt(40, 30);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
}

// ---------------------------------------------------------------------------------------------
// Looks, read from the button's own surface.

struct Pixel {
    int a, r, g, b;
    int luminance() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};
Pixel pixelOf(Gdiplus::GpImage* image, int x, int y) {
    Gdiplus::ARGB argb = 0;
    gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image), x, y, &argb);
    return {int(argb >> 24), int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}
Pixel surfacePixel(Handle button, int x, int y) { return pixelOf(object(button)->base.bitmap, x, y); }
// Premultiplied components, to compare colours whatever their alpha.
bool alike(const Pixel& p, const Pixel& q, int tolerance) {
    auto pm = [](const Pixel& v, int c) { return c * v.a / 255; };
    return std::abs(p.a - q.a) <= tolerance && std::abs(pm(p, p.r) - pm(q, q.r)) <= tolerance &&
           std::abs(pm(p, p.g) - pm(q, q.g)) <= tolerance && std::abs(pm(p, p.b) - pm(q, q.b)) <= tolerance;
}

// Writes the button's surface to a PNG file next to the test, to look at.
void saveSurface(Handle button, const wchar_t* file) {
    CLSID png;
    CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
    gp::GdipSaveImageToFile(object(button)->base.bitmap, file, &png, nullptr);
}

// Bounding box of the pixels inside the border that the test picks out.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
template <class Test>
Box boxOf(Handle button, Test test) {
    Box box;
    const int w = control::width(button), h = control::height(button);
    for (int y = 2; y < h - 3; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (test(surfacePixel(button, x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}
// Dark grey pixels of a black caption (an icon's colour is not one of them).
bool textPixel(const Pixel& p) {
    return p.a > 150 && p.luminance() < 110 && std::abs(p.r - p.g) < 40 && std::abs(p.g - p.b) < 40;
}

TEST(ButtonLooks, PlainStatesShadeTheFaceInTheHostColour) {
    Scene scene(hostArgs(0xFF0000));   // 0x00BBGGRR: a blue host
    ASSERT_TRUE(scene.attached());
    Handle h = scene.plain(20, 20, 80, 30, "");
    // How much bluer than red the face is near its top and near its bottom.
    auto blueness = [&](int y) {
        const Pixel p = surfacePixel(h, 40, y);
        return p.b - p.r;
    };
    struct Look {
        Word state;
        int top, bottom;
    };
    std::vector<Look> looks;
    for (Word state : {StateNormal, StateHover, StatePressed, StateFocused, StateFaded}) {
        button::paint(h, state, 1);
        EXPECT_EQ(object(h)->state, state);
        looks.push_back({state, blueness(4), blueness(25)});
    }
    // Normal, hover and focused darken towards the bottom; pressed is the other way round.
    EXPECT_LT(looks[0].top, looks[0].bottom);
    EXPECT_LT(looks[1].top + 20, looks[1].bottom);
    EXPECT_GT(looks[2].top, looks[2].bottom + 20);
    EXPECT_LT(looks[3].top, looks[3].bottom);
    EXPECT_GT(looks[1].top, looks[0].top) << "hover is tinted from the top, normal is not";
    // The faded look is faint: far less opaque than the normal one.
    button::paint(h, StateFaded, 1);
    const int fadedAlpha = surfacePixel(h, 40, 15).a;
    button::paint(h, StateNormal, 1);
    EXPECT_LT(fadedAlpha + 50, surfacePixel(h, 40, 15).a);
}

TEST(ButtonLooks, FrameStyleOfTheHostChoosesSquareOrRoundedCorners) {
    struct Case {
        std::optional<std::int32_t> frameStyle;
        std::optional<bool> rounded;
        bool expectRounded;
    } cases[] = {{0, {}, false}, {{}, {}, true}, {0, true, true}, {{}, false, false}};
    for (const Case& c : cases) {
        AttachArgs args = hostArgs();
        args.frameStyle = c.frameStyle;
        Scene scene(args);
        ButtonCreateArgs createArgs;
        createArgs.rounded = c.rounded;
        Handle h = scene.plain(20, 20, 80, 30, "", &createArgs);
        EXPECT_EQ(button::rounded(h) != 0, c.expectRounded);
        // A rounded button leaves its corner pixel clear; a square one draws its outline there.
        EXPECT_EQ(surfacePixel(h, 0, 0).a < 20, c.expectRounded) << surfacePixel(h, 0, 0).a;
        EXPECT_GT(surfacePixel(h, 40, 0).a, 60);
    }
    // Under a parent control the button is square.
    Scene scene(hostArgs(0xFFFFFF, 7));
    Handle parent = scene.plain(10, 10, 200, 100, "");
    void* child = buildPlainButton(uiRevision1);
    ASSERT_EQ(button::create(&child, parent, 20, 20, 60, 24, "x", nullptr), &child);
    EXPECT_EQ(button::rounded(&child), 0);
    EXPECT_EQ(control::parent(&child), parent);
    control::destroy(&child);
    releaseObject(&child);
}

// The skin image's pixel at (x, y).
Pixel skinPixel(int x, int y) { return pixelOf(uiRevision1.skinButtonImage, x, y); }

TEST(ButtonLooks, SkinnedStatesDrawTheirCellOfTheSkinImage) {
    Scene scene;
    Handle h = scene.skin(20, 20, 70, 28, "");
    ASSERT_NE(uiRevision1.skinButtonImage, nullptr);
    EXPECT_EQ(object(h)->base.type, CtlSkinButton);
    // The cells must differ where they are compared, or the checks prove nothing.
    EXPECT_FALSE(alike(skinPixel(6, 12), skinPixel(34, 12), 8)) << "normal and pressed faces";
    EXPECT_FALSE(alike(skinPixel(0, 12), skinPixel(14, 12), 8)) << "normal and hover outlines";
    struct Case {
        Word state;
        int cellX;
    } cases[] = {{StateNormal, 0}, {StateHover, 14}, {StatePressed, 28}, {StateFocused, 14}, {StateFaded, 0}};
    for (const Case& c : cases) {
        button::paint(h, c.state, 1);
        SCOPED_TRACE(c.state);
        // Corners stay unscaled; the middle is stretched from the cell's centre column; the height is
        // the cell's own, so rows map one to one.
        for (int y : {1, 3, 12, 20, 24})
            EXPECT_TRUE(alike(surfacePixel(h, 2, y), skinPixel(c.cellX + 2, y), 6)) << "left, row " << y;
        for (int y : {1, 12, 20, 24})
            EXPECT_TRUE(alike(surfacePixel(h, 35, y), skinPixel(c.cellX + 6, y), 8)) << "middle, row " << y;
        for (int y : {1, 12, 24})
            EXPECT_TRUE(alike(surfacePixel(h, 67, y), skinPixel(c.cellX + 10, y), 6)) << "right, row " << y;
    }
}

TEST(ButtonLooks, PressedCaptionAndIconSitOnePixelRightAndDown) {
    Scene scene;
    rt::ByteBlock* red = nullptr;
    {
        Gdiplus::GpBitmap* bitmap = qorv_test::solidBitmap(6, 6, 0xFFFF0000);
        red = qorv_test::pngOf(bitmap);
        gp::GdipDisposeImage(bitmap);
    }
    auto redPixel = [](const Pixel& p) { return p.a > 200 && p.r > 200 && p.g < 80 && p.b < 80; };
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        Handle h = skinned ? scene.skin(20, 100, 100, 28, "OK") : scene.plain(20, 20, 100, 28, "OK");
        button::paint(h, StateHover, 1);
        const Box text = boxOf(h, textPixel);
        ASSERT_FALSE(text.empty());
        button::paint(h, StatePressed, 1);
        const Box pressedText = boxOf(h, textPixel);
        EXPECT_EQ(pressedText.left, text.left + 1);
        EXPECT_EQ(pressedText.top, text.top + 1);

        rt::release(button::iconBytes(h, red, 1));
        button::paint(h, StateHover, 1);
        const Box icon = boxOf(h, redPixel);
        ASSERT_EQ(icon.right - icon.left, 5);
        EXPECT_LT(icon.right, boxOf(h, textPixel).left) << "the icon sits left of the caption";
        button::paint(h, StatePressed, 1);
        const Box pressedIcon = boxOf(h, redPixel);
        EXPECT_EQ(pressedIcon.left, icon.left + 1);
        EXPECT_EQ(pressedIcon.top, icon.top + 1);

        // iconOffsetY moves icon and caption down together.
        button::iconOffsetY(h, 3, 1);
        pump();
        button::paint(h, StateHover, 1);
        EXPECT_EQ(boxOf(h, redPixel).top, icon.top + 3);
        EXPECT_EQ(object(h)->iconOffsetY, 3);
    }
    rt::release(red);
}

TEST(ButtonLooks, MnemonicIsUnderlinedAndItsAmpersandNotDrawn) {
    Scene scene;
    Handle marked = scene.plain(20, 20, 80, 28, "&Y");
    Handle plain = scene.plain(20, 60, 80, 28, "Y");
    saveSurface(marked, L"buttons_mnemonic.png");
    saveSurface(plain, L"buttons_plain_letter.png");
    const Box with = boxOf(marked, textPixel), without = boxOf(plain, textPixel);
    ASSERT_FALSE(without.empty());
    EXPECT_LE(std::abs((with.right - with.left) - (without.right - without.left)), 3)
        << "no '&' beside the letter";
    // The underline: a row at or below the letter's foot, in the letter's columns, dark across
    // most of its width; the letter without the mark has no such row.
    auto underlineRows = [](Handle h, const Box& letter) {
        int rows = 0;
        for (int y = letter.bottom - 2; y < control::height(h) - 3; ++y) {
            int dark = 0;
            for (int x = letter.left; x <= letter.right; ++x) dark += textPixel(surfacePixel(h, x, y));
            rows += dark * 4 >= (letter.right - letter.left + 1) * 3;
        }
        return rows;
    };
    EXPECT_EQ(underlineRows(plain, without), 0);
    EXPECT_GE(underlineRows(marked, without), 1);
    EXPECT_GT(with.bottom, without.bottom);
}

TEST(ButtonLooks, TheWholeCaptionIsDrawn) {
    Scene scene;
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        Handle one = skinned ? scene.skin(20, 20, 100, 28, "W") : scene.plain(20, 20, 100, 28, "W");
        Handle three = skinned ? scene.skin(20, 60, 100, 28, "WWW") : scene.plain(20, 60, 100, 28, "WWW");
        const Box w = boxOf(one, textPixel), www = boxOf(three, textPixel);
        ASSERT_FALSE(w.empty());
        EXPECT_GE(www.right - www.left + 1, 3 * (w.right - w.left + 1)) << "no letter left out";
        control::destroy(one);
        control::destroy(three);
    }
}

TEST(ButtonLooks, AdaptiveCaptionIsWhiteOverADarkHost) {
    Scene scene(hostArgs(0x000000));
    Handle dark = scene.plain(20, 20, 100, 28, "OK");
    Handle light = scene.plain(20, 60, 100, 28, "OK");
    Handle none = scene.plain(20, 100, 100, 28, "");
    button::adaptiveColor(light, 1, 1);
    pump();
    // Caption pixels are those that differ from the button without a caption.
    auto captionLuminance = [&](Handle h, int& count) {
        int total = 0;
        count = 0;
        for (int y = 3; y < 24; ++y)
            for (int x = 3; x < 97; ++x) {
                const Pixel p = surfacePixel(h, x, y), q = surfacePixel(none, x, y);
                if (!alike(p, q, 30)) {
                    total += p.luminance();
                    ++count;
                }
            }
        return count ? total / count : 0;
    };
    int darkCount = 0, lightCount = 0;
    const int darkText = captionLuminance(dark, darkCount);
    const int lightText = captionLuminance(light, lightCount);
    const int face = surfacePixel(none, 50, 14).luminance();
    ASSERT_GT(darkCount, 10);
    ASSERT_GT(lightCount, 10);
    EXPECT_LT(darkText, face);
    EXPECT_GT(lightText, face);
    EXPECT_EQ(button::textColor(light), argbFromColour(0, 210)) << "the stored colour stays";
}

TEST(ButtonLooks, FocusCueOnThePlainButtonOnly) {
    Scene scene;
    Handle plain = scene.plain(20, 20, 80, 28, "");
    Handle skinned = scene.skin(20, 60, 80, 28, "");
    // Row 2 of the surface, between the cue's ends.
    auto row = [](Handle h) {
        std::vector<int> alphas;
        for (int x = 4; x < 76; ++x) alphas.push_back(surfacePixel(h, x, 2).luminance());
        return alphas;
    };
    button::paint(plain, StateFocused, 1);
    const auto withoutCue = row(plain);
    host::setFocus(scene.handle(), plain, 1, 1);   // by keyboard: the host names it for the cue
    pump();
    ASSERT_EQ(getFocusCueControl(scene.handle()), plain);
    EXPECT_EQ(object(plain)->state, StateFocused);
    EXPECT_NE(row(plain), withoutCue) << "a dashed frame";

    host::setFocus(scene.handle(), skinned, 1, 1);
    pumpFor(150);   // the first glow ticks repaint it
    ASSERT_EQ(getFocusCueControl(scene.handle()), skinned);
    for (int x = 10; x < 70; x += 7)
        EXPECT_TRUE(alike(surfacePixel(skinned, x, 2), skinPixel(6, 2), 8)) << "no cue at " << x;
}

// ---------------------------------------------------------------------------------------------
// The skinned button's glow

TEST(SkinGlow, TravelsClockwiseRoundTheButton) {
    Scene scene;
    Handle h = scene.skin(20, 20, 70, 26, "");
    Ex_SkinButton* s = skinObject(h);
    *s->glowPosition = {6, 0};
    s->glowPhase = 1;
    struct Leg {
        int steps;
        float x, y;
        int phase;
    } legs[] = {{10, 66, 0, 1}, {1, 68, 0, 2}, {3, 68, 18, 2}, {1, 68, 22, 3},
                {11, 2, 22, 3}, {1, 0, 22, 4}, {3, 0, 4, 4},   {1, 0, 0, 1}};
    for (const Leg& leg : legs) {
        for (int i = 0; i < leg.steps; ++i) skinbutton::animateGlow(h);
        EXPECT_FLOAT_EQ(s->glowPosition->x, leg.x);
        EXPECT_FLOAT_EQ(s->glowPosition->y, leg.y);
        EXPECT_EQ(s->glowPhase, leg.phase);
    }
    s->glowPhase = 7;
    skinbutton::animateGlow(h);
    EXPECT_EQ(s->glowPhase, 1) << "an unknown phase starts again at the top";
}

TEST(SkinGlow, RunsWhileFocusedAndStopsWithTheFocus) {
    Scene scene;
    Handle h = scene.skin(20, 20, 70, 26, "");
    Handle other = scene.plain(20, 80, 70, 26, "");
    Ex_SkinButton* s = skinObject(h);
    const Pixel before = surfacePixel(h, 20, 0);
    host::setFocus(scene.handle(), h, 0, 1);
    EXPECT_EQ(s->glowActive, 1);
    EXPECT_FLOAT_EQ(s->glowPosition->x, 6);
    pumpFor(450);
    EXPECT_GE(s->glowPosition->x, 18) << "a step of 6 px every 100 ms";
    // Let it come round to x = 20 on the top edge and look at the ring there.
    s->glowPhase = 1;
    *s->glowPosition = {14, 0};
    pumpFor(130);
    const float glowX = s->glowPosition->x;
    const Pixel lit = surfacePixel(h, static_cast<int>(glowX), 0);
    EXPECT_FALSE(alike(lit, before, 20)) << "the ring is lit by the glow at x " << glowX;
    EXPECT_GE(lit.luminance(), before.luminance());
    qorv_test::saveScreenshot(scene.window(), L"buttons_glow.png");

    host::setFocus(scene.handle(), other, 0, 1);
    EXPECT_EQ(s->glowActive, 0);
    pumpFor(50);
    const Ex_GlowPosition stopped = *s->glowPosition;
    pumpFor(300);
    EXPECT_FLOAT_EQ(s->glowPosition->x, stopped.x) << "no more ticks";
    EXPECT_TRUE(alike(surfacePixel(h, static_cast<int>(glowX), 0), before, 6)) << "glow gone";

    // Destroyed while glowing: its timer goes with it.
    host::setFocus(scene.handle(), h, 0, 1);
    ASSERT_EQ(s->glowActive, 1);
    HWND window = scene.window();
    control::destroy(h);
    EXPECT_FALSE(KillTimer(window, reinterpret_cast<UINT_PTR>(h)));
}

// ---------------------------------------------------------------------------------------------
// Create, accessors, release

TEST(ButtonObject, CreatedAsTheMessageBoxDoesIt) {
    Scene scene;
    void* variable = buildSkinButton(uiRevision1);
    Handle h = &variable;
    ButtonCreateArgs args;
    args.visible = false;
    ASSERT_EQ(button::create(h, scene.window(), 10, 10, 70, 26, "是(&Y)", &args), h);
    EXPECT_EQ(object(h)->base.visible, 0);
    EXPECT_EQ(object(h)->base.type, CtlSkinButton);
    EXPECT_EQ(object(h)->base.focusable, 1);
    EXPECT_EQ(object(h)->base.transitionPeriod, 60);
    EXPECT_EQ(object(h)->textColor, argbFromColour(0, 210));
    EXPECT_EQ(object(h)->font, uiRevision1.defaultFont);
    EXPECT_EQ(object(h)->rounded, 0);
    rt::release(control::tag(h, "5", 1));
    button::iconOffsetY(h, 2, 1);
    control::visible(h, 1, 1);
    rt::TextValue caption = button::caption(h);
    EXPECT_STREQ(caption, "是(&Y)");
    rt::release(caption);
    EXPECT_EQ(object(h)->base.visible, 1);

    void* plainVariable = buildPlainButton(uiRevision1);
    ASSERT_EQ(button::create(&plainVariable, scene.window(), 10, 50, 70, 26, "否", nullptr), &plainVariable);
    EXPECT_EQ(object(&plainVariable)->base.type, CtlButton);
    EXPECT_EQ(object(&plainVariable)->base.visible, 1);

    DestroyWindow(scene.window());
    pump();
    EXPECT_EQ(object(h)->stringFormat, nullptr) << "destroy released the format";
    releaseObject(h);
    releaseObject(&plainVariable);
    EXPECT_EQ(variable, nullptr);
}

TEST(ButtonObject, AnEqualCaptionChangesNothing) {
    Scene scene;
    Handle h = scene.plain(10, 10, 80, 26, "取消");
    events().clear();
    rt::release(button::caption(h, "取消", 1));
    EXPECT_EQ(countOf(h, WM_PAINT), 0);
    rt::ByteBlock* wide = utf16FromText("取消");
    rt::release(button::captionW(h, wide, 1));
    EXPECT_EQ(countOf(h, WM_PAINT), 0);
    rt::release(wide);
    rt::release(button::caption(h, "重试(&R)", 1));
    EXPECT_EQ(countOf(h, WM_PAINT), 1);
    rt::ByteBlock* copy = button::captionW(h);
    rt::TextValue text = textFromUtf16(copy);
    EXPECT_STREQ(text, "重试(&R)");
    rt::release(text);
    rt::release(copy);
}

TEST(ButtonObject, FontsAreOwnedExceptTheSharedDefault) {
    Scene scene;
    ButtonCreateArgs sized;
    sized.fontSize = 16;
    Handle own = scene.plain(10, 10, 80, 26, "A", &sized);
    Handle shared = scene.plain(10, 50, 80, 26, "B");
    EXPECT_EQ(object(shared)->font, uiRevision1.defaultFont);
    ASSERT_NE(object(own)->font, nullptr);
    EXPECT_NE(object(own)->font, uiRevision1.defaultFont);
    EXPECT_EQ(button::fontSize(own), 16);
    EXPECT_EQ(button::fontStyle(own), 0);
    rt::TextValue ownFace = button::fontName(own), defaultFace = getFontFaceName(uiRevision1.defaultFont);
    EXPECT_STREQ(ownFace, defaultFace) << "the face defaults to the default font's";
    rt::release(ownFace);
    rt::release(defaultFace);

    button::fontSize(own, 20, 1);
    EXPECT_EQ(button::fontSize(own), 20);
    button::fontStyle(own, Gdiplus::FontStyleBold, 1);
    EXPECT_EQ(button::fontStyle(own), Gdiplus::FontStyleBold);
    EXPECT_EQ(button::fontSize(own), 20);

    control::destroy(shared);
    control::destroy(own);
    EXPECT_EQ(object(shared)->font, nullptr);
    EXPECT_EQ(object(own)->font, nullptr);
    float size = 0;
    EXPECT_EQ(gp::GdipGetFontSize(uiRevision1.defaultFont, &size), Gdiplus::Ok) << "default kept";
}

TEST(ButtonObject, AButtonNeverCreatedOrNeverDestroyedReleasesItsFontAndFormat) {
    Scene scene;
    HWND bare = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ButtonCreateArgs args;
    args.fontSize = 14;   // a font of its own beside the string format
    struct Case {
        const char* name;
        bool skinned;
        bool refused;   // else: a clone of a created button, released without a create or destroy
    };
    const Case cases[] = {
        {"plain, create refused", false, true},
        {"skinned, create refused", true, true},
        {"plain, a clone", false, false},
        {"skinned, a clone", true, false},
    };
    auto round = [&](const Case& k) {
        void* variable = k.skinned ? buildSkinButton(uiRevision1) : buildPlainButton(uiRevision1);
        if (k.refused) {
            EXPECT_EQ(button::create(&variable, bare, 0, 0, 50, 20, "x", &args), nullptr);
            EXPECT_NE(object(&variable)->stringFormat, nullptr);
            releaseObject(&variable);
            return;
        }
        ASSERT_EQ(button::create(&variable, scene.window(), 10, 10, 80, 26, "x", &args), &variable);
        using Clone = void* (*)(void*);
        void* copy = reinterpret_cast<Clone>(getMethodAddress(&variable, SlotClone))(variable);
        releaseObject(&copy);
        control::destroy(&variable);
        pump();
        releaseObject(&variable);
    };
    // Whatever GDI+, the system and the allocator keep for good is taken in a first pass.
    for (int i = 0; i < 3; ++i)
        for (const Case& k : cases) round(k);
    pumpFor(100);
    // A font and a format left behind are some 280 bytes a round; the heap itself now and then
    // keeps a small block of its own (176 bytes seen), hence the margin.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::size_t before = qorv_test::heapBytesInUse();
        for (int i = 0; i < 20; ++i) round(k);
        EXPECT_LT(qorv_test::heapBytesInUse(), before + 1024);
    }
    DestroyWindow(bare);
}

TEST(ButtonObject, AnUnterminatedUtf16CaptionIsStoredWithItsNul) {
    Scene scene;
    Handle h = scene.plain(10, 10, 80, 26, "");
    qorv_test::expectEachUtf16FormStoredWithItsNul(
        [&](const rt::ByteBlock* block) { rt::release(button::captionW(h, block, 1)); },
        [&] { return button::captionW(h); }, [&] { return button::caption(h); });
}

TEST(ButtonObject, ReleaseFreesWhatTheButtonOwns) {
    Scene scene;
    Gdiplus::GpBitmap* bitmap = qorv_test::solidBitmap(6, 6, 0xFF00FF00);
    rt::ByteBlock* icon = qorv_test::pngOf(bitmap);
    gp::GdipDisposeImage(bitmap);
    auto cycle = [&](bool skinned) {
        void* variable = skinned ? buildSkinButton(uiRevision1) : buildPlainButton(uiRevision1);
        ButtonCreateArgs args;
        args.fontSize = 14;
        button::create(&variable, scene.window(), 10, 10, 80, 26, "是(&Y)", &args);
        rt::release(button::iconBytes(&variable, icon, 1));
        rt::release(control::tag(&variable, "tag", 1));
        rt::release(control::tipText(&variable, "tip", 1));
        void* copy = getMethodAddress(&variable, SlotClone)
                         ? reinterpret_cast<void* (*)(void*)>(getMethodAddress(&variable, SlotClone))(variable)
                         : nullptr;
        control::destroy(&variable);
        pump();
        releaseObject(&variable);
        // The clone (never created) owns copies of the members and its own font and format, and
        // its release frees them.
        if (copy) releaseObject(&copy);
    };
    for (bool skinned : {false, true}) {
        for (int i = 0; i < 5; ++i) cycle(skinned);   // settles caches
        const std::size_t before = qorv_test::heapBytesInUse();
        for (int i = 0; i < 40; ++i) cycle(skinned);
        const std::size_t after = qorv_test::heapBytesInUse();
        EXPECT_LT(after, before + 2048) << (skinned ? "skinned" : "plain") << ": " << before << " -> " << after;
    }
    rt::release(icon);
}

}  // namespace
