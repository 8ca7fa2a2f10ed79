// Window routines of the layer on real windows: popup creation against the real work area, icons,
// the host property and topmost placement.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "ui_controls/control_record.h"
#include "ui_controls/host_members.h"
#include "ui_host/geometry.h"
#include "ui_host/host_record.h"

namespace {

using namespace ex;

// The style a window from createPopupWindow is expected to carry when no style is given; the check
// below masks WS_CLIPSIBLINGS out of the window's style before comparing, so that bit plays no
// part.
constexpr DWORD kDefaultStyle =
    WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

// The layer's class as its start-up registers it: no icons. A second class carries icons.
class PopupWindows : public testing::Test {
protected:
    // Runs once for the whole suite, before any test. It registers the class the layer uses
    // without icons, and a second class with both icons for the icon tests.
    static void SetUpTestSuite() {
        WNDCLASSEXW plain{};
        plain.cbSize = sizeof plain;
        plain.style = CS_DBLCLKS;
        plain.lpfnWndProc = DefWindowProcW;
        plain.hInstance = GetModuleHandleW(nullptr);
        plain.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        plain.lpszClassName = L"Ex_DirectUI";
        // Registration fails when the class is already registered, so the result is ignored;
        // either way the class carries no icon.
        RegisterClassExW(&plain);   // may exist already; either way it has no icon

        // The icons' masks are all zero. The tests only need two distinct icon handles to compare
        // against.
        bigIcon = CreateIcon(nullptr, 32, 32, 1, 1, andMask32, xorMask32);
        smallIcon = CreateIcon(nullptr, 16, 16, 1, 1, andMask16, xorMask16);
        WNDCLASSEXW withIcons = plain;
        withIcons.hIcon = bigIcon;
        withIcons.hIconSm = smallIcon;
        withIcons.lpszClassName = L"QorvIconClass";
        ASSERT_TRUE(RegisterClassExW(&withIcons));
    }

    // Destroys every window this test kept, so no window outlives the test that made it.
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
    }

    // A null result is not stored, so TearDown never calls DestroyWindow on a failed creation; the
    // caller still receives the null to assert on.
    HWND keep(HWND window) {
        if (window) windows_.push_back(window);
        return window;
    }

    // Converts the system's work-area RECT into left, top, width and height, the layout WorkArea
    // uses.
    static WorkArea realWorkArea() {
        RECT r;
        EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0));
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    // Static so the suite-wide setup and every test share the same icon handles and mask buffers.
    static inline HICON bigIcon, smallIcon;
    static inline BYTE andMask32[32 * 32 / 8] = {}, xorMask32[32 * 32 / 8] = {};
    static inline BYTE andMask16[16 * 16 / 8] = {}, xorMask16[16 * 16 / 8] = {};
    std::vector<HWND> windows_;
};

TEST_F(PopupWindows, WorkAreaIsLeftTopWidthHeight) {
    WorkArea expected = realWorkArea();
    // Starts at -1 in every field, so any field getWorkArea leaves unwritten shows up as a
    // mismatch.
    WorkArea area{-1, -1, -1, -1};
    getWorkArea(area);
    EXPECT_EQ(area.left, expected.left);
    EXPECT_EQ(area.top, expected.top);
    EXPECT_EQ(area.width, expected.width);
    EXPECT_EQ(area.height, expected.height);
    EXPECT_GT(area.width, 0);
}

