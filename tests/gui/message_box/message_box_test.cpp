// The message box on real windows. Each box runs its own loop on the test thread; a script of steps,
// run from a thread timer while the box is shown, looks at the box and then answers it with input
// posted to the box window as the system would deliver it. A watchdog closes a box that a script
// failed to answer, so a broken box fails its test instead of hanging it.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"
#include "resources/resource_ids.h"
#include "tests/support/heap_usage.h"
#include "tests/support/image_file.h"
#include "tests/support/window_class.h"
#include "ui_controls/button_base.h"
#include "ui_controls/buttons.h"
#include "ui_controls/control_base.h"
#include "ui_controls/label.h"
#include "ui_controls/message_box.h"
#include "ui_controls/popup_hook.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/text_image.h"

namespace {

using namespace ex;
namespace gp = Gdiplus::DllExports;

// --- the owner window --------------------------------------------------------------------------

std::vector<UINT> ownerMessages;
// Records every message the owner window receives, in arrival order, so a test can check
// afterwards which kinds reached it while a box was open. Everything still goes on to the default
// handling, so posted input would act as usual on an owner with no box.
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ownerMessages.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}
constexpr wchar_t kOwnerClass[] = L"QorvMessageBoxOwner";

// Starts the UI module once for the whole program, registers the owner class, and checks that a
// default font exists. The box measures its text with that font.
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        // The module is started before anything else because the registration and every box below
        // depend on it.
        startUiModule(uiRevision1);
        ASSERT_TRUE(qorv_test::registerWindowClass(kOwnerClass, ownerProc));
        ASSERT_NE(uiRevision1.defaultFont, nullptr);
    }
};
// Registering the environment at static initialisation makes its SetUp run once, before the first
// test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// --- driving a box ------------------------------------------------------------------------------

using Step = std::function<void(HWND box)>;

// State of one box shown by runBox. It is shared through `current` with the timer callbacks and
// with afterBuild.
struct BoxRun {
    // The script. Each step is called with the box window and may look at it or post input to it.
    std::vector<Step> steps;
    // Index of the next step to run. It only grows, so each step runs at most once.
    std::size_t next = 0;
    // Null until afterBuild reports the box window. Steps wait for it.
    HWND box = nullptr;
    // The size afterBuild reported, to compare with what the window finally has.
    int builtWidth = 0, builtHeight = 0;
    // Set by the watchdog, so runBox can tell a box that was closed for it from one that was
    // answered.
    bool timedOut = false;
    UINT_PTR stepTimer = 0, watchdog = 0;
};
// The one run in progress. Thread timer callbacks take no user data, so they reach the run through
// this. Only one box can be driven at a time.
BoxRun* current = nullptr;

// Called from the thread timer that is dispatched by the box's own message loop, every 40 ms. It
// runs at most one step per tick, so a step that posts input sees that input handled before the
// next step starts.
void CALLBACK stepTick(HWND, UINT, UINT_PTR, DWORD) {
    BoxRun& run = *current;
    // Before afterBuild has run, or while the window is not yet visible, the tick does nothing and
    // the step waits for a later tick.
    if (!run.box || !IsWindow(run.box) || !IsWindowVisible(run.box)) return;   // not shown yet
    // Once every step has run, further ticks do nothing. A script that never answers is then left
    // to the watchdog.
    if (run.next >= run.steps.size()) return;
    run.steps[run.next++](run.box);
}
// Fires once, 20 s after the box was shown. It kills its own timer and asks the box to close, so
// its loop ends and runBox can report the failure.
void CALLBACK watchdogTick(HWND, UINT, UINT_PTR, DWORD) {
    current->timedOut = true;
    KillTimer(nullptr, current->watchdog);
    if (current->box && IsWindow(current->box)) PostMessageW(current->box, WM_CLOSE, 0, 0);
}
// Hooked into the options so that showMessageBox reports the box window and the size it built.
// Without this, stepTick never learns which window to drive.
void afterBuild(HWND box, int width, int height) {
    current->box = box;
    current->builtWidth = width;
    current->builtHeight = height;
}

// Shows a box and runs the steps, one every 40 ms once it is visible; returns the answer.
int runBox(BoxRun& run, HWND owner, const char* text, std::optional<int> set, std::optional<int> icon,
           MessageBoxOptions options = {}) {
    // Both timers must exist before showMessageBox, because that call does not return until the
    // box is answered. The steps can only run from inside its loop.
    current = &run;
    options.afterBuild = &afterBuild;
    // A null window makes these thread timers. Any message loop on this thread dispatches them,
    // including the box's own.
    run.stepTimer = SetTimer(nullptr, 0, 40, stepTick);
    run.watchdog = SetTimer(nullptr, 0, 20000, watchdogTick);
    const int answer = showMessageBox(owner, text, set, nullptr, icon, &options);
    // Killing both timers ends any leftover ticks, so a later box starts with fresh timers.
    KillTimer(nullptr, run.stepTimer);
    KillTimer(nullptr, run.watchdog);
    EXPECT_FALSE(run.timedOut) << "the box was not answered";
    EXPECT_NE(run.box, nullptr) << "afterBuild was not called";
    // By the time the call returns, the box window must already be destroyed.
    EXPECT_FALSE(IsWindow(run.box)) << "the box window outlived its call";
    current = nullptr;
    return answer;
}

// --- looking at a box ---------------------------------------------------------------------------

