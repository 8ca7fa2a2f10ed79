// Windows loaded from templates: events, properties by number, the message loop and painting.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "resources/resource_ids.h"
#include "tests/support/child_process.h"
#include "tests/support/image_file.h"

namespace {

// What the handlers saw, in order.
struct Seen {
    std::string event;
    int visible;
    int left;
    int top;
};
// Filled by record from inside the event handlers, in the order the events fire; SetUp clears it
// so each test sees only the events that it causes itself.
std::vector<Seen> seen;
// The unit whose properties record reads. SetUp points it at kWindow, the only template here with
// handlers, so every entry describes that window at the moment its handler ran.
rt::UnitRef current{};

// Reads visibility and position when the event fires, not afterwards. This is how a test can tell
// that created ran while the window was still hidden and that moved already saw the new position.
void record(const char* event) {
    seen.push_back({event, rt::readProperty(current, rt::PropVisible), rt::readProperty(current, rt::PropLeft),
                    rt::readProperty(current, rt::PropTop)});
}
void onCreated() { record("created"); }
void onMoved() { record("moved"); }

// Only kWindow carries these bindings; the copies made below set events to {} so that loading them
// records nothing.
constexpr rt::EventBinding kEvents[] = {{rt::EventCreated, onCreated}, {rt::EventMoved, onMoved}};

// The rect is left, top, width, height: placeOf later reports this window as "60,70 380x250".
constexpr rt::WindowTemplate kWindow{
    .id = 71,
    .caption = "测试窗口",
    .rect = {60, 70, 380, 250},
    .style = WS_POPUP,
    .exStyle = 0,
    .background = 0,
    .events = kEvents,
    .controls = {},
};

// Each test loads at least one window. The fixture makes sure none is left over for the next test.
class LoadedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        seen.clear();
        current = kWindow;
    }
    void TearDown() override {
        // A template names one window at a time, so a window left over from one test would make
        // the next test's loadWindow return 0. Every id used here is destroyed if it still has a
        // handle, and doEvents then handles the messages that the destruction posts.
        for (int id : {71, 72, 73, 74})
            if (HWND hwnd = rt::windowHandle(rt::UnitRef{id, 0})) DestroyWindow(hwnd);
        rt::doEvents();
    }
    // Tests compare this count before and after a step to get how many moved events that one step
    // caused.
    int movedCount() const {
        int count = 0;
        for (const Seen& s : seen) count += s.event == "moved";
        return count;
    }
};

TEST_F(LoadedWindow, CreatedWhileHiddenThenMovedOnceWhenShown) {
    rt::UnitRef unit = rt::loadWindow(kWindow, nullptr, false);
    ASSERT_EQ(unit.window, 71);
    HWND hwnd = rt::windowHandle(unit);
    // The template style is WS_POPUP without WS_VISIBLE, yet loading shows the window.
    ASSERT_TRUE(IsWindowVisible(hwnd));
    // Exactly two events: created fires first with visible 0, then showing the window fires moved
    // once with visible 1 and the template's left of 60.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].event, "created");
    EXPECT_EQ(seen[0].visible, 0);
    EXPECT_EQ(seen[1].event, "moved");
    EXPECT_EQ(seen[1].visible, 1);
    EXPECT_EQ(seen[1].left, 60);

    EXPECT_EQ(qorv_test::placeOf(hwnd), "60,70 380x250");
    wchar_t caption[32];
    GetWindowTextW(hwnd, caption, 32);
    EXPECT_STREQ(caption, L"测试窗口");

    // A template names one window at a time.
    EXPECT_EQ(rt::loadWindow(kWindow, nullptr, false).window, 0);
}

