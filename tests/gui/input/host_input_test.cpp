// The host's input on real hosts, driven with real input (SendInput): clicks, capture, hidden and
// disabled controls, the resize border, window moves, Tab, Enter, mnemonics and the tooltip.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../controls/recording_control.h"
#include "tests/support/real_input.h"
#include "ui_host/host_wndproc.h"

namespace {

using namespace rec;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// The host's event routines (fields 54-63) record (routine, control, type).
struct RoutineCall {
    std::string routine;
    Handle control;
    Word type;
};
std::vector<RoutineCall>& routineLog() {
    static std::vector<RoutineCall> calls;
    return calls;
}
template <const char* Name>
void recordRoutine(HWND, Handle control, Word, Word, Word type) {
    routineLog().push_back({Name, control, type});
}
constexpr char kDown[] = "down", kUp[] = "up", kClick[] = "click", kDouble[] = "double",
               kRightDown[] = "rdown", kRightUp[] = "rup", kEnter[] = "enter", kLeave[] = "leave",
               kFocus[] = "focus", kBlur[] = "blur";
int routineCount(const char* name, Handle control) {
    int n = 0;
    for (const RoutineCall& c : routineLog()) n += c.routine == name && c.control == control;
    return n;
}

void recordAllRoutines(Ex_Host* h) {
    h->mouseDownHandler = op(&recordRoutine<kDown>);
    h->mouseUpHandler = op(&recordRoutine<kUp>);
    h->clickHandler = op(&recordRoutine<kClick>);
    h->doubleClickHandler = op(&recordRoutine<kDouble>);
    h->rightDownHandler = op(&recordRoutine<kRightDown>);
    h->rightUpHandler = op(&recordRoutine<kRightUp>);
    h->mouseEnterHandler = op(&recordRoutine<kEnter>);
    h->mouseLeaveHandler = op(&recordRoutine<kLeave>);
    h->focusHandler = op(&recordRoutine<kFocus>);
    h->blurHandler = op(&recordRoutine<kBlur>);
    routineLog().clear();
}

// ---------------------------------------------------------------------------------------------
// Real input

using qorv_test::sendMouse;
// Moves the pointer to a point of the screen and lets the window handle it.
void moveTo(int x, int y) {
    sendMouse(MOUSEEVENTF_MOVE, {x, y});
    pump();
    POINT p{};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}
void press() {
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    pump();
}
void release() {
    sendMouse(MOUSEEVENTF_LEFTUP);
    pump();
}
using qorv_test::sendKey;
void tap(WORD vk) {
    qorv_test::tapKey(vk);
    pump();
}
void altTap(WORD vk) {
    qorv_test::tapKey(vk, {VK_MENU});
    pump();
}

// A host at (100, 100) of 400 × 300 whose window has the keyboard focus, the pointer parked outside.
class HostInput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.attached());
        moveTo(700, 700);
        SetForegroundWindow(host.window());
        SetFocus(host.window());
        recordAllRoutines(host.host());
        pump();
        log().clear();
    }
    void TearDown() override {
        release();
        routineLog().clear();
    }
    // Screen point of a point of the window.
    void at(int x, int y) { moveTo(100 + x, 100 + y); }
    void clickAt(int x, int y) {
        at(x, y);
        press();
        release();
    }

    TestHost host;
};