// Sizes left unset default to 380 by 250. An unset position is centred in the work area: on a
// 1920x1040 area at 0,0 the first case expects left (1920-380)/2 = 770 and top (1040-250)/2 = 395.
TEST_F(PopupWindows, SizeAndPlacementDefaults) {
    const WorkArea a = realWorkArea();
    struct Case {
        const char* name;
        std::optional<int> x, y, width, height;
        RECT expected;
    } cases[] = {
        {"nothing given: 380x250 centred", {}, {}, {}, {},
         {a.left + (a.width - 380) / 2, a.top + (a.height - 250) / 2,
          a.left + (a.width - 380) / 2 + 380, a.top + (a.height - 250) / 2 + 250}},
        {"width only: height 250", {}, {}, 500, {},
         {a.left + (a.width - 500) / 2, a.top + (a.height - 250) / 2,
          a.left + (a.width - 500) / 2 + 500, a.top + (a.height - 250) / 2 + 250}},
        {"height only: width 380", {}, {}, {}, 121,
         {a.left + (a.width - 380) / 2, a.top + (a.height - 121) / 2,
          a.left + (a.width - 380) / 2 + 380, a.top + (a.height - 121) / 2 + 121}},
        {"position only", 7, 9, {}, {}, {7, 9, 7 + 380, 9 + 250}},
        {"everything given", 10, 20, 300, 200, {10, 20, 310, 220}},
        // wider and taller than the work area by 3: -3 / 2 truncates toward zero to -1
        {"larger than the work area", {}, {}, a.width + 3, a.height + 3,
         {a.left - 1, a.top - 1, a.left - 1 + a.width + 3, a.top - 1 + a.height + 3}},
    };
    // Each case creates its own window and keeps it for TearDown, so the cases cannot disturb one
    // another.
    for (const Case& c : cases) {
        HWND w = keep(createPopupWindow(nullptr, nullptr, c.x, c.y, c.width, c.height));
        ASSERT_NE(w, nullptr) << c.name;
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

TEST_F(PopupWindows, CentresInAWorkAreaThatDoesNotStartAtZero) {
    RECT saved;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved, 0));
    RECT shifted{100, 0, 1280, 1024};
    // The test is skipped when the system refuses the new work area or does not report it back as
    // set, since the expected numbers depend on it.
    if (!SystemParametersInfoW(SPI_SETWORKAREA, 0, &shifted, 0) ||
        realWorkArea().left != 100 || realWorkArea().width != 1180)
        GTEST_SKIP() << "the system does not let this test set the work area";
    HWND w = keep(createPopupWindow());
    // The old work area is restored straight after creation, before any assertion can return early
    // and leave the system's setting changed.
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved, 0);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 500);   // 100 + (1180 - 380) / 2
    // The shifted area starts at top 0 and is 1024 tall, so the expected top is (1024 - 250) / 2 =
    // 387.
    EXPECT_EQ(r.top, (1024 - 250) / 2);
}