Ex_Host& hostOf(HWND box) { return *static_cast<Ex_Host*>(*findHostOfWindow(box)); }
// Turns a control handle into the control's record, so a test can read its type, bounds, siblings
// and flags.
Ex_Control& controlOf(Handle control) { return *static_cast<Ex_Control*>(*control); }

// Lists only the host's direct children, in sibling order, by walking `nextSibling` from
// `firstChild` until it reaches a null handle.
std::vector<Handle> topLevel(HWND box) {
    std::vector<Handle> list;
    for (Handle c = hostOf(box).firstChild; c; c = controlOf(c).nextSibling) list.push_back(c);
    return list;
}
// The answer buttons, position 1 first (they are created in that order).
std::vector<Handle> buttonsOf(HWND box) {
    // Both plain and skinned buttons count. The answer buttons keep their sibling order, so index
    // 0 is position 1.
    std::vector<Handle> list;
    for (Handle c : topLevel(box))
        if (controlOf(c).type == CtlButton || controlOf(c).type == CtlSkinButton) list.push_back(c);
    return list;
}
// The text label (not the host's own title label).
Handle labelOf(HWND box) {
    // The host's own title is also a label. It is compared by handle and skipped, so only the text
    // label is returned.
    Handle title = addressOf(hostOf(box).title);
    for (Handle c : topLevel(box))
        if (controlOf(c).type == CtlLabel && c != title) return c;
    return nullptr;
}
// The bounds as the control record holds them, in the box's client coordinates.
Ex_RectF boundsOf(Handle control) { return *controlOf(control).bounds; }
// Copies the caption and releases the returned text value. A null caption becomes an empty string.
std::string captionOf(Handle button) {
    rt::TextValue text = button::caption(button);
    std::string result = text ? text : "";
    rt::release(text);
    return result;
}
// Same as captionOf, but for the control's tag string.
std::string tagOf(Handle control) {
    rt::TextValue text = control::tag(control);
    std::string result = text ? text : "";
    rt::release(text);
    return result;
}

::testing::AssertionResult hasBounds(Handle control, float x, float y, float width, float height) {
    // Compares exactly, with no tolerance. The layout is expected to land on these values exactly,
    // and a failure message prints both rectangles.
    const Ex_RectF r = boundsOf(control);
    if (r.x == x && r.y == y && r.width == width && r.height == height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bounds {" << r.x << ", " << r.y << ", " << r.width << ", "
                                         << r.height << "}, expected {" << x << ", " << y << ", "
                                         << width << ", " << height << "}";
}

// --- input ----------------------------------------------------------------------------------------

void click(HWND box, Handle control) {
    // Aims at the centre of the control, taken from its bounds. For a button at {237, 115, 70, 24}
    // that is (272, 127).
    const Ex_RectF r = boundsOf(control);
    const LPARAM point = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
    // The move comes first, so the box can see the pointer over the control before the press and
    // release.
    PostMessageW(box, WM_MOUSEMOVE, 0, point);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(box, WM_LBUTTONUP, 0, point);
}
// A key press and release, posted to the box window as a window would receive them.
void key(HWND box, WPARAM virtualKey) {
    PostMessageW(box, WM_KEYDOWN, virtualKey, 1);
    // For WM_KEYUP, bits 30 and 31 of lParam (previous state down, transition up) are set, with a
    // repeat count of one.
    PostMessageW(box, WM_KEYUP, virtualKey, 0xC0000001);
}
void altF4(HWND box) {
    // Bit 29 of lParam, the context bit, marks Alt as held, so the box treats this as Alt+F4
    // rather than a plain F4.
    PostMessageW(box, WM_SYSKEYDOWN, VK_F4, 0x20000001 | (0x3E << 16));
}
// The script step that answers with the focused button.
Step pressEnter() {
    return [](HWND box) { key(box, VK_RETURN); };
}
// What the screen shows of the box, saved next to the test program (a step of its own: the display
// shows a new window a little after it has been mapped).
Step screenshot(const wchar_t* file) {
    // Saves the box as the screen shows it. Callers place an empty step before it, to give the
    // display a tick to show the new window.
    return [file](HWND box) { qorv_test::saveScreenshot(box, file); };
}

// --- pixels ----------------------------------------------------------------------------------------

// The pixel at (x, y) from the top of a bottom-up 32-bit DIB section (premultiplied 0xAARRGGBB).
std::uint32_t pixelOf(HBITMAP bitmap, int x, int y) {
    // Flushes pending GDI drawing into the section's bits before they are read.
    GdiFlush();
    DIBSECTION section{};
    // Returns a fixed value when the bitmap has no DIB bits. No pixel compared against it is meant
    // to match.
    if (!GetObjectW(bitmap, sizeof section, &section) || !section.dsBm.bmBits) return 0xDEADBEEF;
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    // Rows are stored bottom-up, so row y from the top is row bmHeight-1-y in memory. With a
    // height of 150, y = 0 reads the last stored row, 149.
    return bits[std::size_t(section.dsBm.bmHeight - 1 - y) * section.dsBm.bmWidth + x];
}
// Compares all four bytes, each channel alone. The pixels match only when every channel differs by
// at most `tolerance`.
bool closeTo(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The icon sprite as the program embeds it.
class Sprite {
public:
    // Loads the same embedded icon sprite that the box draws from. The block is released once the
    // image has been made from it.
    Sprite() {
        rt::ByteBlock* bytes = rt::embeddedBlock(IDR_MSGBOX_ICONS);
        image_ = loadImageFromBytes(bytes, false);
        rt::release(bytes);
    }
    // The image is released when the sprite goes out of scope.
    ~Sprite() { releaseImage(&image_); }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    // False when the embedded image could not be loaded. The icon test stops there.
    explicit operator bool() const { return image_ != nullptr; }
    Gdiplus::ARGB pixel(int x, int y) const {
        Gdiplus::ARGB argb = 0;
        // Reads through the GDI+ flat API. If the call fails, `argb` keeps 0, which reads as
        // transparent and is skipped by cellMatch.
        gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image_), x, y, &argb);
        return argb;
    }

private:
    Gdiplus::GpImage* image_ = nullptr;
};

// Of the opaque pixels of the sprite cell at cellX, the share that the back buffer shows at (30, 40)
// onwards.
double cellMatch(const Sprite& sprite, HBITMAP buffer, int cellX) {
    // Compares one 40×40 cell of the sprite with the 40×40 area of the back buffer whose top-left
    // corner is (30, 40).
    int opaque = 0, matching = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Gdiplus::ARGB p = sprite.pixel(cellX + x, y);
            // Only fully opaque sprite pixels are counted. The buffer is premultiplied, so edge
            // pixels would differ from the sprite even when drawn correctly.
            if ((p >> 24) != 0xFF) continue;
            ++opaque;
            // A tolerance of 8 per channel allows for rounding in the drawing.
            if (closeTo(pixelOf(buffer, 30 + x, 40 + y), p, 8)) ++matching;
        }
    // A cell with no opaque pixels scores 0 instead of dividing by zero.
    return opaque ? double(matching) / opaque : 0;
}