TEST_F(HostInput, PressAndReleaseOnOneControlIsOneClick) {
    Handle a = host.add(20, 20, 60, 40);
    at(30, 30);
    log().clear();
    press();
    EXPECT_EQ(host.host()->pressedControl, a);
    EXPECT_EQ(host.host()->capturing, 1);
    EXPECT_EQ(GetCapture(), host.window());
    EXPECT_EQ(host.host()->focusedControl, a);   // focusable: the press gives it the focus
    at(50, 35);                                   // moving within it while pressed
    release();
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    EXPECT_EQ(routineCount(kClick, a), 1);
    EXPECT_EQ(routineCount(kDown, a), 1);
    EXPECT_EQ(routineCount(kUp, a), 1);
    EXPECT_EQ(routineCount(kFocus, a), 1);
    EXPECT_EQ(host.host()->capturing, 0);
    EXPECT_EQ(host.host()->pressedControl, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // During the capture the pressed control gets the mouse messages with its own handle as wParam.
    int captured = 0;
    for (const Entry& e : log())
        if (e.control == a && (e.message == WM_MOUSEMOVE || e.message == WM_LBUTTONUP)) {
            ++captured;
            EXPECT_EQ(e.wParam, reinterpret_cast<Word>(a));
        }
    EXPECT_GE(captured, 2);
    // The routines receive the control's type.
    for (const RoutineCall& c : routineLog())
        if (c.control == a) {
            EXPECT_EQ(c.type, CtlPicture);
        }
}

TEST_F(HostInput, PressOnOneReleaseOnAnotherIsNoClick) {
    Handle a = host.add(20, 20, 60, 40);
    Handle b = host.add(200, 20, 60, 40);
    at(30, 30);
    press();
    log().clear();
    at(210, 30);
    release();
    EXPECT_EQ(countOf(a, Ex_MsgClick), 0);
    EXPECT_EQ(countOf(b, Ex_MsgClick), 0);
    EXPECT_EQ(routineCount(kClick, a) + routineCount(kClick, b), 0);
    ASSERT_EQ(countOf(a, Ex_MsgMouseLeave), 1);
    ASSERT_EQ(countOf(b, Ex_MsgMouseEnter), 1);
    for (const Entry& e : log()) {
        if (e.control == a && e.message == Ex_MsgMouseLeave) {
            EXPECT_EQ(e.lParam, reinterpret_cast<Word>(b));
        }
        if (e.control == b && e.message == Ex_MsgMouseEnter) {
            EXPECT_EQ(e.lParam, reinterpret_cast<Word>(a));
        }
    }
    EXPECT_EQ(routineCount(kLeave, a), 1);
    EXPECT_EQ(routineCount(kEnter, b), 1);
    EXPECT_EQ(host.host()->hoveredControl, b);
}

TEST_F(HostInput, HiddenAndDisabledControlsLetTheClickThrough) {
    Handle below = host.add(20, 20, 100, 100, true, 0xFF0000FF);
    Handle above = host.add(40, 40, 40, 40, true, 0xFFFF0000);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Handle clicked;
    };
    const Case cases[] = {
        {"visible and enabled: the top one", [] {}, above},
        {"hidden: the one below", [&] { control::visible(above, 0, 1); }, below},
        {"disabled: the one below", [&] {
             control::visible(above, 1, 1);
             control::disabled(above, 1, 1);
         }, below},
        {"both hidden: the background", [&] { control::visible(below, 0, 1); }, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.arrange();
        pump();
        log().clear();
        routineLog().clear();
        clickAt(50, 50);
        EXPECT_EQ(countOf(below, Ex_MsgClick), k.clicked == below ? 1 : 0);
        EXPECT_EQ(countOf(above, Ex_MsgClick), k.clicked == above ? 1 : 0);
        EXPECT_EQ(countOf(above, WM_LBUTTONDOWN), k.clicked == above ? 1 : 0);
        at(300, 250);
    }
}

TEST_F(HostInput, AControlThatDoesNotCaptureGetsNoClick) {
    Handle label = host.add(20, 20, 60, 40, true, 0xFF00FF00, false);   // not focusable, answers -1
    Handle caption = host.add(100, 20, 30, 20, true, 0xFF00FF00, false);
    static_cast<RecordingControl*>(*caption)->wantCapture = 0;   // like a caption button
    clickAt(30, 30);
    EXPECT_EQ(countOf(label, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(countOf(label, Ex_MsgClick), 0);
    EXPECT_EQ(host.host()->focusedControl, nullptr);
    clickAt(110, 25);
    EXPECT_EQ(countOf(caption, Ex_MsgClick), 1);
    EXPECT_EQ(host.host()->focusedControl, nullptr);   // captured, but not focusable
}

TEST_F(HostInput, RightButtonAndHoverRoutines) {
    Handle a = host.add(20, 20, 60, 40);
    at(30, 30);
    EXPECT_EQ(host.host()->hoveredControl, a);
    EXPECT_EQ(countOf(a, Ex_MsgMouseEnter), 1);
    EXPECT_EQ(routineCount(kEnter, a), 1);
    sendMouse(MOUSEEVENTF_RIGHTDOWN);
    sendMouse(MOUSEEVENTF_RIGHTUP);
    pump();
    EXPECT_EQ(routineCount(kRightDown, a), 1);
    EXPECT_EQ(routineCount(kRightUp, a), 1);
    at(300, 250);
    EXPECT_EQ(countOf(a, Ex_MsgMouseLeave), 1);
    EXPECT_EQ(routineCount(kEnter, nullptr), 1);   // onto the background
    EXPECT_EQ(host.host()->hoveredControl, nullptr);
}

TEST_F(HostInput, AClickThatClosesTheWindowEndsTheDeliveries) {
    Handle a = host.add(20, 20, 60, 40);
    const HWND window = host.window();
    onMessage() = [window](Handle, Word message) {
        if (message == Ex_MsgClick) DestroyWindow(window);
    };
    clickAt(30, 30);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    EXPECT_EQ(routineCount(kClick, a), 0);   // the control went with the window
    EXPECT_EQ(object(a)->self, nullptr);
}

TEST_F(HostInput, AClickThatDestroysTheControlEndsItsDeliveries) {
    Handle a = host.add(20, 20, 60, 40);
    onMessage() = [a](Handle control, Word message) {
        if (control == a && message == Ex_MsgClick) control::destroy(a);
    };
    clickAt(30, 30);
    EXPECT_EQ(routineCount(kClick, a), 0);
    EXPECT_EQ(host.host()->hoveredControl, nullptr);
    EXPECT_EQ(host.host()->pressedControl, nullptr);
}

// A subscriber that lets go of its control when the host asks whether it takes the capture; with
// `destroyOnPress` it destroys the control first, as an owner that lets go of a control properly does.
bool destroyOnPress = false;
void releaseOnPress(Handle control, Word, Word, Word) {
    if (destroyOnPress) control::destroy(control);
    releaseObject(control);
}

// The press ends with the control: nothing is captured, pressed or hovered through its emptied
// variable, and the window goes on handling the mouse over and beside it.
class ControlReleasedWhenPressed : public HostInput, public testing::WithParamInterface<bool> {};

TEST_P(ControlReleasedWhenPressed, EndsThePressAndTheWindowGoesOn) {
    destroyOnPress = GetParam();
    Handle a = host.add(20, 20, 60, 40);
    Handle b = host.add(100, 20, 60, 40);
    Handle c = host.add(180, 20, 60, 40);
    control::subscribe(b, Ex_MsgWantCapture, op(&releaseOnPress));
    pump();
    clickAt(120, 30);
    destroyOnPress = false;
    ASSERT_EQ(*b, nullptr) << "the subscriber released the control";
    Ex_Host* h = host.host();
    EXPECT_EQ(h->pressedControl, nullptr);
    EXPECT_EQ(h->capturing, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(h->hoveredControl, b);
    EXPECT_NE(h->focusedControl, b);
    for (int x : {40, 120, 200}) at(x, 30);
    tap(VK_TAB);
    if (GetParam()) {   // destroyed, it left the list: the controls on both sides are still reached
        log().clear();
        clickAt(40, 30);
        clickAt(200, 30);
        EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
        EXPECT_EQ(countOf(c, Ex_MsgClick), 1);
    }
    // Released without being destroyed, it stays in the list as an empty variable, where the walks
    // of the list end. Closing the window destroys the control before it, whose link names it, and
    // the host still lets go of everything the window gave it.
    host.closeAndExpectDetached();
}
INSTANTIATE_TEST_SUITE_P(HostInput, ControlReleasedWhenPressed, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DestroyedAndReleased" : "Released";
                         });

// A click routine that runs a nested loop (a popup menu opened from a button) sees the host with its
// capture already ended: a release that reaches the window inside that loop is no second click.
TEST_F(HostInput, AClickFindsTheCaptureEndedSoANestedReleaseIsNoSecondClick) {
    Handle a = host.add(20, 20, 60, 40);
    const HWND window = host.window();
    Ex_Host* h = host.host();
    int capturingAtClick = -1;
    Handle pressedAtClick = a;
    onMessage() = [&](Handle control, Word message) {
        if (control != a || message != Ex_MsgClick || capturingAtClick != -1) return;
        capturingAtClick = h->capturing;
        pressedAtClick = h->pressedControl;
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));   // what the nested loop sees
    };
    clickAt(30, 30);
    EXPECT_EQ(capturingAtClick, 0);
    EXPECT_EQ(pressedAtClick, nullptr);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    EXPECT_EQ(routineCount(kClick, a), 1);
}

// A capture ended by deactivation: the pressed control hears of the focus once when the window is
// activated again, not at every later activation.
TEST_F(HostInput, OnlyTheFirstActivationAfterACaptureEndedByDeactivationReturnsTheFocus) {
    Handle a = host.add(20, 20, 60, 40);
    const HWND window = host.window();
    at(30, 30);
    press();
    ASSERT_EQ(host.host()->capturing, 1);
    log().clear();
    SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(countOf(a, Ex_MsgFocusOut), 1);
    EXPECT_EQ(host.host()->capturing, 0);
    for (int round = 1; round <= 3; ++round) {
        SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
        SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    EXPECT_EQ(countOf(a, Ex_MsgFocusIn), 1);
    EXPECT_EQ(countOf(a, Ex_MsgFocusOut), 1);
    EXPECT_EQ(host.host()->pressedControl, nullptr);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
}

// An event for a control whose window carries no host is not built at all: no block is left behind.
TEST_F(HostInput, AnEventForAControlOnAWindowWithoutAHostLeavesNoBlock) {
    Handle c = host.build();
    const HWND plain = CreateWindowExW(0, L"Ex_DirectUI", L"plain", WS_POPUP, 0, 0, 50, 50, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    object(c)->window = plain;
    const int before = rawBlocksInUse();
    for (int i = 0; i < 5; ++i) sendControlEvent(c, kTestEvent, 0, 0);
    EXPECT_EQ(rawBlocksInUse(), before);
    object(c)->window = nullptr;
    DestroyWindow(plain);
}

// ---------------------------------------------------------------------------------------------
// Resize border and window moves

TEST(HostInputZones, ResizeZonesOfA400By300Window) {
    struct Case {
        int x, y, zone;
        LPCWSTR cursor;
    };
    const Case cases[] = {
        {0, 0, WMSZ_TOPLEFT, IDC_SIZENWSE},      {9, 7, WMSZ_TOPLEFT, IDC_SIZENWSE},
        {10, 7, WMSZ_TOP, IDC_SIZENS},           {390, 7, WMSZ_TOP, IDC_SIZENS},
        {391, 7, WMSZ_TOPRIGHT, IDC_SIZENESW},   {399, 0, WMSZ_TOPRIGHT, IDC_SIZENESW},
        {0, 8, WMSZ_LEFT, IDC_SIZEWE},           {7, 150, WMSZ_LEFT, IDC_SIZEWE},
        {8, 150, 0, nullptr},                    {390, 150, 0, nullptr},
        {391, 150, WMSZ_RIGHT, IDC_SIZEWE},      {399, 290, WMSZ_RIGHT, IDC_SIZEWE},
        {200, 290, 0, nullptr},                  {200, 291, WMSZ_BOTTOM, IDC_SIZENS},
        {9, 291, WMSZ_BOTTOMLEFT, IDC_SIZENESW}, {10, 299, WMSZ_BOTTOM, IDC_SIZENS},
        {390, 299, WMSZ_BOTTOM, IDC_SIZENS},     {391, 291, WMSZ_BOTTOMRIGHT, IDC_SIZENWSE},
        {399, 299, WMSZ_BOTTOMRIGHT, IDC_SIZENWSE}, {8, 8, 0, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + ", " + std::to_string(k.y));
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        EXPECT_EQ(resizeHitTest(MAKELPARAM(k.x, k.y), 400, 300), k.zone);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, k.cursor ? k.cursor : IDC_ARROW));
    }
}

TEST_F(HostInput, DraggingTheRightEdgeResizesTheWindow) {
    host.host()->resizable = 1;   // as attaching a resizable window leaves it
    SetWindowLongW(host.window(), GWL_STYLE, GetWindowLongW(host.window(), GWL_STYLE) | WS_THICKFRAME);
    Handle a = host.add(380, 20, 19, 50);   // under the border: the border wins
    // x 392 is in the host's 9-pixel band but inside the system's own sizing frame of a window with
    // WS_THICKFRAME, whose outermost pixels the system's hit test claims before the window sees them.
    at(392, 40);
    EXPECT_EQ(host.host()->hoveredControl, nullptr);
    EXPECT_EQ(countOf(a, Ex_MsgMouseEnter), 0);
    // The size loop runs inside the press; another thread moves the pointer and lets go.
    std::thread hand([] {
        Sleep(300);
        sendMouse(MOUSEEVENTF_MOVE, {100 + 392 + 50, 140});
        Sleep(200);
        sendMouse(MOUSEEVENTF_LEFTUP);
    });
    const DWORD start = GetTickCount();
    press();
    const DWORD spent = GetTickCount() - start;
    hand.join();
    pumpFor(100);
    RECT r{};
    GetWindowRect(host.window(), &r);
    EXPECT_EQ(r.right - r.left, 450) << "the press took " << spent << " ms";
    EXPECT_EQ(r.bottom - r.top, 300);
    EXPECT_EQ(countOf(a, WM_LBUTTONDOWN), 0);
}

TEST_F(HostInput, NoResizeZonesWhenNotResizableMaximisedOrCapturing) {
    Ex_Host* h = host.host();
    const LPARAM corner = MAKELPARAM(399, 299);
    EXPECT_EQ(host::handleResizeBorder(host.handle(), WM_MOUSEMOVE, corner), 0);   // not resizable
    h->resizable = 1;
    EXPECT_EQ(host::handleResizeBorder(host.handle(), WM_MOUSEMOVE, corner), 1);
    EXPECT_EQ(host::handleResizeBorder(host.handle(), WM_RBUTTONDOWN, corner), 0);
    h->capturing = 1;
    EXPECT_EQ(host::handleResizeBorder(host.handle(), WM_MOUSEMOVE, corner), 0);
    h->capturing = 0;
    ShowWindow(host.window(), SW_MAXIMIZE);
    pump();
    EXPECT_EQ(host::handleResizeBorder(host.handle(), WM_MOUSEMOVE, corner), 0);
}

TEST_F(HostInput, PressingTheBackgroundMovesTheWindow) {
    host::dragMove(host.handle(), 1, 1);
    at(200, 150);
    std::thread hand([] {
        Sleep(300);
        sendMouse(MOUSEEVENTF_MOVE, {100 + 200 + 40, 100 + 150 + 30});
        Sleep(200);
        sendMouse(MOUSEEVENTF_LEFTUP);
    });
    press();
    hand.join();
    pumpFor(100);
    RECT r{};
    GetWindowRect(host.window(), &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 130);
}

TEST_F(HostInput, AMoveIsNeverStartedWithoutAPressedButton) {
    // A button-down that no pressed button stands behind (sent by a program) must not start the
    // system's move loop, which would wait for a click.
    host::dragMove(host.handle(), 1, 1);
    host.host()->style |= StyleMaximizeButton;   // a double click in the caption area moves too
    std::atomic<bool> done{false}, rescued{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 60 && !done; ++i) Sleep(50);
        for (int i = 0; i < 20 && !done; ++i) {   // end the loop the fault started
            rescued = true;
            sendKey(VK_ESCAPE, false);
            sendKey(VK_ESCAPE, true);
            sendMouse(MOUSEEVENTF_LEFTDOWN);
            sendMouse(MOUSEEVENTF_LEFTUP);
            Sleep(100);
        }
    });
    SendMessageW(host.window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    SendMessageW(host.window(), WM_LBUTTONDOWN, Ex_DoubleClickCode, MAKELPARAM(200, 10));
    done = true;
    watchdog.join();
    EXPECT_FALSE(rescued);
}