TEST_F(LoadedWindow, PropertiesReadAndWriteAtOnce) {
    rt::loadWindow(kWindow, nullptr, false);
    // Drops the created and moved entries from loading, so seen[0] below is the first write's
    // event.
    seen.clear();
    struct Case {
        int property;
        int value;
        bool moves;
    };
    // Only a real change of left or top fires moved. Width, height and visibility writes fire
    // none, and writing left = 120 a second time changes nothing.
    const Case cases[] = {
        {rt::PropLeft, 120, true},   {rt::PropTop, 140, true},       {rt::PropWidth, 300, false},
        {rt::PropHeight, 415, false}, {rt::PropVisible, 0, false},   {rt::PropVisible, 1, false},
        {rt::PropLeft, 120, false},   // same place: no event
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << c.property << " = " << c.value);
        int before = movedCount();
        // Each write must succeed and be readable at once, with no message pumping in between.
        EXPECT_TRUE(rt::writeProperty(kWindow, c.property, c.value));
        EXPECT_EQ(rt::readProperty(kWindow, c.property), c.value);
        EXPECT_EQ(movedCount() - before, c.moves ? 1 : 0);
    }
    // The handler saw the new position, not the old one.
    ASSERT_EQ(movedCount(), 2);
    // Only two entries exist: seen[0] comes from the left write (120) and seen[1] from the top
    // write (140), which proves each handler saw the value just written.
    EXPECT_EQ(seen[0].left, 120);
    EXPECT_EQ(seen[1].top, 140);

    // Values and properties that do not exist change nothing.
    EXPECT_FALSE(rt::writeProperty(kWindow, rt::PropVisible, 7));
    EXPECT_FALSE(rt::writeProperty(kWindow, rt::PropWidth, -5));
    EXPECT_FALSE(rt::writeProperty(kWindow, rt::PropWindowState, 9));
    // No property has the number 4, so the write fails and a read gives 0.
    EXPECT_FALSE(rt::writeProperty(kWindow, 4, 1));
    EXPECT_EQ(rt::readProperty(kWindow, 4), 0);
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropWidth), 300);
    // No window has id 99: writes fail and reads give 0.
    EXPECT_FALSE(rt::writeProperty(rt::UnitRef{99, 0}, rt::PropLeft, 1));
    EXPECT_EQ(rt::readProperty(rt::UnitRef{99, 0}, rt::PropLeft), 0);
}

TEST_F(LoadedWindow, WindowStateMinimisesAndRestores) {
    rt::loadWindow(kWindow, nullptr, false);
    // Minimising and then restoring through the property brings back the template's place. After
    // the restore, left reads 60 and width reads 380 again.
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropWindowState), rt::StateNormal);
    EXPECT_TRUE(rt::writeProperty(kWindow, rt::PropWindowState, rt::StateMinimised));
    EXPECT_TRUE(IsIconic(rt::windowHandle(kWindow)));
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropWindowState), rt::StateMinimised);
    EXPECT_TRUE(rt::writeProperty(kWindow, rt::PropWindowState, rt::StateNormal));
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropWindowState), rt::StateNormal);
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropLeft), 60);
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropWidth), 380);
}

TEST_F(LoadedWindow, MovedAtEveryPositionChangeFromAnySource) {
    rt::loadWindow(kWindow, nullptr, false);
    HWND hwnd = rt::windowHandle(kWindow);
    seen.clear();
    // Moving through the system calls also fires moved, so the event does not depend on
    // writeProperty. The first call moves the window to 200,210 and fires.
    SetWindowPos(hwnd, nullptr, 200, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // A size-only change fires nothing.
    SetWindowPos(hwnd, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    MoveWindow(hwnd, 200, 210, 120, 120, TRUE);   // size only
    // The second real move, to 10,20, makes two moved events in all: the two MoveWindow calls with
    // the same position and a new size count for nothing.
    MoveWindow(hwnd, 10, 20, 120, 120, TRUE);
    ASSERT_EQ(movedCount(), 2);
    EXPECT_EQ(seen[0].left, 200);
    EXPECT_EQ(seen[1].top, 20);
}

// Drags the window through the system's move loop, as a skin does on a press on its background;
// the mouse is driven from a second thread while the loop runs.
void sendMouse(DWORD flags, int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input is scaled to 0..65535 across the primary screen. For example, x = 100 on a
    // screen 1920 pixels wide gives 100 * 65535 / 1919 = 3415.
    input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    // MOVE is always set, so each call also places the pointer at (x, y) before any button change.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

DWORD WINAPI dragMouse(void*) {
    // Gives the main thread time to enter the system's move loop before the pointer moves.
    Sleep(200);
    // Five steps move the pointer from (120, 110) to (200, 150), 60 ms apart, which is +100, +50
    // from the press at (100, 100). The button-up at the end closes the move loop.
    for (int step = 1; step <= 5; ++step) {
        sendMouse(0, 100 + 20 * step, 100 + 10 * step);
        Sleep(60);
    }
    sendMouse(MOUSEEVENTF_LEFTUP, 200, 150);
    return 0;
}

TEST_F(LoadedWindow, MovedAtEachStepOfADrag) {
    rt::loadWindow(kWindow, nullptr, false);
    HWND hwnd = rt::windowHandle(kWindow);
    // Injected input goes to the foreground, so the window must be in front to receive the press.
    SetForegroundWindow(hwnd);
    seen.clear();
    // (100, 100) on the screen lies inside the window, which spans 60..440 by 70..320.
    sendMouse(0, 100, 100);
    sendMouse(MOUSEEVENTF_LEFTDOWN, 100, 100);
    // The press reaches the window; the drag starts from it, as a skin starts it.
    MSG press{};
    // Waits up to about a second for the press and removes it from the queue, so the drag below is
    // started only by WM_SYSCOMMAND.
    for (int i = 0; i < 100 && !PeekMessageW(&press, hwnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE); ++i)
        Sleep(10);
    ASSERT_EQ(press.message, static_cast<UINT>(WM_LBUTTONDOWN));
    // SendMessage with SC_MOVE blocks inside the system's modal move loop until the button goes
    // up, so the pointer must be driven from another thread.
    HANDLE driver = CreateThread(nullptr, 0, dragMouse, nullptr, 0, nullptr);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    // Caps the wait at 5 s in case the move loop never ended.
    WaitForSingleObject(driver, 5000);
    CloseHandle(driver);
    rt::doEvents();
    // The start of 60,70 plus the drag's +100,+50 gives 160,120.
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropLeft), 160);
    EXPECT_EQ(rt::readProperty(kWindow, rt::PropTop), 120);
    // More than one moved event shows the event fires at the steps of the drag, not once when it
    // ends.
    EXPECT_GT(movedCount(), 1) << "moved only at the end of the drag";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().left, 160);
}