// The work area the box is centred in, as the UI module computes it.
WorkArea workArea() {
    WorkArea area{};
    getWorkArea(area);
    return area;
}

// Gives each test a lazily made owner window and clears the owner's message log before the test.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ownerMessages.clear(); }
    // Destroys the owner if one was made, so every test starts with a fresh one.
    void TearDown() override {
        if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
    }
    // Creates the owner on first use, 500×400 at (40, 30), and shows it without activating it.
    HWND owner() {
        if (!owner_) {
            owner_ = CreateWindowExW(0, kOwnerClass, L"owner", WS_OVERLAPPEDWINDOW, 40, 30, 500, 400,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            ShowWindow(owner_, SW_SHOWNOACTIVATE);
            UpdateWindow(owner_);
        }
        return owner_;
    }

private:
    HWND owner_ = nullptr;
};

// --- tests -------------------------------------------------------------------------------------------

TEST_F(MessageBoxTest, OkCancelBoxHasItsButtonsInPlaceAndEnterAnswersTheFocusedCancel) {
    // One OK/Cancel box with no icon. The first step inspects it, the empty step gives the display
    // time, then a screenshot is taken and Enter answers.
    BoxRun run;
    HWND box = nullptr;
    run.steps = {[&](HWND b) {
        box = b;
        RECT rect{};
        GetWindowRect(b, &rect);
        const WorkArea area = workArea();
        // The default size is 320×150. With no owner centring it sits in the middle of the work
        // area. For a work area 1920 wide starting at 0, that is left = (1920-320)/2 = 800.
        EXPECT_EQ(rect.right - rect.left, 320);
        EXPECT_EQ(rect.bottom - rect.top, 150);
        EXPECT_EQ(rect.left, int(area.left + (area.width - 320) / 2.0f));
        EXPECT_EQ(rect.top, int(area.top + (area.height - 150) / 2.0f));
        wchar_t caption[32] = {};
        GetWindowTextW(b, caption, 32);
        EXPECT_STREQ(caption, L"提示：");

        const std::vector<Handle> buttons = buttonsOf(b);
        ASSERT_EQ(buttons.size(), 2u);
        // Position 1 is Cancel, position 2 is OK.
        EXPECT_EQ(captionOf(buttons[0]), "取消");
        EXPECT_EQ(captionOf(buttons[1]), "确认");
        // The x values follow from width - 75·position - 8: 320-75-8 = 237 and 320-150-8 = 162.
        // The y value is 150 - 35 = 115.
        EXPECT_TRUE(hasBounds(buttons[0], 237, 115, 70, 24));
        EXPECT_TRUE(hasBounds(buttons[1], 162, 115, 70, 24));
        for (Handle button : buttons) {
            EXPECT_EQ(controlOf(button).type, CtlButton);
            EXPECT_EQ(controlOf(button).visible, 1);
            // Every button is created with iconOffsetY -1, the value the resize test later
            // contrasts with 0 on skinned buttons.
            EXPECT_EQ(static_cast<Ex_ButtonBase*>(*button)->iconOffsetY, -1);
        }
        // "<result cell>|<answer>|<position>"
        const std::string first = tagOf(buttons[0]), second = tagOf(buttons[1]);
        // After the shared cell, the first tag holds answer 1 at position 1 and the second answer
        // 0 at position 2.
        EXPECT_EQ(first.substr(first.find('|')), "|1|1");
        EXPECT_EQ(second.substr(second.find('|')), "|0|2");
        // Both buttons point to the same result cell, the one that belongs to this box.
        EXPECT_EQ(first.substr(0, first.find('|')), second.substr(0, second.find('|')));
        // The focus starts on position 1, which is why Enter below answers Cancel.
        EXPECT_EQ(hostOf(b).focusedControl, buttons[0]);

        Handle label = labelOf(b);
        ASSERT_NE(label, nullptr);
        // The label runs from x 30 to 290 when there is no icon.
        EXPECT_TRUE(hasBounds(label, 30, 47, 260, 50));   // no icon; one line moves it down by 4
        EXPECT_EQ(static_cast<Ex_Label*>(*label)->multiLine, 1);

        // The look: the owner has no host, so a layered window in RGB (0, 136, 255) at alpha 210
        // with a title and a close button.
        EXPECT_EQ(hostOf(b).windowAlpha, 210);
        // Read as a COLORREF (0x00BBGGRR), this is red 0x00, green 0x88 = 136, blue 0xFF.
        EXPECT_EQ(hostOf(b).backgroundColor, 0x00FF8800u);
        EXPECT_EQ(hostOf(b).style & ~std::uint32_t(StyleFrame), 6u);
    },
                 [](HWND) {}, screenshot(L"message_box_ok_cancel.png"), pressEnter()};
    // Passing no icon takes the no-icon layout. The size afterBuild reports must match the window
    // checked in the step.
    EXPECT_EQ(runBox(run, owner(), "请选择安装目录！", SetOkCancel, {}), AnswerCancel);
    EXPECT_EQ(run.builtWidth, 320);
    EXPECT_EQ(run.builtHeight, 150);
}