TEST_F(HostInput, WhileBusyTheMouseDoesNothing) {
    Handle a = host.add(20, 20, 60, 40);
    log().clear();
    host.host()->busy = 1;
    host.host()->resizable = 1;
    at(30, 30);
    press();
    release();
    host.host()->busy = 0;
    for (Word m : messagesOf(a)) ADD_FAILURE() << "message " << std::hex << m;
    EXPECT_EQ(host.host()->hoveredControl, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(HostInput, TabMovesTheFocusAmongTopLevelControls) {
    Handle a = host.add(10, 10, 20, 20);
    Handle b = host.add(40, 10, 20, 20);
    Handle c = host.add(70, 10, 20, 20);
    Handle child = host.add(b, 45, 15, 5, 5);
    Ex_Host* h = host.host();
    tap(VK_TAB);   // no focus: the walk starts after the first control
    EXPECT_EQ(h->focusedControl, b);
    EXPECT_EQ(h->focusCueControl, b);
    tap(VK_TAB);
    EXPECT_EQ(h->focusedControl, c);
    tap(VK_TAB);   // from the last to the first
    EXPECT_EQ(h->focusedControl, a);
    EXPECT_EQ(countOf(a, Ex_MsgFocusIn), 1);
    EXPECT_EQ(countOf(c, Ex_MsgFocusOut), 1);
    EXPECT_EQ(routineCount(kFocus, a), 0);   // keyboard focus changes call no routine

    host::setFocus(host.handle(), child, 0, 0);   // a child's top-level ancestor is b
    EXPECT_EQ(h->focusedControl, child);
    tap(VK_TAB);
    EXPECT_EQ(h->focusedControl, c);

    // Hidden, disabled, not focusable and caption buttons are passed.
    control::visible(a, 0, 1);
    control::disabled(b, 1, 1);
    tap(VK_TAB);
    EXPECT_EQ(h->focusedControl, c);   // back at itself: no change
    control::visible(a, 1, 1);
    control::focusable(a, 0, 1);
    object(b)->disabled = 0;
    object(b)->type = CtlCaptionButton;
    tap(VK_TAB);
    EXPECT_EQ(h->focusedControl, c);
}

TEST_F(HostInput, TabWithoutCandidatesChangesNothing) {
    Handle label = host.add(10, 10, 20, 20, true, 0xFF00FF00, false);
    Handle caption = host.add(40, 10, 20, 20);
    object(caption)->type = CtlCaptionButton;
    tap(VK_TAB);
    EXPECT_EQ(host.host()->focusedControl, nullptr);
    EXPECT_TRUE(messagesOf(caption).empty() || countOf(caption, Ex_MsgFocusIn) == 0);
    EXPECT_EQ(countOf(label, Ex_MsgFocusIn), 0);
}

TEST_F(HostInput, EnterAndSpaceClickTheFocusedControl) {
    Handle a = host.add(10, 10, 20, 20);
    host::setFocus(host.handle(), a, 1, 1);
    tap(VK_RETURN);
    tap(VK_SPACE);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 2);
    EXPECT_EQ(routineCount(kClick, a), 2);
    // Auto-repeat: every key-down clicks.
    sendKey(VK_SPACE, false);
    sendKey(VK_SPACE, false);
    sendKey(VK_SPACE, true);
    pump();
    EXPECT_EQ(countOf(a, Ex_MsgClick), 4);
    control::visible(a, 0, 1);   // hidden while focused: nothing
    tap(VK_RETURN);
    EXPECT_EQ(countOf(a, Ex_MsgClick), 4);
}

TEST_F(HostInput, AltAndALetterClickTheRegisteredControl) {
    Handle a = host.add(10, 10, 20, 20);
    Handle b = host.add(40, 10, 20, 20);
    Handle c = host.add(70, 10, 20, 20);
    EXPECT_EQ(SendMessageW(host.window(), Ex_MsgSetHotKey, reinterpret_cast<WPARAM>(a), 'x'), 1);
    EXPECT_EQ(SendMessageW(host.window(), Ex_MsgSetHotKey, reinterpret_cast<WPARAM>(b), 'Y'), 1);
    EXPECT_EQ(SendMessageW(host.window(), Ex_MsgSetHotKey, reinterpret_cast<WPARAM>(c), 'y'), 1);
    altTap('X');
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    EXPECT_EQ(routineCount(kClick, a), 1);
    altTap('Y');   // two entries match: the first wins
    EXPECT_EQ(countOf(b, Ex_MsgClick), 1);
    EXPECT_EQ(countOf(c, Ex_MsgClick), 0);
    control::disabled(b, 1, 1);   // a disabled entry is passed
    altTap('Y');
    EXPECT_EQ(countOf(c, Ex_MsgClick), 1);
    altTap('Z');   // no entry
    EXPECT_EQ(countOf(a, Ex_MsgClick) + countOf(b, Ex_MsgClick) + countOf(c, Ex_MsgClick), 3);
    // Key 0 removes an entry; removing one that is not there changes nothing.
    EXPECT_EQ(host::setHotKey(host.handle(), a, 0), 1);
    EXPECT_EQ(host::setHotKey(host.handle(), a, 0), 1);
    EXPECT_EQ(rt::arrayCount(host.host()->hotKeys), 2u);
    altTap('X');
    EXPECT_EQ(countOf(a, Ex_MsgClick), 1);
    // A new key for a registered control replaces its key.
    host::setHotKey(host.handle(), c, 'q');
    EXPECT_EQ(rt::arrayCount(host.host()->hotKeys), 2u);
    altTap('Q');
    EXPECT_EQ(countOf(c, Ex_MsgClick), 2);
}

TEST_F(HostInput, FocusByMessageOnlyForTheHostsOwnControls) {
    Handle a = host.add(10, 10, 20, 20);
    TestHost other(100, 100, TestHost::plainArgs(), 700, 100);
    Handle foreign = other.add(10, 10, 20, 20);
    SendMessageW(host.window(), Ex_MsgFocusIn, 0, reinterpret_cast<LPARAM>(foreign));
    EXPECT_EQ(host.host()->focusedControl, nullptr);
    SendMessageW(host.window(), Ex_MsgFocusIn, 0, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(host.host()->focusedControl, a);
    EXPECT_EQ(host.host()->focusCueControl, nullptr);   // not by keyboard
    EXPECT_EQ(countOf(a, Ex_MsgFocusIn), 1);
}

// ---------------------------------------------------------------------------------------------
// Tooltip

struct Tool {
    int count;
    RECT rect;
    std::string text;
};
Tool currentTool(HWND tooltip) {
    Tool tool{static_cast<int>(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0)), {}, {}};
    if (!tool.count) return tool;
    char text[256] = {};
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.lpszText = text;
    SendMessageA(tooltip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info));
    tool.rect = info.rect;
    tool.text = text;
    return tool;
}