// The message loop runs while any loaded window is left.
constexpr rt::WindowTemplate kSecond{.id = 72, .caption = "second", .rect = {500, 70, 100, 100},
                                      .style = WS_POPUP, .exStyle = 0, .background = 0,
                                      .events = {}, .controls = {}};
// Each timer firing records whether kWindow still had a window when kSecond was about to close.
std::vector<std::string> closings;
void CALLBACK closeSecond(HWND, UINT, UINT_PTR timer, DWORD) {
    // A thread timer (null window) repeats until it is killed; killing it first makes it fire
    // once.
    KillTimer(nullptr, timer);
    closings.push_back(rt::windowHandle(kWindow) ? "first open" : "first closed");
    DestroyWindow(rt::windowHandle(kSecond));
}

// The loop must outlive the closing of the first window and end only once the second one is
// destroyed about 150 ms later.
TEST_F(LoadedWindow, MessageLoopEndsWithTheLastWindow) {
    closings.clear();
    rt::loadWindow(kWindow, nullptr, false);
    rt::loadWindow(kSecond, nullptr, false);
    // The first window is closed by the system's close request, the second one later.
    PostMessageW(rt::windowHandle(kWindow), WM_CLOSE, 0, 0);
    SetTimer(nullptr, 0, 150, closeSecond);
    rt::runMessageLoop();
    // One entry means the timer fired exactly once and the first window was already gone by then.
    EXPECT_EQ(closings, std::vector<std::string>{"first closed"});
    EXPECT_EQ(rt::windowHandle(kWindow), nullptr);
    EXPECT_EQ(rt::windowHandle(kSecond), nullptr);
}

TEST_F(LoadedWindow, QuitEndsTheLoopAndStaysForTheOuterOne) {
    rt::loadWindow(kWindow, nullptr, false);
    // The quit message is already queued, so the loop ends on its first pass, with exit code 3.
    PostQuitMessage(3);
    rt::runMessageLoop();   // returns although the window is still loaded
    EXPECT_NE(rt::windowHandle(kWindow), nullptr);
    MSG quit;
    // After returning, the loop leaves a WM_QUIT with the same code queued, so an enclosing loop
    // ends too.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}

// Input that waits for a window or any window inside it is dropped; everything else stays queued.
TEST_F(LoadedWindow, DiscardInputDropsTheWindowsWaitingInputOnly) {
    rt::loadWindow(kWindow, nullptr, false);
    rt::loadWindow(kSecond, nullptr, false);
    HWND window = rt::windowHandle(kWindow);
    HWND other = rt::windowHandle(kSecond);
    // A child and a grandchild check that discarding also reaches windows nested inside the
    // target, not only the window itself.
    HWND child = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, window, nullptr,
                                 nullptr, nullptr);
    HWND grandchild = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, child, nullptr,
                                      nullptr, nullptr);
    ASSERT_TRUE(child && grandchild);
    // Drains the messages that creation queued, so only the messages posted below remain.
    rt::doEvents();
    // Mouse, keyboard, system-key and non-client messages, each posted to all three windows of
    // kWindow.
    const UINT input[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEMOVE,
                          WM_MOUSEWHEEL, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR,
                          WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE};
    for (UINT message : input)
        for (HWND target : {window, child, grandchild}) PostMessageW(target, message, 0, 0);
    // Non-input messages to the window and its child, and input to the other window, must all
    // survive.
    PostMessageW(window, WM_USER + 1, 0, 0);
    PostMessageW(child, WM_NULL, 0, 0);
    PostMessageW(other, WM_LBUTTONDOWN, 0, 0);
    PostMessageW(other, WM_KEYDOWN, VK_SPACE, 0);

    rt::discardInput(kWindow);

    // Keeps only the messages for these four windows, so unrelated queued traffic cannot disturb
    // the comparison.
    std::vector<std::pair<HWND, UINT>> left;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.hwnd == window || message.hwnd == child || message.hwnd == grandchild || message.hwnd == other)
            left.emplace_back(message.hwnd, message.message);
    // The survivors also keep their original order.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {window, WM_USER + 1}, {child, WM_NULL}, {other, WM_LBUTTONDOWN}, {other, WM_KEYDOWN}};
    EXPECT_EQ(left, expected);
    rt::discardInput(rt::UnitRef{99, 0});   // no such window: nothing happens
}