// For each set, clicks each button in turn on a fresh box, and checks the caption, the x position
// and the answer that position gives. That makes 13 boxes across the six sets.
TEST_F(MessageBoxTest, EachButtonOfEachSetAnswersItsNumberWhenClicked) {
    struct Case {
        int set;
        std::vector<const char*> texts;   // position 1 first
        std::vector<int> answers;
    };
    // The texts and answers are listed from position 1. For Abort/Retry/Ignore, position 1 is
    // Ignore (4), 2 is Retry (3) and 3 is Abort (2).
    const std::vector<Case> cases = {
        {SetOk, {"确认"}, {0}},
        {SetOkCancel, {"取消", "确认"}, {1, 0}},
        {SetAbortRetryIgnore, {"忽略", "重试", "放弃"}, {4, 3, 2}},
        {SetYesNoCancel, {"取消", "否(&N)", "是(&Y)"}, {1, 6, 5}},
        {SetYesNo, {"否(&N)", "是(&Y)"}, {6, 5}},
        {SetRetryCancel, {"取消", "重试"}, {1, 3}},
    };
    // Each set and position gets its own box and run. A run is never reused, because its step
    // index only grows.
    for (const Case& c : cases)
        for (std::size_t position = 1; position <= c.answers.size(); ++position) {
            // The trace names the set and position in any failure from the nested loops.
            SCOPED_TRACE("set " + std::to_string(c.set) + ", position " + std::to_string(position));
            BoxRun run;
            run.steps = {[&](HWND box) {
                const std::vector<Handle> buttons = buttonsOf(box);
                ASSERT_EQ(buttons.size(), c.texts.size());
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    EXPECT_EQ(captionOf(buttons[i]), c.texts[i]);
                    // Position i+1 sits at 320 - 75·(i+1) - 8. For three buttons that gives 237,
                    // 162 and 87.
                    EXPECT_EQ(boundsOf(buttons[i]).x, float(320 - 75 * int(i + 1) - 8));
                }
                // Positions count from 1, the vector from 0.
                click(box, buttons[position - 1]);
            }};
            EXPECT_EQ(runBox(run, owner(), "问题", c.set, IconQuestion), c.answers[position - 1]);
        }
}

// Esc, Alt+F4 and the caption's close button each end a Yes/No box with AnswerCancel. Enter, Space
// and Alt+Y reach the buttons.
TEST_F(MessageBoxTest, ClosingWithoutAButtonAnswersOneAndKeysReachTheButtons) {
    struct Case {
        const char* name;
        std::function<void(HWND)> input;
        int answer;
    };
    // Each case is one posted input on a fresh Yes/No box with the exclamation icon.
    const std::vector<Case> cases = {
        {"Esc", [](HWND box) { key(box, VK_ESCAPE); }, AnswerCancel},
        {"Alt+F4", [](HWND box) { altF4(box); }, AnswerCancel},
        {"close caption button",
         [](HWND box) {
             Handle close = nullptr;
             for (Handle c : topLevel(box))
                 if (controlOf(c).type == CtlCaptionButton) close = c;
             ASSERT_NE(close, nullptr);
             click(box, close);
         },
         AnswerCancel},
        // Set 4 focuses "否(&N)" (position 1); Space clicks it, Alt+Y the "是(&Y)" button.
        {"Enter", [](HWND box) { key(box, VK_RETURN); }, AnswerNo},
        {"Space", [](HWND box) { key(box, VK_SPACE); }, AnswerNo},
        {"Alt+Y", [](HWND box) { PostMessageW(box, WM_SYSCHAR, 'y', 0x20000001); }, AnswerYes},
    };
    // Each case gets its own run, and its single step is the input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRun run;
        run.steps = {c.input};
        // A Yes/No box has no Cancel button, yet closing it without a button still answers
        // AnswerCancel.
        EXPECT_EQ(runBox(run, owner(), "是否退出正在运行的Qorvane进行安装？", SetYesNo,
                         IconExclamation),
                  c.answer);
    }
}

