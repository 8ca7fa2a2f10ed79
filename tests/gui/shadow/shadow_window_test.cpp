// The drop-shadow window around the main window: its host, its place and size after every move and
// height change of the main window, its visibility, and a real drag of the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "installer/globals.h"
#include "installer/program_entry.h"
#include "installer/running_product.h"
#include "installer/shadow_window.h"
#include "installer/window_templates.h"
#include "platform/runtime/runtime.h"
#include "tests/gui/skinkit/screen.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"

namespace {

using skinkit_test::moveTo;
using skinkit_test::press;
using skinkit_test::pump;
using skinkit_test::release;

RECT rectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Every `moved` event of the main window, with both windows' rectangles right after the shadow
// window's placement.
struct MovedRecord {
    RECT main;
    RECT shadow;
};
std::vector<MovedRecord> movedRecords;

void recordingMoved() {
    OnMainWindowMoved();
    movedRecords.push_back({rectOf(rt::windowHandle(MainWindow)), rectOf(rt::windowHandle(ShadowWindow))});
}

const rt::EventBinding kEvents[] = {
    {rt::EventCreated, OnMainWindowCreated},
    {rt::EventMoved, recordingMoved},
};

// Every size the shadow host had while the windows were loaded, each change once, read after every
// message its window handled.
std::vector<SIZE> hostSizes;

LRESULT CALLBACK recordHostSize(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    auto* host = static_cast<ex::Ex_Host*>(ShadowHost);
    if (code == HC_ACTION && host && host->size && ex::findHostOfWindow(call->hwnd) == &ShadowHost) {
        const SIZE size{host->size->width, host->size->height};
        if (hostSizes.empty() || hostSizes.back().cx != size.cx || hostSizes.back().cy != size.cy)
            hostSizes.push_back(size);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

rt::WindowTemplate recordingMainWindow() {
    rt::WindowTemplate copy = MainWindow;
    copy.events = kEvents;
    return copy;
}

void expectAround(const RECT& main, const RECT& shadow) {
    EXPECT_EQ(shadow.left, main.left - 15);
    EXPECT_EQ(shadow.top, main.top - 14);
    EXPECT_EQ(shadow.right - shadow.left, main.right - main.left + 30);
    EXPECT_EQ(shadow.bottom - shadow.top, main.bottom - main.top + 28);
}

class ShadowWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        StartProgram();
    }

    void SetUp() override {
        movedRecords.clear();
        moveTo(POINT{2, 2});
        hostSizes.clear();
        HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, recordHostSize, nullptr, GetCurrentThreadId());
        const rt::UnitRef loaded = rt::loadWindow(main_, nullptr, false);
        UnhookWindowsHookEx(hook);
        ASSERT_NE(loaded.window, 0);
        mainWindow_ = rt::windowHandle(main_);
        shadowWindow_ = rt::windowHandle(ShadowWindow);
        ASSERT_NE(shadowWindow_, nullptr);
        pump(100);
    }

    void TearDown() override {
        if (HasFailure()) skinkit_test::Shot(GetDesktopWindow()).save(L"shadow_failure.png");
        if (IsWindow(mainWindow_)) DestroyWindow(mainWindow_);   // the shadow window goes with it
        pump(50);
    }

    void place(int x, int y) {
        rt::writeProperty(main_, rt::PropLeft, x);
        rt::writeProperty(main_, rt::PropTop, y);
        pump(30);
    }

    rt::WindowTemplate main_ = recordingMainWindow();
    HWND mainWindow_ = nullptr;
    HWND shadowWindow_ = nullptr;
};

TEST_F(ShadowWindowTest, HostDrawsTheShadowOnALayeredWindowAroundTheMainWindow) {
    auto* host = static_cast<ex::Ex_Host*>(ShadowHost);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->window, shadowWindow_);
    EXPECT_EQ(ex::findHostOfWindow(shadowWindow_), &ShadowHost);
    EXPECT_EQ(host->style, ex::StyleFrame);
    EXPECT_EQ(host->frameStyle, 1);
    EXPECT_EQ(host->windowAlpha, 255);
    EXPECT_EQ(host->nineGrid->left, 18);
    EXPECT_EQ(host->nineGrid->bottom, 164);
    EXPECT_TRUE(GetWindowLongW(shadowWindow_, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(GetWindow(shadowWindow_, GW_OWNER), mainWindow_);
    EXPECT_TRUE(IsWindowVisible(shadowWindow_));
    // The first `moved`, raised while the main window was loaded, placed the shadow already.
    ASSERT_FALSE(movedRecords.empty());
    expectAround(movedRecords.front().main, movedRecords.front().shadow);
}

TEST_F(ShadowWindowTest, HostIsAttachedAtTheSizeItIsShownAtAndComposedOnce) {
    // The host repaints its whole window at attach and at every change of its size; the shadow
    // window is placed before it is seen, so only the placed size is ever composed.
    ASSERT_FALSE(hostSizes.empty());
    EXPECT_EQ(hostSizes.front().cx, 550);
    EXPECT_EQ(hostSizes.front().cy, 408);
    EXPECT_EQ(hostSizes.size(), 1u) << "the host was resized while the windows were loaded";
}

TEST_F(ShadowWindowTest, FollowsMovesAndHeightChanges) {
    place(100, 100);
    RECT shadow = rectOf(shadowWindow_);
    EXPECT_EQ(shadow.left, 85);
    EXPECT_EQ(shadow.top, 86);
    EXPECT_EQ(shadow.right - shadow.left, 550);
    EXPECT_EQ(shadow.bottom - shadow.top, 408);

    // The folder row unfolded and folded again; the placement is asked for right after each change.
    for (int height : {415, 380}) {
        rt::writeProperty(main_, rt::PropHeight, height);
        PlaceShadowWindow();
        shadow = rectOf(shadowWindow_);
        EXPECT_EQ(shadow.bottom - shadow.top, height + 28) << height;
        EXPECT_EQ(shadow.top, 86);
    }
}

TEST_F(ShadowWindowTest, CopiesTheMainWindowsVisibility) {
    rt::writeProperty(main_, rt::PropVisible, 0);
    PlaceShadowWindow();
    EXPECT_FALSE(IsWindowVisible(shadowWindow_));
    rt::writeProperty(main_, rt::PropVisible, 1);
    PlaceShadowWindow();
    EXPECT_TRUE(IsWindowVisible(shadowWindow_));
}

TEST_F(ShadowWindowTest, FollowsARealDragAtEveryMovedEvent) {
    place(100, 100);
    movedRecords.clear();
    SetForegroundWindow(mainWindow_);
    pump(50);
    // A press on the header's background starts the system's move loop inside this thread's message
    // handling, so the input comes from another thread.
    std::atomic<bool> done{false};
    std::thread input([&] {
        const POINT start{100 + 260, 100 + 30};
        moveTo(start);
        Sleep(50);
        press();
        Sleep(50);
        for (int step = 1; step <= 4; ++step) {
            moveTo(POINT{start.x + 15 * step, start.y + 10 * step});
            Sleep(50);
        }
        release();
        Sleep(50);
        done = true;
    });
    while (!done) pump(10);
    input.join();
    pump(80);

    EXPECT_EQ(rectOf(mainWindow_).left, 160);
    ASSERT_GE(movedRecords.size(), 2u) << "the shadow must follow during the drag, not only at its end";
    for (const MovedRecord& record : movedRecords) expectAround(record.main, record.shadow);
    expectAround(rectOf(mainWindow_), rectOf(shadowWindow_));
}

}  // namespace