TEST_F(PopupWindows, StylesCaptionOwnerAndShowFlag) {
    HWND owner = keep(createPopupWindow());
    HWND plain = keep(createPopupWindow());
    ASSERT_NE(plain, nullptr);
    // The window's style is expected to equal kDefaultStyle once WS_CLIPSIBLINGS is masked out.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(plain, GWL_STYLE)) & ~WS_CLIPSIBLINGS, kDefaultStyle);
    EXPECT_EQ(GetWindowLongW(plain, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetWindowTextLengthW(plain), 0);
    EXPECT_EQ(GetWindow(plain, GW_OWNER), nullptr);
    EXPECT_FALSE(IsWindowVisible(plain));
    wchar_t className[64];
    GetClassNameW(plain, className, 64);
    EXPECT_STREQ(className, L"Ex_DirectUI");

    // Gives an owner, a caption, default placement, the default class, WS_POPUP alone as the
    // style, a tool-window extended style and the show flag.
    HWND given = keep(createPopupWindow(owner, "安  装", {}, {}, {}, {}, nullptr, WS_POPUP,
                                        WS_EX_TOOLWINDOW, true));
    ASSERT_NE(given, nullptr);
    wchar_t caption[16];
    GetWindowTextW(given, caption, 16);
    EXPECT_STREQ(caption, L"安  装");
    EXPECT_EQ(GetWindow(given, GW_OWNER), owner);
    // The given style replaces the default one entirely, so no system menu and no maximise box
    // appear.
    EXPECT_EQ(GetWindowLongW(given, GWL_STYLE) & (WS_SYSMENU | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(GetWindowLongW(given, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_TRUE(IsWindowVisible(given));
}

TEST_F(PopupWindows, UnknownClassGivesNoWindow) {
    EXPECT_EQ(createPopupWindow(nullptr, nullptr, {}, {}, {}, {}, "NoSuchClass"), nullptr);
}

// A window whose class has no icon has no icon to report, and a null window gives null too.
TEST_F(PopupWindows, IconsComeFromTheClass) {
    HWND bare = keep(createPopupWindow());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(getWindowIcon(bare, false), nullptr);
    EXPECT_EQ(getWindowIcon(bare, true), nullptr);
    EXPECT_EQ(getWindowIcon(nullptr, true), nullptr);

    HWND withIcons = keep(createPopupWindow(nullptr, nullptr, {}, {}, {}, {}, "QorvIconClass"));
    ASSERT_NE(withIcons, nullptr);
    // The class's icons were copied into the window itself.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(withIcons, WM_GETICON, ICON_BIG, 0)), bigIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(withIcons, WM_GETICON, ICON_SMALL, 0)), smallIcon);
    EXPECT_EQ(getWindowIcon(withIcons, true), bigIcon);
    EXPECT_EQ(getWindowIcon(withIcons, false), smallIcon);

    // A window without an icon of its own falls back to its class's.
    HWND direct = keep(CreateWindowExW(0, L"QorvIconClass", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr));
    // Confirms this window has no big icon of its own, so the two checks after it exercise the
    // fall-back to the class's icons.
    ASSERT_EQ(SendMessageW(direct, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(getWindowIcon(direct, true), bigIcon);
    EXPECT_EQ(getWindowIcon(direct, false), smallIcon);
}

// The set stores each matching window once. EnumWindows and EnumChildWindows of the desktop both
// visit the top-level windows, so a count would see them twice.
struct HostSearch {
    Handle host;
    int windows = 0;
    std::set<HWND> carrying;
};
// Returns TRUE so the enumeration runs over every window.
BOOL CALLBACK countCarriers(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<HostSearch*>(data);
    ++search->windows;
    if (findHostOfWindow(window) == search->host) search->carrying.insert(window);
    return TRUE;
}
// How many windows (top-level ones and every window below the desktop) answer the host.
int windowsCarrying(Handle host) {
    HostSearch search{host, 0, {}};
    EnumWindows(countCarriers, reinterpret_cast<LPARAM>(&search));
    EnumChildWindows(GetDesktopWindow(), countCarriers, reinterpret_cast<LPARAM>(&search));
    // A search that visited no window at all would make the expected counts of zero pass for
    // nothing, so at least one visit is required.
    EXPECT_GT(search.windows, 0);
    return static_cast<int>(search.carrying.size());
}

// A host built in place is on no window; the one window whose property names it answers it, and no
// other window does.
TEST_F(PopupWindows, HostOfWindowIsItsProperty) {
    HWND w = keep(createPopupWindow());
    HWND other = keep(createPopupWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(findHostOfWindow(w), nullptr);
    EXPECT_EQ(findHostOfWindow(nullptr), nullptr);
    // The host's handle is the address of this local variable, and that address is what the window
    // property is expected to hold.
    void* host = buildHost(uiRevision1);
    EXPECT_EQ(windowsCarrying(&host), 0);
    ASSERT_TRUE(SetPropW(w, L"Ex_Wnd_Control", &host));
    EXPECT_EQ(findHostOfWindow(w), &host);
    EXPECT_EQ(findHostOfWindow(other), nullptr);
    EXPECT_EQ(windowsCarrying(&host), 1);
    RemovePropW(w, L"Ex_Wnd_Control");
    EXPECT_EQ(findHostOfWindow(w), nullptr);
    EXPECT_EQ(windowsCarrying(&host), 0);
    releaseObject(&host);
}

TEST_F(PopupWindows, MakeTopmost) {
    HWND w = keep(createPopupWindow(nullptr, nullptr, {}, {}, {}, {}, nullptr, {}, 0, true));
    ASSERT_NE(w, nullptr);
    RECT before;
    GetWindowRect(w, &before);
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(makeTopmost(w));
    EXPECT_NE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    RECT after;
    GetWindowRect(w, &after);
    EXPECT_TRUE(EqualRect(&before, &after));   // neither moved nor sized
    // The handle of a window that was created and then destroyed; makeTopmost is expected to
    // report failure for it.
    HWND gone = createPopupWindow();
    DestroyWindow(gone);
    EXPECT_FALSE(makeTopmost(gone));
}

}  // namespace
