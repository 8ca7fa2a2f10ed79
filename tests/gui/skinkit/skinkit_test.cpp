// The skin kit on a real window made from the main window's control list: looks, properties by
// number, events from real mouse and keyboard input, the edit box, Tab and dragging the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "installer/main_window_controls.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "platform/skinkit/skinkit.h"
#include "resources/resource_ids.h"
#include "screen.h"
#include "tests/support/gdiplus_environment.h"

namespace {

using namespace skinkit_test;

// gtest takes ownership of the environment and runs its SetUp before any test of this program. The
// constant only makes the registration happen during static initialisation, so GDI+ calls in
// EmbeddedImage and Shot::save come after that SetUp.
const auto* const gdiplus = testing::AddGlobalTestEnvironment(new qorv_test::GdiplusEnvironment);

// ---- A window with the main window's controls; every bound event is recorded ----------------------

struct Fired {
    std::string control;
    int event;
    // Read by the recorder at the moment the event is raised, so the order of the tick change and
    // the event can be checked.
    int checkedAtEvent;   // the check box's tick when the event was raised
    // Defaulted equality lets a test compare the whole list of fired events with one EXPECT_EQ.
    bool operator==(const Fired&) const = default;
};
// Appended in the order the events are raised; cleared in SetUp and by tests that check several
// steps separately.
std::vector<Fired> fired;

// What recorder J stands for: slots[J] holds the control name and event number that kRecorders[J]
// reports.
struct Slot {
    std::string control;
    int event;
};
// Filled once by buildWindow, one entry per event binding of the real control list, in control
// order.
std::vector<Slot> slots;
// A copy of the main window's control list whose event bindings are replaced by recorders; the
// window template below is built from it.
std::vector<rt::ControlTemplate> controls;
// One list of bindings per control, in the same order as controls; each control's events are set
// from its own list.
std::vector<std::vector<rt::EventBinding>> bindings;
// Loaded afresh by every SetUp and destroyed by every TearDown; the suite asserts that loading it
// returns 91.
rt::WindowTemplate window{};

// The check box whose tick every recorder reads, whichever control raised the event.
constexpr const char* kCheckbox = "选择框EX_用户协议";

// A handler takes no arguments, so the slot index is carried by the template parameter: each J is
// a distinct function.
template <std::size_t J>
void recordEvent() {
    // slots.at throws if J has no slot, which cannot happen for recorders that buildWindow handed
    // out.
    fired.push_back({slots.at(J).control, slots.at(J).event,
                     rt::readControlInt(window, kCheckbox, skin::PropChoiceboxChecked)});
}
// Expands to one function pointer per index, so kRecorders[J] is &recordEvent<J>.
template <std::size_t... J>
constexpr std::array<rt::EventHandler, sizeof...(J)> makeRecorders(std::index_sequence<J...>) {
    return {&recordEvent<J>...};
}
// 16 recorders in all; buildWindow's kRecorders.at throws std::out_of_range if the control list
// binds more events than that.
constexpr auto kRecorders = makeRecorders(std::make_index_sequence<16>{});

// The real control list with the same event numbers bound to recorders.
void buildWindow() {
    // Keeps the real event numbers, so a test sees exactly the events the real window would raise.
    auto real = mainWindowControls();
    controls.assign(real.begin(), real.end());
    bindings.reserve(controls.size());
    for (rt::ControlTemplate& control : controls) {
        std::vector<rt::EventBinding> own;
        for (const rt::EventBinding& binding : control.events) {
            // The recorder index is the slot count taken before this binding's slot is pushed, so
            // the first binding gets kRecorders[0] and slot 0, the next kRecorders[1] and slot 1.
            own.push_back({binding.event, kRecorders.at(slots.size())});
            slots.push_back({control.name, binding.event});
        }
        bindings.push_back(std::move(own));
        control.events = bindings.back();
    }
    // 520 by 415 at (100, 100), matching the width and the unfolded height the tests check.
    // WS_POPUP gives no caption, so moving the window by dragging is up to the kit.
    window = rt::WindowTemplate{91, "skin kit", {100, 100, 520, 415},
                                WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_APPWINDOW, 0,
                                {}, controls};
}

// Linear search by name; an unknown name throws with the name in the message, so a misspelt
// control fails the test readably.
const rt::ControlTemplate& templateOf(const char* name) {
    for (const rt::ControlTemplate& control : controls)
        if (std::string(control.name) == name) return control;
    throw std::runtime_error(std::string("no control ") + name);
}

// Each resource is decoded once and kept for the whole program; a failed decode is cached as well,
// and loaded() reports it.
const EmbeddedImage& image(int resourceId) {
    static std::map<int, std::unique_ptr<EmbeddedImage>> images;
    // operator[] inserts an empty pointer on first use, which the next line fills.
    auto& slot = images[resourceId];
    if (!slot) slot = std::make_unique<EmbeddedImage>(resourceId);
    return *slot;
}

// Artwork pixels line up with the window's client coordinates, so (x, y) here is also the client
// point.
Rgb artwork(int x, int y) {
    return image(IDR_MAIN_ARTWORK).rgb(x, y);
}

// What cell `cell` of a strip shows at (x, y) of a control, drawn over the artwork.
Rgb cellColour(const char* control, int resourceId, int cellWidth, int cell, POINT inCell) {
    const rt::Rect& r = templateOf(control).rect;
    return image(resourceId).over(cell * cellWidth + inCell.x, inCell.y, artwork(r.x + inCell.x, r.y + inCell.y));
}

// Client coordinates of a point given relative to the control's top-left corner, from the
// template's rectangle.
POINT at(const char* control, POINT inControl) {
    const rt::Rect& r = templateOf(control).rect;
    return POINT{r.x + inControl.x, r.y + inControl.y};
}
// Integer halves: an odd width or height rounds the centre towards the top-left.
POINT centre(const char* control) {
    const rt::Rect& r = templateOf(control).rect;
    return POINT{r.x + r.width / 2, r.y + r.height / 2};
}
// The control's client rectangle, right and bottom exclusive, as Shot::count and differences
// expect.
RECT rectOf(const char* control) {
    const rt::Rect& r = templateOf(control).rect;
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

// The text is copied before the value is released; a null value becomes "(null)", so a comparison
// fails with something printable.
std::string text(const char* control, int property) {
    rt::TextValue value = rt::readControlText(window, control, property);
    std::string result = value ? value : "(null)";
    rt::release(value);
    return result;
}

// Each channel above 225.
bool isWhite(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
// Channel sum below 450, that is, an average below 150.
bool isDark(Rgb c) { return c.r + c.g + c.b < 3 * 150; }
// Blue that clearly dominates red: blue above 180, red below 140, and at least 81 apart.
bool isLink(Rgb c) { return c.b > 180 && c.r < 140 && c.b - c.r > 80; }

// similar's default tolerance of 3 per channel applies; both colours are printed on failure.
#define EXPECT_COLOUR(actual, expected, what)                                                     \
    EXPECT_TRUE(similar(actual, expected)) << (what) << ": " << describe(actual) << " on the screen, " \
                                        << describe(expected) << " expected"

class SkinKit : public testing::Test {
protected:
    // The control list is built once per suite; SetUp loads a new window from it for each test.
    static void SetUpTestSuite() {
        buildWindow();
        // Each image the background and first-look checks read must decode, or the colour
        // comparisons mean nothing.
        for (int id : {IDR_MAIN_ARTWORK, IDR_SKIN_INSTALL_BUTTON, IDR_SKIN_CHECKBOX}) ASSERT_TRUE(image(id).loaded());
    }

    // Clearing fired here keeps events raised while loading the window in this test's record.
    void SetUp() override {
        fired.clear();
        // The pointer is moved off the window before loading, so no control starts in its hover
        // look.
        moveTo(POINT{5, 5});   // the pointer away from the window
        ASSERT_EQ(rt::loadWindow(window, nullptr, false).window, 91);
        hwnd_ = rt::windowHandle(window);
        SetForegroundWindow(hwnd_);
        // Time for the first painting to reach the screen before any Shot is taken.
        pump(150);
    }

    // Only a failing test leaves an image, named after the test, next to the program.
    void TearDown() override {
        if (HasFailure() && IsWindow(hwnd_)) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string("skinkit_") + info->name() + ".png";
            Shot(hwnd_).save(std::wstring(name.begin(), name.end()));
        }
        // The next SetUp loads window 91 again, so each test starts from the template's initial
        // values.
        if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
        pump(30);
    }

    // moveTo works in screen coordinates; tests give client coordinates of the window.
    POINT screen(POINT client) const {
        ClientToScreen(hwnd_, &client);
        return client;
    }
    // The window handle of the named control of the loaded window.
    HWND handleOf(const char* control) const { return rt::windowHandle(rt::findControl(window, control)); }

    // The left button pressed, or released, at a point of the window, from this thread (nothing
    // there may start a move loop).
    void pressAt(POINT client) {
        // Pumping after each step lets the window handle the move before the press, so hover state
        // is set when the button goes down.
        moveTo(screen(client));
        pump(40);
        press();
        pump(40);
    }
    // The longer pump after the release gives click handlers time to run before the test reads
    // fired.
    void releaseAt(POINT client) {
        moveTo(screen(client));
        pump(40);
        release();
        pump(60);
    }
    // Press and release at the same point, each followed by message handling on this thread.
    void clickAt(POINT client) {
        pressAt(client);
        releaseAt(client);
    }
    // A click given from another thread (see inputWhilePumping).
    void clickFromThread(POINT client) const {
        // Sleeps instead of pumping: this runs on the input thread, while the window's thread
        // pumps in inputWhilePumping.
        moveTo(screen(client));
        Sleep(40);
        press();
        Sleep(40);
        release();
        Sleep(40);
    }

    // Input from another thread while this one handles messages: the system's move loop, which a
    // press on the background starts, runs inside this thread's message handling.
    void inputWhilePumping(const std::function<void()>& steps) {
        // Set by the input thread after its last step; the window's thread pumps until then.
        std::atomic<bool> done{false};
        // The thread captures steps and done by reference; both live until after join.
        std::thread input([&] {
            steps();
            done = true;
        });
        while (!done) pump(10);
        // The final pump handles messages the last input produced, such as a click raised on
        // release.
        input.join();
        pump(80);
    }

    HWND hwnd_ = nullptr;
};

// ---- Looks ---------------------------------------------------------------------------------------

TEST_F(SkinKit, ShowsEveryControlOverTheArtwork) {
    // The shot is taken once before any change, and every colour below is read from it.
    Shot shot(hwnd_);
    // Setting QORV_SKINKIT_SHOT to a path saves the window's first look there for inspection.
    if (const char* path = std::getenv("QORV_SKINKIT_SHOT")) shot.save(std::wstring(path, path + std::strlen(path)));

    // The artwork is the background wherever no control is.
    for (POINT p : {POINT{100, 300}, POINT{30, 240}, POINT{260, 40}, POINT{500, 150}, POINT{10, 400}})
        EXPECT_COLOUR(shot.at(p.x, p.y), artwork(p.x, p.y), "background at x " + std::to_string(p.x));

    // Each control shows its first look (the check box ticked).
    struct Cell {
        const char* control;
        int image;
        int cellWidth;
        int cell;
        POINT inCell;
    };
    // The check box's cell 2 is its ticked look, since the template starts ticked; every other
    // control shows cell 0.
    const Cell cells[] = {
        {"按钮EX_安装", IDR_SKIN_INSTALL_BUTTON, 224, 0, {20, 18}},
        {"按钮EX_选择目录", IDR_SKIN_DIR_BUTTON, 104, 0, {10, 11}},
        {kCheckbox, IDR_SKIN_CHECKBOX, 15, 2, {11, 11}},
        {"图片按钮EX_选择安装目录", IDR_SKIN_DIR_TOGGLE, 17, 0, {4, 8}},
        {"图片按钮_最小化", IDR_SKIN_MIN_BUTTON, 18, 0, {9, 9}},
        {"图片按钮_关闭", IDR_SKIN_CLOSE_BUTTON, 18, 0, {9, 9}},
        {"图片按钮_关闭", IDR_SKIN_CLOSE_BUTTON, 18, 0, {3, 9}},   // transparent: the header shows
        {"编辑框EX_安装目录", IDR_SKIN_EDIT_FRAME, 24, 0, {1, 11}},
        {"编辑框EX_安装目录", IDR_SKIN_EDIT_FRAME, 24, 0, {0, 11}},   // half transparent edge
        {"图片框EX1", IDR_SKIN_SEPARATOR, 504, 0, {252, 0}},
    };
    // Compares the screen with the strip cell blended over the artwork, so transparent and half
    // transparent pixels are checked too.
    for (const Cell& c : cells) {
        const POINT p = at(c.control, c.inCell);
        EXPECT_COLOUR(shot.at(p.x, p.y), cellColour(c.control, c.image, c.cellWidth, c.cell, c.inCell), c.control);
    }

    // Texts in colours that stand out from the artwork under them.
    struct Text {
        const char* control;
        bool (*ink)(Rgb);
        int atLeast;
    };
    // Each entry requires at least that many ink pixels inside the control's rectangle.
    const Text texts[] = {
        {"标签EX1", isWhite, 25},           // "版本：4.0" on the blue header
        {"标签EX2", isDark, 40},            // "同意Qorvane" on the light body
        {"标签EX_用户协议", isLink, 30},     // "用户协议", a link
        {"标签EX_选择安装目录", isDark, 40},
        {"按钮EX_安装", isWhite, 30},        // "安  装" on the blue button
        {"按钮EX_选择目录", isDark, 30},
        {"编辑框EX_安装目录", isDark, 60},   // "C:\Program Files\qorv"
    };
    // Counts are of the control's whole rectangle, so a text drawn in the wrong place or colour
    // falls below the threshold.
    for (const Text& t : texts) EXPECT_GE(shot.count(rectOf(t.control), t.ink), t.atLeast) << t.control;
    // "同意Qorvane" (24-104) overlaps the link (from 100): the later control lies on top, so the
    // link's first character is whole.
    EXPECT_GT(shot.count(RECT{100, 356, 104, 372}, isLink), 3);
    // No ink outside the labels' own rectangles: the link is not underlined while the pointer is away.
    const RECT linkUnderline{100, 370, 156, 372};
    // Rows 370 and 371 under the link stay free of link ink while the pointer is elsewhere.
    EXPECT_EQ(shot.count(linkUnderline, isLink), 0);

    // The edit box writes in the labels' font: "宋体" at 12 pixels.
    LOGFONTW font{};
    // The kit's edit box holds a system edit window as its child; WM_GETFONT asks that child for
    // its font.
    HFONT editFont = reinterpret_cast<HFONT>(
        SendMessageW(GetWindow(handleOf("编辑框EX_安装目录"), GW_CHILD), WM_GETFONT, 0, 0));
    // GetObjectW returns the bytes it wrote, so equality shows a whole LOGFONTW was filled.
    ASSERT_EQ(GetObjectW(editFont, sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_STREQ(font.lfFaceName, L"宋体");
    // A negative lfHeight is a character height in pixels, so -12 is the 12 pixel font.
    EXPECT_EQ(font.lfHeight, -12);

    // Folded to 380 pixels the folder row is cut off; at 415 it shows again.
    ASSERT_TRUE(rt::writeProperty(window, rt::PropHeight, 380));
    pump();
    // Passes if the edit box is hidden or if some other window is hit at its centre; only both
    // failing means the row is still reachable.
    EXPECT_FALSE(IsWindowVisible(handleOf("编辑框EX_安装目录")) &&
                 WindowFromPoint(screen(centre("编辑框EX_安装目录"))) == handleOf("编辑框EX_安装目录"));
    ASSERT_TRUE(rt::writeProperty(window, rt::PropHeight, 415));
    pump();
    // The hit window is the inner edit, whose parent is the kit's edit box.
    EXPECT_EQ(GetParent(WindowFromPoint(screen(centre("编辑框EX_安装目录")))), handleOf("编辑框EX_安装目录"));
}

// ---- Properties by number ------------------------------------------------------------------------

TEST_F(SkinKit, FlagPropertiesTakeEffectAtOnce) {
    // Each case flips one flag and checks both the read-back value and the colour at one probe
    // point.
    struct Case {
        const char* control;
        int property;
        int initial;
        POINT probe;   // in the control
        Rgb whenSet;
        Rgb whenClear;
    };
    auto cell = [](const char* control, int image, int width, int index, POINT p) {
        return cellColour(control, image, width, index, p);
    };
    // What a hidden control leaves visible: the artwork under it.
    auto background = [](const char* control, POINT p) {
        const POINT w = at(control, p);
        return artwork(w.x, w.y);
    };
    const char* install = "按钮EX_安装";
    const char* toggle = "图片按钮EX_选择安装目录";
    // Cell 3 is the disabled button, cell 2 the ticked check box and the selected picture button;
    // hiding shows the artwork.
    const Case cases[] = {
        {install, skin::PropButtonDisabled, 0, {20, 18},
         cell(install, IDR_SKIN_INSTALL_BUTTON, 224, 3, {20, 18}), cell(install, IDR_SKIN_INSTALL_BUTTON, 224, 0, {20, 18})},
        {kCheckbox, skin::PropChoiceboxChecked, 1, {11, 11},
         cell(kCheckbox, IDR_SKIN_CHECKBOX, 15, 2, {11, 11}), cell(kCheckbox, IDR_SKIN_CHECKBOX, 15, 0, {11, 11})},
        {kCheckbox, skin::PropChoiceboxVisible, 1, {11, 11},
         cell(kCheckbox, IDR_SKIN_CHECKBOX, 15, 2, {11, 11}), background(kCheckbox, {11, 11})},
        {toggle, skin::PropImagebuttonSelected, 0, {4, 8},
         cell(toggle, IDR_SKIN_DIR_TOGGLE, 17, 2, {4, 8}), cell(toggle, IDR_SKIN_DIR_TOGGLE, 17, 0, {4, 8})},
        {toggle, skin::PropImagebuttonVisible, 1, {4, 8},
         cell(toggle, IDR_SKIN_DIR_TOGGLE, 17, 0, {4, 8}), background(toggle, {4, 8})},
    };
    // Cases share one window, so each ends by writing its initial value back for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " property " + std::to_string(c.property));
        const POINT probe = at(c.control, c.probe);
        EXPECT_EQ(rt::readControlInt(window, c.control, c.property), c.initial);
        // Writes the opposite value, then the initial one: for an initial 1 it writes 0 and then
        // 1.
        for (int value : {1 - c.initial, c.initial}) {
            ASSERT_TRUE(rt::writeControlProperty(window, c.control, c.property, value));
            EXPECT_EQ(rt::readControlInt(window, c.control, c.property), value);
            // Taken with no pumping, so the new look must already be on the screen when the write
            // returns.
            Shot shot(hwnd_);   // no message handled since the write
            EXPECT_COLOUR(shot.at(probe.x, probe.y), value ? c.whenSet : c.whenClear,
                          "after writing " + std::to_string(value));
        }
        // Values that are no flag, and texts, change nothing.
        EXPECT_FALSE(rt::writeControlProperty(window, c.control, c.property, 2));
        EXPECT_FALSE(rt::writeControlProperty(window, c.control, c.property, -1));
        EXPECT_FALSE(rt::writeControlProperty(window, c.control, c.property, "1"));
        EXPECT_EQ(rt::readControlInt(window, c.control, c.property), c.initial);
    }

    // A disabled button is a disabled window; a hidden control is a hidden window.
    rt::writeControlProperty(window, install, skin::PropButtonDisabled, 1);
    EXPECT_FALSE(IsWindowEnabled(handleOf(install)));
    rt::writeControlProperty(window, toggle, skin::PropImagebuttonVisible, 0);
    EXPECT_FALSE(IsWindowVisible(handleOf(toggle)));
}

// Each label is hidden, checked for no ink at all, shown again and checked for ink, with no
// pumping between.
TEST_F(SkinKit, LabelsHideAndShowAtOnce) {
    struct Case {
        const char* control;
        bool (*ink)(Rgb);
    };
    const Case cases[] = {
        {"标签EX1", isWhite}, {"标签EX2", isDark}, {"标签EX_用户协议", isLink}, {"标签EX_选择安装目录", isDark}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(rt::readControlInt(window, c.control, skin::PropLabelVisible), 1);
        ASSERT_TRUE(rt::writeControlProperty(window, c.control, skin::PropLabelVisible, 0));
        EXPECT_EQ(rt::readControlInt(window, c.control, skin::PropLabelVisible), 0);
        EXPECT_EQ(Shot(hwnd_).count(rectOf(c.control), c.ink), 0);
        ASSERT_TRUE(rt::writeControlProperty(window, c.control, skin::PropLabelVisible, 1));
        EXPECT_GT(Shot(hwnd_).count(rectOf(c.control), c.ink), 20);
        // Only 0 and 1 are accepted for the label's visibility.
        EXPECT_FALSE(rt::writeControlProperty(window, c.control, skin::PropLabelVisible, 5));
    }
}

// Cases run in order on one window: each case's initial text is the previous case's written text.
TEST_F(SkinKit, TextPropertiesReadBackWhatWasWritten) {
    struct Case {
        const char* control;
        int property;
        const char* initial;
        const char* written;
        const wchar_t* shown;   // the same text as the system holds it
    };
    const Case cases[] = {
        {"按钮EX_安装", skin::PropButtonCaption, "安  装", "正在安装", L"正在安装"},
        {"按钮EX_安装", skin::PropButtonCaption, "正在安装", "立即体验", L"立即体验"},
        {"按钮EX_选择目录", skin::PropButtonCaption, "选择目录", "", L""},
        {"编辑框EX_安装目录", skin::PropEditboxText, "C:\\Program Files\\qorv", "D:\\软件\\qorv", L"D:\\软件\\qorv"},
        {"编辑框EX_安装目录", skin::PropEditboxText, "D:\\软件\\qorv", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- " + c.written);
        EXPECT_EQ(text(c.control, c.property), c.initial);
        Shot before(hwnd_);
        ASSERT_TRUE(rt::writeControlProperty(window, c.control, c.property, c.written));
        EXPECT_EQ(text(c.control, c.property), c.written);
        // More than 20 changed pixels inside the control, compared with the shot taken just before
        // the write.
        EXPECT_GT(Shot(hwnd_).differences(before, rectOf(c.control)), 20);   // seen at once
        // An integer is no text.
        EXPECT_FALSE(rt::writeControlProperty(window, c.control, c.property, 1));
        EXPECT_EQ(text(c.control, c.property), c.written);
        // Only the edit box has a system child holding the text, so only there is the system's
        // copy checked.
        if (std::string(c.control) == "编辑框EX_安装目录") {
            wchar_t shown[64] = L"?";
            GetWindowTextW(GetWindow(handleOf(c.control), GW_CHILD), shown, 64);
            EXPECT_STREQ(shown, c.shown);
        }
    }
    // Numbers a kind does not have.
    struct Missing {
        const char* control;
        int property;
    };
    // Numbers each control kind lacks: reading gives a value of kind None and writing fails.
    for (Missing m : {Missing{"按钮EX_安装", 10}, Missing{"按钮EX_安装", 14}, Missing{kCheckbox, 8},
                      Missing{"标签EX1", 8}, Missing{"图片按钮_关闭", 15}, Missing{"编辑框EX_安装目录", 15},
                      Missing{"窗口EX1", 8}, Missing{"外形框EX1", 15}, Missing{"图片框EX1", 11}}) {
        EXPECT_EQ(rt::readControlProperty(window, m.control, m.property).kind, rt::ValueKind::None)
            << m.control << " " << m.property;
        EXPECT_FALSE(rt::writeControlProperty(window, m.control, m.property, 1)) << m.control << " " << m.property;
    }
}

// ---- Events from the mouse -----------------------------------------------------------------------

TEST_F(SkinKit, EveryButtonIsClickedOnReleaseAndLabelsOnPress) {
    // Buttons raise EventClicked on release only; the two labels raise EventLeftButtonDown on the
    // press, and nothing more on release.
    struct Case {
        const char* control;
        int event;
        bool onPress;
    };
    const Case cases[] = {
        {"按钮EX_安装", skin::EventClicked, false},
        {"图片按钮EX_选择安装目录", skin::EventClicked, false},
        {"按钮EX_选择目录", skin::EventClicked, false},
        {"图片按钮_最小化", skin::EventClicked, false},
        {"图片按钮_关闭", skin::EventClicked, false},
        {"标签EX_用户协议", skin::EventLeftButtonDown, true},
        {"标签EX_选择安装目录", skin::EventLeftButtonDown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        fired.clear();
        pressAt(centre(c.control));
        EXPECT_EQ(fired.size(), c.onPress ? 1u : 0u) << "after the press";
        releaseAt(centre(c.control));
        // Exactly one event over press and release: labels raise nothing on release, buttons
        // nothing on press.
        ASSERT_EQ(fired.size(), 1u) << "after the release";
        EXPECT_EQ(fired[0].control, c.control);
        EXPECT_EQ(fired[0].event, c.event);
    }
    // A picture button's click leaves its state to the handler.
    EXPECT_EQ(rt::readControlInt(window, "图片按钮EX_选择安装目录", skin::PropImagebuttonSelected), 0);
}

TEST_F(SkinKit, NoClickWhenReleasedElsewhere) {
    const char* install = "按钮EX_安装";
    const char* chooser = "按钮EX_选择目录";
    // Pressed on one button, released on another: neither is clicked.
    pressAt(centre(install));
    releaseAt(centre(chooser));
    EXPECT_TRUE(fired.empty());
    // The pressed look follows the pointer: pressed over the button, normal away from it.
    pressAt(at(install, {20, 18}));
    // (168, 290) is the install button's (20, 18) in client coordinates; cell 2 is the pressed
    // look.
    EXPECT_COLOUR(Shot(hwnd_).at(168, 290), cellColour(install, IDR_SKIN_INSTALL_BUTTON, 224, 2, {20, 18}), "pressed");
    // Moving off while the button is held brings back cell 0.
    moveTo(screen(POINT{300, 200}));
    pump(40);
    EXPECT_COLOUR(Shot(hwnd_).at(168, 290), cellColour(install, IDR_SKIN_INSTALL_BUTTON, 224, 0, {20, 18}), "left");
    // Back over it before the release: that is a click.
    releaseAt(at(install, {20, 18}));
    // One click with the check box still ticked, since nothing here touched it.
    EXPECT_EQ(fired, (std::vector<Fired>{{install, skin::EventClicked, 1}}));
}

TEST_F(SkinKit, CheckboxFlipsBeforeClicked) {
    // Ticked at load, so the two clicks go 1 to 0 and back to 1.
    ASSERT_EQ(rt::readControlInt(window, kCheckbox, skin::PropChoiceboxChecked), 1);
    clickAt(centre(kCheckbox));
    clickAt(centre(kCheckbox));
    // Each recorded tick is already the new one, which shows the flip happens before EventClicked
    // is raised.
    EXPECT_EQ(fired, (std::vector<Fired>{{kCheckbox, skin::EventClicked, 0}, {kCheckbox, skin::EventClicked, 1}}));
    EXPECT_EQ(rt::readControlInt(window, kCheckbox, skin::PropChoiceboxChecked), 1);
}

TEST_F(SkinKit, DisabledAndHiddenControlsTakeNoInput) {
    const char* install = "按钮EX_安装";
    ASSERT_TRUE(rt::writeControlProperty(window, install, skin::PropButtonDisabled, 1));
    // Given from another thread while this one pumps, so a press that reaches the window's
    // background cannot stall the test.
    inputWhilePumping([&] { clickFromThread(centre(install)); });
    EXPECT_TRUE(fired.empty());
    // Not even the hover look.
    moveTo(screen(at(install, {20, 18})));
    pump(60);
    // Cell 3, the disabled look, not cell 1, the hover look.
    EXPECT_COLOUR(Shot(hwnd_).at(168, 290), cellColour(install, IDR_SKIN_INSTALL_BUTTON, 224, 3, {20, 18}), "disabled");

    // Enabled again, the same button takes a click from this thread.
    ASSERT_TRUE(rt::writeControlProperty(window, install, skin::PropButtonDisabled, 0));
    clickAt(centre(install));
    EXPECT_EQ(fired.size(), 1u);

    fired.clear();
    ASSERT_TRUE(rt::writeControlProperty(window, kCheckbox, skin::PropChoiceboxVisible, 0));
    ASSERT_TRUE(rt::writeControlProperty(window, "标签EX_用户协议", skin::PropLabelVisible, 0));
    inputWhilePumping([&] {
        for (const char* control : {kCheckbox, "标签EX_用户协议"}) clickFromThread(centre(control));
    });
    EXPECT_TRUE(fired.empty());
    // The hidden check box keeps its tick, so the click flipped nothing.
    EXPECT_EQ(rt::readControlInt(window, kCheckbox, skin::PropChoiceboxChecked), 1);
}

TEST_F(SkinKit, HoverLooks) {
    const char* install = "按钮EX_安装";
    moveTo(screen(at(install, {20, 18})));
    pump(60);
    Shot onButton(hwnd_);
    // Cell 1 of the strip is the hover look.
    EXPECT_COLOUR(onButton.at(168, 290), cellColour(install, IDR_SKIN_INSTALL_BUTTON, 224, 1, {20, 18}), "hover");

    // Leaving is noticed by the system's pointer tracking (a timer under Wine).
    moveTo(screen(at("图片按钮_关闭", {3, 9})));
    const Rgb normal = cellColour(install, IDR_SKIN_INSTALL_BUTTON, 224, 0, {20, 18});
    // Waits up to 1.5 seconds, pumping, for the install button to return to cell 0.
    EXPECT_TRUE(eventually([&] { return similar(Shot(hwnd_).at(168, 290), normal); })) << "left";
    // (499, 14) is the close button's (3, 9); its cell 1 there is the hover look.
    EXPECT_COLOUR(Shot(hwnd_).at(499, 14), cellColour("图片按钮_关闭", IDR_SKIN_CLOSE_BUTTON, 18, 1, {3, 9}),
                  "close hover");

    // The link: underlined and with the hand while the pointer is on it.
    const RECT underline{100, 368, 156, 372};
    const int before = Shot(hwnd_).count(underline, isLink);
    moveTo(screen(centre("标签EX_用户协议")));
    pump(60);
    // More than 20 pixels of extra link ink once the pointer is on the link.
    EXPECT_GT(Shot(hwnd_).count(underline, isLink), before + 20);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    moveTo(screen(POINT{300, 330}));
    // Leaving the link returns that area to exactly its baseline count.
    EXPECT_TRUE(eventually([&] { return Shot(hwnd_).count(underline, isLink) == before; }));
}

// ---- The window's background ---------------------------------------------------------------------

TEST_F(SkinKit, DraggingTheBackgroundMovesTheWindow) {
    // Each case drags from a point by (60, 40) and checks whether the window followed.
    struct Case {
        const char* what;
        POINT from;
        bool moves;
        const char* disabledButton;
    };
    const Case cases[] = {
        {"header", {260, 30}, true, nullptr},
        {"body", {60, 250}, true, nullptr},
        {"a label nobody listens to", centre("标签EX2"), true, nullptr},
        {"the separator", {200, 381}, true, nullptr},
        {"a button", centre("按钮EX_选择目录"), false, nullptr},
        {"a link", centre("标签EX_用户协议"), false, nullptr},
        {"a disabled button", centre("按钮EX_安装"), false, "按钮EX_安装"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The disabled flag stays set for the rest of the loop; it is the last case.
        if (c.disabledButton) rt::writeControlProperty(window, c.disabledButton, skin::PropButtonDisabled, 1);
        // Back to (100, 100) before each case, so a moving drag ends at (160, 140).
        SetWindowPos(hwnd_, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pump(40);
        const POINT start = screen(c.from);
        // A press on the background starts the system's move loop inside this thread's message
        // handling, so the input comes from another thread.
        inputWhilePumping([&] {
            moveTo(start);
            Sleep(50);
            press();
            Sleep(50);
            moveTo(POINT{start.x + 30, start.y + 20});
            Sleep(50);
            moveTo(POINT{start.x + 60, start.y + 40});
            Sleep(50);
            release();
            Sleep(50);
        });
        RECT now;
        GetWindowRect(hwnd_, &now);
        EXPECT_EQ(now.left, c.moves ? 160 : 100);
        EXPECT_EQ(now.top, c.moves ? 140 : 100);
        // The width stays 520, so the drag moved the window without resizing it.
        EXPECT_EQ(now.right - now.left, 520);
    }
}

// ---- Keyboard ------------------------------------------------------------------------------------

TEST_F(SkinKit, EditboxTakesTypingSelectionAndClipboard) {
    const char* box = "编辑框EX_安装目录";
    HWND edit = GetWindow(handleOf(box), GW_CHILD);
    ASSERT_NE(edit, nullptr);
    // The frame's left column at mid-height, read for the normal cell 0 and the focused cell 1.
    const POINT frame = at(box, {1, 11});
    const Rgb normal = cellColour(box, IDR_SKIN_EDIT_FRAME, 24, 0, {1, 11});
    const Rgb focused = cellColour(box, IDR_SKIN_EDIT_FRAME, 24, 1, {1, 11});

    // A click well inside the box puts the focus on the inner edit.
    clickAt(at(box, {200, 11}));
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_COLOUR(Shot(hwnd_).at(frame.x, frame.y), focused, "focused frame");

    // Ctrl+A selects everything, the typing replaces it, and Backspace removes the trailing "x".
    tapKey('A', {VK_CONTROL});
    typeText(L"D:\\游戏 x");
    tapKey(VK_BACK);
    pump();
    EXPECT_EQ(text(box, skin::PropEditboxText), "D:\\游戏 ");

    // Copy the selection, type over it, paste it back.
    tapKey(VK_END);
    tapKey(VK_LEFT, {VK_SHIFT});
    tapKey(VK_LEFT, {VK_SHIFT});
    tapKey('C', {VK_CONTROL});
    pump();
    // Typing replaces the selection: "D:\游" plus "qorv".
    typeText(L"qorv");
    pump();
    EXPECT_EQ(text(box, skin::PropEditboxText), "D:\\游qorv");
    // Pasting at the caret puts the copied "戏 " back after "qorv".
    tapKey('V', {VK_CONTROL});
    pump();
    EXPECT_EQ(text(box, skin::PropEditboxText), "D:\\游qorv戏 ");

    // Tab and Enter type nothing; Tab moves on and the frame goes back to its normal look.
    tapKey(VK_RETURN);
    tapKey(VK_TAB);
    pump();
    EXPECT_EQ(text(box, skin::PropEditboxText), "D:\\游qorv戏 ");
    // The folder chooser button follows the edit box in the Tab order.
    EXPECT_EQ(GetFocus(), handleOf("按钮EX_选择目录"));
    EXPECT_COLOUR(Shot(hwnd_).at(frame.x, frame.y), normal, "frame without focus");

    // The edit box keeps the focus while another window is active.
    clickAt(at(box, {200, 11}));
    HWND other = CreateWindowExW(0, L"Static", L"other", WS_POPUP | WS_VISIBLE, 700, 100, 100, 60, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    pump();
    EXPECT_NE(GetFocus(), edit);
    SetForegroundWindow(hwnd_);
    pump();
    // On reactivation the focus returns to the inner edit window.
    EXPECT_EQ(GetFocus(), edit);
    DestroyWindow(other);
}

TEST_F(SkinKit, TabMovesTheFocusWithACueAndSpaceClicks) {
    // The window itself has the focus, so the first Tab lands on the first control.
    SetFocus(hwnd_);
    pump(30);
    // The last Tab wraps round to the first control.
    const char* order[] = {"按钮EX_安装", kCheckbox, "图片按钮EX_选择安装目录", "编辑框EX_安装目录",
                           "按钮EX_选择目录", "图片按钮_最小化", "图片按钮_关闭", "按钮EX_安装"};
    // The focus may be a control's own window or a child of it, as with the edit box's inner edit.
    auto focusedControl = [&]() -> std::string {
        HWND focus = GetFocus();
        for (const rt::ControlTemplate& control : controls) {
            HWND own = handleOf(control.name);
            if (own && (focus == own || GetParent(focus) == own)) return control.name;
        }
        return "(none)";
    };
    // Taken before any control has the focus, as a reference for the focus frame.
    const Shot unfocused(hwnd_);
    for (const char* expected : order) {
        tapKey(VK_TAB);
        pump(40);
        EXPECT_EQ(focusedControl(), expected);
    }
    // The focused install button shows a dotted frame 3 pixels inside its edge.
    const RECT ring{151, 275, 369, 276};
    EXPECT_GT(Shot(hwnd_).differences(unfocused, ring), 40);
    // Shift+Tab from the install button goes back to the close button, and the dotted frame
    // disappears.
    tapKey(VK_TAB, {VK_SHIFT});
    pump(40);
    EXPECT_EQ(focusedControl(), "图片按钮_关闭");
    EXPECT_EQ(Shot(hwnd_).differences(unfocused, ring), 0);

    // Space clicks the focused control; the check box flips first.
    tapKey(VK_TAB);
    tapKey(VK_TAB);
    pump(40);
    ASSERT_EQ(focusedControl(), kCheckbox);
    tapKey(VK_SPACE);
    pump(40);
    // Space clicks the check box; the tick is already 0 when EventClicked is raised.
    EXPECT_EQ(fired, (std::vector<Fired>{{kCheckbox, skin::EventClicked, 0}}));

    // Disabled and hidden controls are passed over.
    rt::writeControlProperty(window, "按钮EX_安装", skin::PropButtonDisabled, 1);
    rt::writeControlProperty(window, "图片按钮EX_选择安装目录", skin::PropImagebuttonVisible, 0);
    // From the check box Tab passes the hidden picture button and reaches the edit box.
    tapKey(VK_TAB);
    pump(40);
    EXPECT_EQ(focusedControl(), "编辑框EX_安装目录");
    // Back from the edit box: the hidden picture button and the disabled install button are
    // passed, reaching the close button.
    tapKey(VK_TAB, {VK_SHIFT});
    tapKey(VK_TAB, {VK_SHIFT});
    pump(40);
    EXPECT_EQ(focusedControl(), "图片按钮_关闭");
}

// Controls that lie wholly outside the window (the folder row while the window is 380 pixels high)
// take no keyboard input: Tab passes over them, and a focus inside them leaves when they are cut off.
TEST_F(SkinKit, ControlsCutOffByTheWindowsEdgeTakeNoFocus) {
    auto focusedControl = [&]() -> std::string {
        HWND focus = GetFocus();
        for (const rt::ControlTemplate& control : controls) {
            HWND own = handleOf(control.name);
            if (own && (focus == own || GetParent(focus) == own)) return control.name;
        }
        // Also tells the window itself having the focus apart from no focus at all.
        return focus == hwnd_ ? "(window)" : "(none)";
    };
    const char* box = "编辑框EX_安装目录";
    clickAt(at(box, {200, 11}));
    ASSERT_EQ(focusedControl(), box);

    // Folding to 380 puts the whole folder row below the window's edge.
    ASSERT_TRUE(rt::writeProperty(window, rt::PropHeight, 380));
    pump();
    EXPECT_EQ(focusedControl(), "(window)") << "the cut-off edit box kept the focus";
    typeText(L"x");
    pump();
    // The typed "x" reached no edit, so the text is the template's initial one.
    EXPECT_EQ(text(box, skin::PropEditboxText), "C:\\Program Files\\qorv");

    // The folded Tab order leaves out the edit box and the chooser button, and wraps to the
    // install button.
    const char* folded[] = {"按钮EX_安装", kCheckbox, "图片按钮EX_选择安装目录", "图片按钮_最小化", "图片按钮_关闭",
                            "按钮EX_安装"};
    for (const char* expected : folded) {
        tapKey(VK_TAB);
        pump(40);
        EXPECT_EQ(focusedControl(), expected);
    }
    tapKey(VK_TAB, {VK_SHIFT});
    pump(40);
    // From the install button, Shift+Tab goes back to the close button.
    EXPECT_EQ(focusedControl(), "图片按钮_关闭");

    // Partly shown is shown: at 400 pixels the row is reached again.
    ASSERT_TRUE(rt::writeProperty(window, rt::PropHeight, 400));
    pump();
    // From the close button, back over the minimise button, to the chooser button.
    tapKey(VK_TAB, {VK_SHIFT});
    tapKey(VK_TAB, {VK_SHIFT});
    pump(40);
    EXPECT_EQ(focusedControl(), "按钮EX_选择目录");

    // Cut off while another window is active, the row does not get the focus back on activation.
    HWND other = CreateWindowExW(0, L"Static", L"other", WS_POPUP | WS_VISIBLE, 700, 100, 100, 60, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    pump();
    // The window is folded while it is inactive and the chooser button holds its focus.
    ASSERT_TRUE(rt::writeProperty(window, rt::PropHeight, 380));
    SetForegroundWindow(hwnd_);
    pump();
    EXPECT_NE(focusedControl(), "按钮EX_选择目录");
    DestroyWindow(other);
}

// ---- Templates the kit cannot draw ----------------------------------------------------------------

TEST(SkinKitTemplates, ControlsWithoutTheirImagesFailTheLoading) {
    // 998 names no embedded image; the other skins name images that exist but cells or a strip the
    // image cannot give.
    constexpr skin::ButtonSkin missingImage{998, {0, 1, 2, 3}, {0, 1, 2, 3}, 0, 0, false};
    constexpr skin::ButtonSkin cellOutside{IDR_SKIN_CHECKBOX, {0, 1, -1, -1}, {2, 4, -1, -1}, 0, 0, false};
    constexpr skin::EditboxSkin frameTooNarrow{IDR_SKIN_EDIT_FRAME, 30, {4, 4, 20, 19}, 0};
    constexpr skin::PictureSkin missingPicture{998};
    constexpr skin::WindowSkin missingArtwork{998};
    // Each case loads a one-control window and checks whether loading succeeds.
    struct Case {
        const char* what;
        const rt::ControlKind* kind;
        const void* skin;
        bool loads;
    };
    const Case cases[] = {
        {"button without a skin", &skin::ButtonEx, nullptr, false},
        {"button with a missing image", &skin::ButtonEx, &missingImage, false},
        {"check box naming a cell outside its strip", &skin::ChoiceboxEx, &cellOutside, false},
        {"picture button without a skin", &skin::ImagebuttonEx, nullptr, false},
        {"edit box whose strip has no second cell", &skin::EditboxEx, &frameTooNarrow, false},
        {"picture with a missing image", &skin::PictureEx, &missingPicture, false},
        {"window skin with a missing artwork", &skin::WindowEx, &missingArtwork, false},
        {"label without a skin", &skin::LabelEx, nullptr, true},
        {"shape frame", &skin::ShapeframeEx, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rt::ControlTemplate control[] = {{"控件", c.kind, {10, 10, 15, 15}, "文字", c.skin, {}}};
        // Window id 92, apart from the suite's window 91.
        const rt::WindowTemplate broken{92, "broken", {100, 100, 200, 100}, WS_POPUP, 0, 0, {}, control};
        const rt::UnitRef unit = rt::loadWindow(broken, nullptr, false);
        // A failed load returns 0 as the window.
        EXPECT_EQ(unit.window, c.loads ? 92 : 0);
        // Destroys a window if one was created, whether or not the load succeeded.
        if (HWND hwnd = rt::windowHandle(broken)) DestroyWindow(hwnd);
        // After loading and cleanup, no handle is left for the template.
        EXPECT_EQ(rt::windowHandle(broken), nullptr);
    }
}

}  // namespace