TEST_F(HostInput, TheTooltipFollowsThePointer) {
    Handle a = host.add(20, 20, 60, 40);
    Handle b = host.add(200, 20, 50, 30);
    Handle plain = host.add(20, 150, 60, 40);
    rt::release(control::tipText(a, "alpha", 1));
    rt::release(control::tipText(b, "beta", 1));
    const HWND tooltip = host.host()->tooltipWindow;
    ASSERT_NE(tooltip, nullptr);

    at(30, 30);
    Tool tool = currentTool(tooltip);
    EXPECT_EQ(tool.count, 1);
    EXPECT_EQ(tool.text, "alpha");
    EXPECT_EQ(tool.rect.left, 20);
    EXPECT_EQ(tool.rect.right, 80);
    EXPECT_EQ(tool.rect.bottom, 60);

    at(210, 30);
    tool = currentTool(tooltip);
    EXPECT_EQ(tool.text, "beta");
    EXPECT_EQ(tool.rect.left, 200);
    EXPECT_EQ(tool.rect.bottom, 50);

    at(300, 250);   // onto the background: the tool stays
    EXPECT_EQ(currentTool(tooltip).text, "beta");

    at(30, 160);   // onto a control without a tip: the tool goes
    EXPECT_EQ(currentTool(tooltip).count, 0);
    (void)plain;

    // Resting on a control shows its tip.
    at(40, 40);
    at(41, 41);
    pumpFor(1500);
    EXPECT_TRUE(IsWindowVisible(tooltip));
}