// For each icon kind, checks which sprite cell messageBoxIconCell chooses, and that the same cell
// is what the back buffer shows beside the label.
TEST_F(MessageBoxTest, IconCellOfEachKindIsDrawnAtItsPlaceBesideTheLabel) {
    Sprite sprite;
    ASSERT_TRUE(sprite);
    // Each pair is a kind and the x of its cell in the sprite. Kind 8 is listed with cell 0.
    const std::vector<std::pair<int, int>> kinds = {
        {IconStop, 0}, {IconExclamation, 40}, {IconQuestion, 80}, {IconInformation, 120},
        {IconUser, 160}, {8, 0}};
    for (const auto& [kind, cellX] : kinds) {
        SCOPED_TRACE("icon " + std::to_string(kind));
        // The mapping is checked directly, and then again through what is drawn.
        EXPECT_EQ(messageBoxIconCell(kind), cellX);
        BoxRun run;
        run.steps = {[&, kind = kind, cellX = cellX](HWND box) {
            // The box stores its icon kind in a window property, which is read back here.
            EXPECT_EQ(reinterpret_cast<Word>(GetPropW(box, L"Ex_DirectUI_MsgBox")), kind);
            Handle label = labelOf(box);
            ASSERT_NE(label, nullptr);
            // With an icon, the label starts at 85 and narrows to 200.
            EXPECT_TRUE(hasBounds(label, 85, 47, 200, 50));
            int best = -1;
            double bestShare = 0;
            // Scores the five 40-pixel cells, x 0 to 160, against the buffer and keeps the best.
            // Only the drawn cell should score above 0.9.
            for (int cell = 0; cell < 200; cell += 40) {
                const double share = cellMatch(sprite, hostOf(box).bufferBitmap, cell);
                if (share > bestShare) bestShare = share, best = cell;
            }
            EXPECT_EQ(best, cellX);
            EXPECT_GT(bestShare, 0.9);
            key(box, VK_RETURN);
        }};
        EXPECT_EQ(runBox(run, owner(), "安装完成。", SetOk, kind), AnswerOk);
    }
}

// Compares a strip of the back buffer, where an icon would be drawn, with the same rows at x 200.
// With no icon the strip must be one plain colour; with the information icon it must differ.
TEST_F(MessageBoxTest, WithoutAnIconTheLabelIsWiderAndNothingIsDrawnWhereTheIconWouldBe) {
    for (int icon : {IconNone, IconInformation}) {
        SCOPED_TRACE("icon " + std::to_string(icon));
        BoxRun run;
        run.steps = {[&](HWND box) {
            // Each row of the strip is one colour across the box; the icon breaks that.
            const HBITMAP buffer = hostOf(box).bufferBitmap;
            int differing = 0;
            // The strip is x 30–69, y 62–79, which is 720 pixels. With an icon, more than 200 of
            // them must differ from the reference.
            for (int y = 62; y < 80; ++y)
                for (int x = 30; x < 70; ++x)
                    if (!closeTo(pixelOf(buffer, x, y), pixelOf(buffer, 200, y), 2)) ++differing;
            if (icon == IconNone) {
                EXPECT_EQ(differing, 0);
                EXPECT_TRUE(hasBounds(labelOf(box), 30, 47, 260, 50));
            } else {
                EXPECT_GT(differing, 200);
            }
            key(box, VK_RETURN);
        }};
        EXPECT_EQ(runBox(run, owner(), "短", SetOk, icon), AnswerOk);
    }
}