constexpr rt::WindowTemplate kDialog{.id = 73, .caption = "dialog", .rect = {100, 100, 200, 120},
                                      .style = WS_POPUP, .exStyle = 0, .background = 0,
                                      .events = {}, .controls = {}};
bool ownerWasDisabled = false;
// Runs inside the dialog's modal loop. It samples the owner's enabled state while the dialog is up
// and then asks the dialog to close, which ends that loop.
void CALLBACK closeDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    ownerWasDisabled = !IsWindowEnabled(rt::windowHandle(kWindow));
    PostMessageW(rt::windowHandle(kDialog), WM_CLOSE, 0, 0);
}

TEST_F(LoadedWindow, ModalWindowRunsUntilClosedWithItsOwnerDisabled) {
    rt::loadWindow(kWindow, nullptr, false);
    HWND owner = rt::windowHandle(kWindow);
    ownerWasDisabled = false;
    SetTimer(nullptr, 0, 100, closeDialog);
    // With true as the last argument, loadWindow runs its own loop and returns only after the
    // dialog is closed; kWindow is passed as the owner.
    rt::UnitRef dialog = rt::loadWindow(kDialog, rt::UnitRef(kWindow), true);
    // The call still returns the dialog's unit even though that window is already destroyed.
    EXPECT_EQ(dialog.window, 73);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_EQ(rt::windowHandle(kDialog), nullptr);   // closed when the call returns
    // The owner is enabled again once the modal call ends.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The background image is painted unscaled at (0, 0); without one the window is plain white.
COLORREF screenPixel(HWND hwnd, int x, int y) {
    // Turns a client point into a screen point and reads what is actually displayed there.
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    return qorv_test::screenPixel(point.x, point.y);
}

TEST_F(LoadedWindow, WithoutItsBackgroundImageTheWindowIsPlain) {
    // A copy of kWindow whose background id loads no image. Clearing its events keeps seen
    // untouched.
    rt::WindowTemplate missing = kWindow;
    missing.background = 9999;
    missing.events = {};
    rt::loadWindow(missing, nullptr, false);
    HWND hwnd = rt::windowHandle(missing);
    // Lets the window paint before the screen is sampled.
    rt::doEvents();
    // Both sample points lie inside the 380 × 250 client area, near opposite corners.
    EXPECT_EQ(screenPixel(hwnd, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(screenPixel(hwnd, 300, 200), RGB(255, 255, 255));
}

#ifdef QORV_HAS_IMAGES
TEST_F(LoadedWindow, PaintsItsBackgroundImage) {
    rt::WindowTemplate painted = kWindow;
    // The 520 × 415 rect covers every sample point below, the furthest being (515, 410).
    painted.rect = {40, 40, 520, 415};
    painted.background = IDR_MAIN_ARTWORK;
    painted.events = {};
    rt::loadWindow(painted, nullptr, false);
    HWND hwnd = rt::windowHandle(painted);
    rt::doEvents();

    // The same image, read from its file.
    qorv_test::ImageFile artwork(qorv_test::windowsPath(QORV_ARTWORK_PNG));
    // ImageFile converts to false when the file could not be read.
    ASSERT_TRUE(artwork);
    // Screen pixel (x, y) must equal image pixel (x, y), which shows the image is drawn unscaled
    // with its corner at the client origin.
    for (POINT p : {POINT{5, 5}, POINT{130, 120}, POINT{300, 100}, POINT{260, 300}, POINT{515, 410}})
        EXPECT_EQ(screenPixel(hwnd, p.x, p.y), artwork.pixel(p.x, p.y)) << "at " << p.x << "," << p.y;
}
#endif

}  // namespace