// The tooltip is told its texts in UTF-16, converted from GBK: the ANSI forms of the tooltip messages
// would convert with the system's code page, which is GBK only on a Chinese system.
struct TipMessage {
    UINT message;
    std::wstring text;
};
std::vector<TipMessage> tipMessages;
WNDPROC tooltipProc = nullptr;
LRESULT CALLBACK recordTipMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TTM_ADDTOOLA:
    case TTM_DELTOOLA:
    case TTM_NEWTOOLRECTA:
    case TTM_UPDATETIPTEXTA:
        tipMessages.push_back({message, L"(ANSI)"});
        break;
    case TTM_ADDTOOLW:
    case TTM_DELTOOLW:
    case TTM_NEWTOOLRECTW:
    case TTM_UPDATETIPTEXTW: {
        const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        const bool hasText = message == TTM_ADDTOOLW || message == TTM_UPDATETIPTEXTW;
        tipMessages.push_back(
            {message, hasText && info->lpszText && !IS_INTRESOURCE(info->lpszText) ? info->lpszText : L""});
        break;
    }
    default:
        break;
    }
    return CallWindowProcW(tooltipProc, window, message, wParam, lParam);
}

TEST_F(HostInput, AChineseTipReachesTheTooltipIntact) {
    Handle a = host.add(20, 20, 60, 40);
    rt::release(control::tipText(a, "确定安装", 1));
    const HWND tooltip = host.host()->tooltipWindow;
    ASSERT_NE(tooltip, nullptr);
    tipMessages.clear();
    tooltipProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tooltip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordTipMessages)));
    at(30, 30);
    SetWindowLongPtrW(tooltip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tooltipProc));
    ASSERT_FALSE(tipMessages.empty());
    for (const TipMessage& m : tipMessages) EXPECT_NE(m.text, L"(ANSI)") << "message " << m.message;
    EXPECT_EQ(tipMessages.back().message, UINT(TTM_UPDATETIPTEXTW));
    EXPECT_EQ(tipMessages.back().text, L"确定安装");
    wchar_t held[64] = {};
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.lpszText = held;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_STREQ(held, L"确定安装");
}

}  // namespace