// Text wider than the label widens the box, text taller than it heightens the box, and the box is
// centred again with its buttons placed from the new size.
TEST_F(MessageBoxTest, ATextLargerThanTheLabelGrowsTheBoxAndCentresItAgain) {
    struct Case {
        const char* name;
        std::string text;
        int icon;
        bool wide;
    };
    std::string tall;
    // Eight lines, each ending in CR LF, make a text taller than the 50-pixel label.
    for (int i = 0; i < 8; ++i) tall += "第" + std::to_string(i + 1) + "行\r\n";
    const std::vector<Case> cases = {
        {"wide, with icon", "这是一段非常长的提示文字，它比标签的宽度还要宽得多，所以窗口会变宽。", IconStop, true},
        {"wide, no icon", "这是一段非常长的提示文字，它比标签的宽度还要宽得多，所以窗口会变宽。", IconNone, true},
        {"tall", tall, IconNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRun run;
        Ex_RectF text{};
        // The step measures the text itself and derives every expected size from that measurement,
        // not from fixed numbers.
        run.steps = {[&](HWND box) {
            // The text measured as the box measures it: the back buffer's graphics, the default font.
            rt::ByteBlock* wide = utf16FromText(c.text.c_str());
            // Measures with the box's own buffer graphics and default font, so the result matches
            // the box's measurement exactly.
            ASSERT_TRUE(measureText(hostOf(box).bufferGraphics, wide, uiRevision1.defaultFont, nullptr,
                                    nullptr, &text));
            rt::release(wide);
            RECT rect{};
            GetWindowRect(box, &rect);
            const int width = rect.right - rect.left, height = rect.bottom - rect.top;
            const WorkArea area = workArea();
            // The box is the text width plus 120 with an icon, or plus 60 without. For a text
            // 400.5 wide with no icon, the box is int(460.5) = 460.
            const float margin = c.icon ? 120.0f : 60.0f;
            Handle label = labelOf(box);
            if (c.wide) {
                ASSERT_GT(text.width, c.icon ? 200.0f : 260.0f);
                EXPECT_EQ(width, int(text.width + margin));
                EXPECT_EQ(height, 150);
                EXPECT_EQ(rect.left, int(area.left + (area.width - (text.width + margin)) / 2));
                // The label is the text width plus 10, truncated. For 400.5 that is 410.
                EXPECT_EQ(boundsOf(label).width, float(int(text.width + 10)));
                EXPECT_EQ(boundsOf(label).y, 47.0f);
            } else {
                // The tall case applies only when the measured text is taller than the label.
                ASSERT_GT(text.height, 50.0f);
                EXPECT_EQ(width, 320);
                // The box height is the text height plus 100, truncated. The width stays 320.
                EXPECT_EQ(height, int(text.height + 100));
                EXPECT_EQ(rect.top, int(area.top + (area.height - (text.height + 100)) / 2));
                // The label height is the text height plus 5, truncated, and the label rises from
                // y 47 to 43.
                EXPECT_EQ(boundsOf(label).height, float(int(text.height + 5)));
                EXPECT_EQ(boundsOf(label).y, 43.0f);
            }
            EXPECT_EQ(run.builtWidth, width);
            EXPECT_EQ(run.builtHeight, height);
            // Buttons are placed from the grown box.
            const std::vector<Handle> buttons = buttonsOf(box);
            ASSERT_EQ(buttons.size(), 2u);
            for (int i = 1; i <= 2; ++i) {
                // The buttons follow the grown width, at width - 75·position - 8, and sit 35 above
                // the bottom edge.
                EXPECT_EQ(boundsOf(buttons[i - 1]).x, float(int(float(width) - 75 * i - 8) ));
                EXPECT_EQ(boundsOf(buttons[i - 1]).y, float(height - 35));
            }
        },
                     [](HWND) {},
                     screenshot(c.icon ? L"message_box_wide.png" : c.wide ? L"message_box_wide_no_icon.png"
                                                                           : L"message_box_tall.png"),
                     [](HWND box) { click(box, buttonsOf(box)[1]); }};
        EXPECT_EQ(runBox(run, owner(), c.text.c_str(), SetOkCancel, c.icon), AnswerOk);
    }
}

// While the box is open, the owner must receive none of the input posted to it. It must still get
// WM_NULL, timer ticks and paints, and must survive a posted Alt+F4.
TEST_F(MessageBoxTest, OwnerGetsNoInputWhileTheBoxIsOpenButStillPaintsAndTicks) {
    HWND window = owner();
    BoxRun run;
    run.steps = {
        [&](HWND) {
            // Clears the log first, so that only what arrives after this step is checked.
            ownerMessages.clear();
            PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
            PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
            PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
            PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(60, 60));
            PostMessageW(window, WM_KEYDOWN, 'A', 1);
            PostMessageW(window, WM_CHAR, 'a', 1);
            // This has the Alt context bit set. If it reached default handling, it would become
            // WM_SYSCOMMAND and then WM_CLOSE and destroy the owner, which is why those two are
            // also checked and IsWindow is checked last.
            PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 0x20000001);
            // Not input: these arrive.
            PostMessageW(window, WM_NULL, 0, 0);
            // A 1 ms timer on the owner itself. Its WM_TIMER must arrive before the next step
            // kills it.
            SetTimer(window, 7, 1, nullptr);
            InvalidateRect(window, nullptr, TRUE);
        },
        [&](HWND box) {
            // Kills the timer so it stops ticking once the check no longer needs it.
            KillTimer(window, 7);
            key(box, VK_RETURN);
        }};
    EXPECT_EQ(runBox(run, window, "正在安装", SetOk, {}), AnswerOk);
    auto seen = [](UINT message) {
        for (UINT m : ownerMessages)
            if (m == message) return true;
        return false;
    };
    // None of the posted input, nor what default handling would make of Alt+F4, may have reached
    // the owner's procedure.
    for (UINT input : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEWHEEL,
                       WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE})
        EXPECT_FALSE(seen(input)) << "message 0x" << std::hex << input;
    EXPECT_TRUE(seen(WM_NULL));
    EXPECT_TRUE(seen(WM_TIMER));
    EXPECT_TRUE(seen(WM_PAINT));
    EXPECT_TRUE(IsWindow(window));
}

// For plain and then skinned buttons: after a resize to 400×200, plain buttons move to the new
// edges and skinned buttons keep their built places.
TEST_F(MessageBoxTest, AResizeMovesPlainButtonsAndLeavesSkinnedOnes) {
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "skinned" : "plain");
        MessageBoxOptions options;
        options.skinnedButtons = skinned;
        BoxRun run;
        // An empty step, then the screenshot, then the resize and checks, and finally a click.
        run.steps = {[](HWND) {},
                     screenshot(skinned ? L"message_box_skinned.png" : L"message_box_plain.png"),
                     [&](HWND box) {
            const std::vector<Handle> buttons = buttonsOf(box);
            ASSERT_EQ(buttons.size(), 3u);
            // Changes only the size. The box's position and Z order stay as they are.
            SetWindowPos(box, nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            for (int i = 1; i <= 3; ++i) {
                Handle b = buttons[i - 1];
                if (skinned) {
                    EXPECT_EQ(controlOf(b).type, CtlSkinButton);
                    EXPECT_EQ(static_cast<Ex_ButtonBase*>(*b)->iconOffsetY, 0);
                    // Skinned buttons stay at the 320-wide layout: 237, 162 and 87 at y 115, with
                    // height 26 and iconOffsetY 0.
                    EXPECT_TRUE(hasBounds(b, float(320 - 75 * i - 8), 115, 70, 26));
                } else {
                    // Plain buttons move to 400 - 75·i - 10, giving 315, 240 and 165, at y 200 -
                    // 35 = 165.
                    EXPECT_TRUE(hasBounds(b, float(400 - 75 * i - 10), 165, 70, 24));
                }
            }
            // Position 3 of Abort/Retry/Ignore is Abort.
            click(box, buttons[2]);
        }};
        EXPECT_EQ(runBox(run, owner(), "重试？", SetAbortRetryIgnore, IconStop, options), AnswerAbort);
    }
}

// Gathers the names of a window's properties.
BOOL CALLBACK collectProperty(HWND, LPWSTR name, HANDLE, ULONG_PTR list) {
    // Properties named by an atom have no string name, so only string names are collected.
    if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(name);
    return TRUE;
}
std::vector<std::wstring> propertiesOf(HWND window) {
    std::vector<std::wstring> names;
    // The vector is passed through the callback's data argument.
    EnumPropsExW(window, collectProperty, reinterpret_cast<LPARAM>(&names));
    return names;
}

// Checks the box window's kind, class, owner, topmost style and the properties it carries while
// open.
TEST_F(MessageBoxTest, BoxWindowCarriesItsKindAndIconUntilItIsDestroyed) {
    BoxRun run;
    HWND box = nullptr;
    std::vector<std::wstring> whileOpen, atDestroy;
    run.steps = {[&](HWND b) {
        box = b;
        whileOpen = propertiesOf(b);
        EXPECT_EQ(windowKind(b), KindMessageBox);
        // GetPropW returns null both for a missing property and for a stored 0. The property list
        // checked later shows that it is present.
        EXPECT_EQ(GetPropW(b, kMessageBoxProperty), nullptr);   // icon 0, but set
        EXPECT_EQ(findHostOfWindow(b), hostOf(b).self);
        wchar_t className[32] = {};
        GetClassNameW(b, className, 32);
        EXPECT_STREQ(className, L"Ex_DirectUI");
        EXPECT_EQ(GetWindow(b, GW_OWNER), owner());
        // The box is created topmost, so it stays above its owner.
        EXPECT_TRUE(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
        key(b, VK_ESCAPE);
    }};
    EXPECT_EQ(runBox(run, owner(), "提示", SetOk, IconNone), AnswerCancel);
    auto has = [&](const wchar_t* name) {
        for (const std::wstring& n : whileOpen)
            if (n == name) return true;
        return false;
    };
    // The names were captured in the first step, while the box was still open.
    EXPECT_TRUE(has(L"Ex_Wnd_Flags"));
    EXPECT_TRUE(has(L"Ex_DirectUI_MsgBox"));
}

// Shows that texts given in the options replace the captions without changing the answers, that a
// default button takes the focus, and that the box can be centred on its owner. With no texts
// given, the variable is filled with the set's texts.
TEST_F(MessageBoxTest, OptionsChooseTextsFocusAndPlace) {
    // Button texts given: shown by position, the answers still those of the set.
    {
        // The texts are listed by position. The caller owns the array and each copied text, and
        // releases them at the end.
        rt::ValueArray* texts = rt::makeArray();
        rt::arrayAppend(texts, reinterpret_cast<std::intptr_t>(rt::copyText("不用了")));
        rt::arrayAppend(texts, reinterpret_cast<std::intptr_t>(rt::copyText("好的")));
        MessageBoxOptions options;
        options.buttonTexts = &texts;
        // The default button is counted from 1, so 2 focuses the second button, OK, and Enter
        // below answers AnswerOk.
        options.defaultButton = 2;
        options.centreOnOwner = true;
        BoxRun run;
        run.steps = {[&](HWND box) {
            const std::vector<Handle> buttons = buttonsOf(box);
            ASSERT_EQ(buttons.size(), 2u);
            EXPECT_EQ(captionOf(buttons[0]), "不用了");
            EXPECT_EQ(captionOf(buttons[1]), "好的");
            EXPECT_EQ(hostOf(box).focusedControl, buttons[1]);
            RECT boxRect{}, ownerRect{};
            GetWindowRect(box, &boxRect);
            GetWindowRect(owner(), &ownerRect);
            // With the owner at 40, 30 and 500×400, the box's left is 40 + (500-320)/2 = 130 and
            // its top is 30 + (400-150)/2 = 155.
            EXPECT_EQ(boxRect.left, ownerRect.left + (ownerRect.right - ownerRect.left - 320) / 2);
            EXPECT_EQ(boxRect.top, ownerRect.top + (ownerRect.bottom - ownerRect.top - 150) / 2);
            key(box, VK_RETURN);
        }};
        EXPECT_EQ(runBox(run, owner(), "继续？", SetOkCancel, IconQuestion, options), AnswerOk);
        // After the call the caller's array still holds its own two texts.
        ASSERT_EQ(rt::arrayCount(texts), 2u);   // the caller's texts are left as they were
        EXPECT_STREQ(reinterpret_cast<const char*>(rt::arrayItems(texts)[0]), "不用了");
        for (std::size_t i = 0; i < 2; ++i) rt::release(reinterpret_cast<void*>(rt::arrayItems(texts)[i]));
        rt::release(texts);
    }
    // Not given: the variable receives the set's texts.
    {
        // A null array asks the box to fill the variable with the set's texts. The caller then
        // owns the array and releases its items and the array itself.
        rt::ValueArray* texts = nullptr;
        MessageBoxOptions options;
        options.buttonTexts = &texts;
        BoxRun run;
        run.steps = {pressEnter()};
        EXPECT_EQ(runBox(run, owner(), "重试？", SetRetryCancel, {}, options), AnswerCancel);
        // The texts come back by position: Cancel, then Retry. Enter on the focused position 1
        // answered Cancel.
        ASSERT_EQ(rt::arrayCount(texts), 2u);
        EXPECT_STREQ(reinterpret_cast<const char*>(rt::arrayItems(texts)[0]), "取消");
        EXPECT_STREQ(reinterpret_cast<const char*>(rt::arrayItems(texts)[1]), "重试");
        for (std::size_t i = 0; i < 2; ++i) rt::release(reinterpret_cast<void*>(rt::arrayItems(texts)[i]));
        rt::release(texts);
    }
}

// A quit request posted while the box is open ends it with AnswerCancel. Afterwards no WM_QUIT is
// left in the queue, so the caller's loop is not ended by it.
TEST_F(MessageBoxTest, QuitRequestEndsTheBoxWithoutPassingTheQuitOn) {
    BoxRun run;
    run.steps = {[](HWND) { PostQuitMessage(3); }};
    EXPECT_EQ(runBox(run, owner(), "安装中", SetYesNo, IconQuestion), AnswerCancel);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Measures the process heap before and after ten boxes, mixing buttons with quit requests and
// plain with skinned buttons, and expects almost no growth.
TEST_F(MessageBoxTest, ObjectsOfACallAreAllReleased) {
    // Each call shows one box, ended by a click on position 2 or by a quit request, then
    // dispatches whatever is left in the queue so that queued work does not count as heap in use.
    auto once = [&](bool quit, bool skinned) {
        BoxRun run;
        MessageBoxOptions options;
        options.skinnedButtons = skinned;
        if (quit)
            run.steps = {[](HWND) { PostQuitMessage(0); }};
        else
            run.steps = {[](HWND box) { click(box, buttonsOf(box)[1]); }};
        runBox(run, owner(), "是否退出正在运行的Qorvane进行安装？", SetYesNoCancel, IconQuestion,
               options);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    };
    // Three rounds of each kind before the first measurement keep one-time allocations out of the
    // comparison.
    for (int i = 0; i < 3; ++i) once(false, false), once(true, true);   // warm up the system's caches
    const std::size_t before = qorv_test::heapBytesInUse();
    // A zero reading means the heap could not be measured, and the comparison would prove nothing.
    ASSERT_GT(before, 0u) << "the process heap cannot be walked";
    // i % 2 and i % 3 cover all four cases over ten runs. For example, i = 0 is skinned with no
    // quit, 1 is quit and plain, 2 is plain with no quit, and 3 is both.
    for (int i = 0; i < 10; ++i) once(i % 2 == 1, i % 3 == 0);
    const std::size_t after = qorv_test::heapBytesInUse();
    // The smallest record a box owns (a rectangle) forgotten each time would be 160 bytes.
    EXPECT_LT(after, before + 160) << "before " << before << ", after " << after;
}

// Shows that the button handler writes an answer only to its own box's result cell and only for a
// button. A tag changed to name another address is not followed, and `victim` keeps 77.
TEST_F(MessageBoxTest, AButtonWritesOnlyTheResultCellOfItsOwnBox) {
    // The int whose address is put into the changed tag. Its value must stay 77.
    std::int32_t victim = 77;
    HWND other = createPopupWindow(nullptr, "other");
    ASSERT_NE(other, nullptr);
    BoxRun run;
    run.steps = {[&](HWND box) {
        const std::vector<Handle> buttons = buttonsOf(box);
        ASSERT_EQ(buttons.size(), 2u);
        // The real cell, but reported for another window: nothing is written there; that window is
        // told to close.
        onMessageBoxButton(other, buttons[1], 0, 0, CtlButton);
        // The handler, given another window, leaves the result cell alone and posts WM_CLOSE to
        // that window.
        MSG message{};
        EXPECT_TRUE(PeekMessageW(&message, other, WM_CLOSE, WM_CLOSE, PM_REMOVE));
        // Not a button: nothing at all.
        onMessageBoxButton(box, buttons[1], 0, 0, CtlPicture);
        // Given a control type other than a button, the handler posts nothing to the box.
        EXPECT_FALSE(PeekMessageW(&message, box, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
        // A tag naming any other address is not followed; the click still closes the box.
        const std::string forged = std::to_string(reinterpret_cast<std::uintptr_t>(&victim)) + "|5|2";
        // Sets the tag to another address, answer 5 and position 2. The setter's returned value is
        // released.
        rt::release(control::tag(buttons[1], forged.c_str(), 1));
        click(box, buttons[1]);
    }};
    // The box still closes on the click, and the answer is AnswerCancel, as for a close without a
    // button.
    EXPECT_EQ(runBox(run, owner(), "继续？", SetOkCancel, {}), AnswerCancel);
    EXPECT_EQ(victim, 77);
    DestroyWindow(other);
}

// With no window to show, the call returns AnswerCancel at once and never calls afterBuild.
TEST_F(MessageBoxTest, NoWindowNoBoxAndTheAnswerIsOne) {
    // A destroyed owner makes the popup window impossible.
    HWND gone = CreateWindowExW(0, kOwnerClass, L"gone", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // The owner handle now names a destroyed window.
    DestroyWindow(gone);
    MessageBoxOptions options;
    bool built = false;
    // The hook is a plain function pointer, so the lambda cannot capture. It reaches the local
    // flag through this static.
    static bool* builtFlag;
    builtFlag = &built;
    options.afterBuild = [](HWND, int, int) { *builtFlag = true; };
    // No script or timer is needed, because the call returns without ever running a loop.
    EXPECT_EQ(showMessageBox(gone, "x", SetYesNo, nullptr, IconStop, &options), AnswerCancel);
    EXPECT_FALSE(built);
}

}  // namespace
