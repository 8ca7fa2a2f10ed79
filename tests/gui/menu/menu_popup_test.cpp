// Popup menus on real windows. The menu's own loop runs on the test's thread while a second thread
// plays the user (real input through SendInput) and looks at the screen; what it sees is checked on the
// test's thread once the popup has returned.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../support/heap_usage.h"
#include "../controls/recording_control.h"
#include "../skinkit/screen.h"
#include "ui_controls/menu.h"
#include "ui_controls/menu_row.h"
#include "ui_controls/menu_window.h"
#include "ui_controls/popup_hook.h"

namespace {

using namespace ex;
using skinkit_test::Rgb;
using skinkit_test::Shot;

class BothRevisions : public ::testing::Environment {
public:
    void SetUp() override {
        startUiModule(uiRevision1);
        startUiModule(uiRevision2);
    }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new BothRevisions);

UiModule& revision(int n) { return n == 2 ? uiRevision2 : uiRevision1; }

// ---------------------------------------------------------------------------------------------
// What the popups and their owner report (written on the test's thread, read by the user's thread).

struct PopupRecord {
    HWND window;
    bool root;
    RECT frame;
    std::vector<Ex_RectF> rows;   // created rows of the window's host, in list order
    std::vector<int> disabled;
};
std::mutex popupMutex;
std::vector<PopupRecord> popups;
std::function<void(HWND)> afterPopup;   // runs in onPopup, on the test's thread

Word recordPopup(Word window, Word isRoot) {
    PopupRecord record{reinterpret_cast<HWND>(window), isRoot == 1, {}, {}, {}};
    GetWindowRect(record.window, &record.frame);
    if (Handle host = findHostOfWindow(record.window))
        for (Handle row = static_cast<Ex_Host*>(*host)->firstChild; row;
             row = static_cast<Ex_Control*>(*row)->nextSibling) {
            record.rows.push_back(*static_cast<Ex_Control*>(*row)->bounds);
            record.disabled.push_back(static_cast<Ex_Control*>(*row)->disabled);
        }
    {
        std::lock_guard<std::mutex> lock(popupMutex);
        popups.push_back(record);
    }
    if (afterPopup) afterPopup(record.window);
    return 0;
}

std::size_t popupCount() {
    std::lock_guard<std::mutex> lock(popupMutex);
    return popups.size();
}
PopupRecord popupAt(std::size_t i) {
    std::lock_guard<std::mutex> lock(popupMutex);
    return popups.at(i);
}

struct Command {
    Word id;
    Word control;
    bool chainAlive;   // the root menu window still existed when the command came
};
std::vector<Command> commands;   // WM_COMMAND that reached the owner
Word recordCommand(Word, Word message, Word wParam, Word lParam) {
    if (message == WM_COMMAND)
        commands.push_back({wParam & 0xFFFF, lParam, popupCount() > 0 && IsWindow(popupAt(0).window)});
    return -1;
}
int routineCalls = 0;
void countedRoutine() { ++routineCalls; }

void closeAtOnce(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

// ---------------------------------------------------------------------------------------------
// The user, on a thread of its own.

void pointAt(POINT p) {
    skinkit_test::moveTo(p);
    Sleep(120);
}
// Milliseconds from now until a second popup window exists (or `limit` has passed).
// Milliseconds from `start` until a submenu is open (or `limit` has passed).
DWORD msUntilSubmenu(int limit, DWORD start = GetTickCount()) {
    for (int waited = 0; waited < limit && popupCount() < 2; waited += 5) Sleep(5);
    return GetTickCount() - start;
}
void clickAt(POINT p) {
    pointAt(p);
    skinkit_test::press();
    Sleep(30);
    skinkit_test::release();
    Sleep(150);
}
void tapKey(WORD key) {
    skinkit_test::tapKey(key);
    Sleep(150);
}
// Waits until the n-th popup (from 0) is shown; false after `ms`. The limits are generous: a
// loaded machine may be slow, and a popup that comes returns at once.
bool waitForPopup(std::size_t n, int ms = 4000) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (popupCount() > n && IsWindowVisible(popupAt(n).window)) {
            Sleep(150);   // the show animation of a submenu takes 100 ms
            return true;
        }
        Sleep(10);
    }
    return false;
}
bool waitGone(HWND window, int ms = 1500) {
    for (int waited = 0; waited < ms && IsWindow(window); waited += 10) Sleep(10);
    return !IsWindow(window);
}

// Runs `user` on its own thread while the menu pops up on this one; when the user is done and the
// chain is still open, it is closed, so a failing step cannot keep the test waiting.
void popupWithUser(Handle menu, HWND owner, const std::function<void()>& user, Word x = 0, Word y = 0) {
    std::atomic<bool> returned{false};
    std::thread thread([&] {
        user();
        for (int waited = 0; waited < 5000 && !returned; waited += 10) Sleep(10);
        if (!returned)
            for (std::size_t i = 0; i < popupCount(); ++i) PostMessageW(popupAt(i).window, WM_CLOSE, 0, 0);
    });
    menu::popup(menu, owner, x, y);
    returned = true;
    thread.join();
}

// Centre of a row of a popup, on the screen.
POINT rowCentre(const PopupRecord& popup, std::size_t row) {
    const Ex_RectF& r = popup.rows.at(row);
    return {popup.frame.left + static_cast<LONG>(r.x + r.width / 2), popup.frame.top + static_cast<LONG>(r.y + r.height / 2)};
}
// A band of the row above its text (client coordinates of the menu window).
RECT rowBand(const PopupRecord& popup, std::size_t row) {
    const Ex_RectF& r = popup.rows.at(row);
    return {static_cast<LONG>(r.x) + 40, static_cast<LONG>(r.y) + 2, static_cast<LONG>(r.x + r.width) - 20,
            static_cast<LONG>(r.y) + 5};
}

// ---------------------------------------------------------------------------------------------

class MenuTest : public ::testing::Test {
public:
    void SetUp() override {
        SetCursorPos(700, 700);
        rec::pumpFor(30);
        popups.clear();
        commands.clear();
        routineCalls = 0;
        afterPopup = nullptr;
    }
    void TearDown() override {
        afterPopup = nullptr;
        for (void*& m : menus) releaseObject(&m);
    }
    Handle newMenu(int rev) {
        menus.push_back(buildMenu(revision(rev)));
        Handle m = &menus.back();
        menu::setOnPopup(m, op(&recordPopup));
        return m;
    }
    static void add(Handle m, const char* text, MenuItemArgs args = {}) { menu::addItem(m, text, &args); }
    static MenuItemArgs command(Word id, std::int32_t state = 0) {
        MenuItemArgs a;
        a.sendsCommand = 1;
        a.command = id;
        a.state = state;
        return a;
    }
    static MenuItemArgs kind(std::int32_t k, Word commandValue = 0) {
        MenuItemArgs a;
        a.kind = k;
        a.command = commandValue;
        return a;
    }
    std::deque<void*> menus;
};

// Width of a text as the popup measures it: the screen's own font.
int textWidth(const wchar_t* text) {
    HDC screen = GetDC(nullptr);
    SIZE size{};
    GetTextExtentPoint32W(screen, text, static_cast<int>(wcslen(text)), &size);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

TEST_F(MenuTest, WindowSizeAndRowsFollowFromTheItems) {
    afterPopup = closeAtOnce;
    const int measured = std::max(textWidth(L"ab"), textWidth(L"Longer text")) + 50;
    struct Case {
        const char* name;
        Word fixedWidth;
        bool submenu;     // the last entry opens a submenu
        bool hidden;      // a hidden entry in the middle
        int width, height;
    };
    const Case cases[] = {
        {"measured", 0, false, false, measured, 22 + 3 + 22 + 16},
        {"measured with a submenu entry", 0, true, false, measured + 15, 63},
        {"hidden entry takes no space", 0, false, true, measured, 63},
        {"fixed", 120, true, false, 120, 63},
        {"fixed below 50", 10, false, false, 50, 63},
        {"fixed negative", -5, false, false, 50, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        Handle m = newMenu(1);
        add(m, "ab");
        if (c.hidden) add(m, "a hidden entry that is much wider than the others", command(9, 5));
        add(m, nullptr, kind(MenuSeparator));
        add(m, "Longer text", c.submenu ? kind(MenuSubmenu) : MenuItemArgs{});
        menu::setMinWidth(m, c.fixedWidth);
        menu::popup(m, nullptr, 0, 10);
        ASSERT_EQ(popups.size(), 1u);
        const PopupRecord& p = popups[0];
        EXPECT_FALSE(IsWindow(p.window));   // the loop returned once the window was gone
        EXPECT_EQ(p.frame.left, 0);
        EXPECT_EQ(p.frame.top, 10);
        EXPECT_EQ(p.frame.right - p.frame.left, c.width);
        EXPECT_EQ(p.frame.bottom - p.frame.top, c.height);
        ASSERT_EQ(p.rows.size(), 3u);
        const float w = static_cast<float>(c.width);
        const Ex_RectF expected[] = {{8, 8, w - 16, 22}, {33, 30, w - 40, 3}, {8, 33, w - 16, 22}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(p.rows[i].x, expected[i].x) << "row " << i;
            EXPECT_FLOAT_EQ(p.rows[i].y, expected[i].y) << "row " << i;
            EXPECT_FLOAT_EQ(p.rows[i].width, expected[i].width) << "row " << i;
            EXPECT_FLOAT_EQ(p.rows[i].height, expected[i].height) << "row " << i;
        }
    }
}

TEST_F(MenuTest, AnEmptyMenuIsOnlyItsMarginsAndDisabledEntriesGetDisabledRows) {
    afterPopup = closeAtOnce;
    Handle empty = newMenu(2);
    menu::popup(empty, nullptr, 30, 30);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].frame.bottom - popups[0].frame.top, 16);
    EXPECT_EQ(popups[0].frame.right - popups[0].frame.left, 0);
    EXPECT_TRUE(popups[0].rows.empty());

    popups.clear();
    Handle m = newMenu(1);
    add(m, "on");
    add(m, "off", command(1, -1));
    menu::popup(m, nullptr, 30, 30);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].disabled, (std::vector<int>{0, 1}));
}

TEST_F(MenuTest, ARootMenuAtThePointerStaysOnTheWorkArea) {
    afterPopup = closeAtOnce;
    WorkArea area{};
    getWorkArea(area);
    const int right = area.left + area.width, bottom = area.top + area.height;
    Handle m = newMenu(1);
    add(m, "first entry");
    add(m, "second entry");
    menu::popup(m, nullptr, 0, 10);   // measure once
    const int w = popups[0].frame.right - popups[0].frame.left;
    const int h = popups[0].frame.bottom - popups[0].frame.top;
    struct Case {
        POINT pointer;
        POINT expected;
    };
    const Case cases[] = {
        {{400, 300}, {400, 300}},
        {{right - 3, 300}, {right - 3 - w, 300}},               // its right side meets the pointer
        {{right - w + 4, 300}, {right - w + 4, 300}},           // still fits (5 px may go beyond)
        {{400, bottom - 3}, {400, bottom - 3 - h + 5}},         // its bottom 5 px below the pointer
        {{right - 2, bottom - 2}, {right - 2 - w, bottom - 2 - h + 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y));
        popups.clear();
        SetCursorPos(c.pointer.x, c.pointer.y);
        menu::popup(m, nullptr);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].frame.left, c.expected.x);
        EXPECT_EQ(popups[0].frame.top, c.expected.y);
    }
}

// An owner window with a host (a plain background of `colour`) and one control under the point where
// the menu pops up; the owner records the commands it gets.
class Owner {
public:
    explicit Owner(std::uint32_t colour = 0xFFFFFF) : host_(400, 300, argsWith(colour), 100, 100) {
        control_ = host_.add(20, 20, 100, 50);
        host_.host()->messageHook = op(&recordCommand);
    }
    HWND window() const { return host_.window(); }
    Word control() const { return reinterpret_cast<Word>(control_); }
    // Over the control.
    static POINT popupPoint() { return {150, 150}; }

private:
    static AttachArgs argsWith(std::uint32_t colour) {
        AttachArgs args = rec::TestHost::plainArgs();
        args.colour = colour;
        return args;
    }
    rec::TestHost host_;
    Handle control_ = nullptr;
};

// The test menu: copy (mnemonic C), separator, a submenu, a disabled command, a routine, a checked
// command; the submenu has two commands.
struct TestMenu {
    Handle root;
    Handle sub;
};
TestMenu buildTestMenu(MenuTest& test, int rev) {
    TestMenu t{test.newMenu(rev), test.newMenu(rev)};
    MenuItemArgs a;
    a.sendsCommand = 1;
    a.command = 101;
    menu::addItem(t.root, "复制(&C)", &a);
    a = {};
    a.kind = MenuSeparator;
    menu::addItem(t.root, nullptr, &a);
    a = {};
    a.kind = MenuSubmenu;
    a.command = reinterpret_cast<Word>(t.sub);
    menu::addItem(t.root, "更多", &a);
    a = {};
    a.sendsCommand = 1;
    a.command = 103;
    a.state = -1;
    menu::addItem(t.root, "不可用(&D)", &a);
    a = {};
    a.command = reinterpret_cast<Word>(&countedRoutine);
    menu::addItem(t.root, "调用", &a);
    a = {};
    a.sendsCommand = 1;
    a.command = 106;
    a.state = 4;
    menu::addItem(t.root, "勾选", &a);
    for (Word id : {201, 202}) {
        a = {};
        a.sendsCommand = 1;
        a.command = id;
        menu::addItem(t.sub, id == 201 ? "子项一" : "子项二", &a);
    }
    return t;
}

// Row numbers of the test menu.
enum : std::size_t { RowCopy, RowSeparator, RowMore, RowDisabled, RowRoutine, RowChecked };

using MenuInput = MenuTest;

class MenuInputRevisions : public MenuInput, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Menu, MenuInputRevisions, ::testing::Values(1, 2),
                         [](const auto& info) { return "Revision" + std::to_string(info.param); });

int blueOverRed(Rgb c) { return c.b - c.r; }

TEST_P(MenuInputRevisions, HoverHighlightsARowAndAClickSendsItsCommandAndClosesTheMenu) {
    const int rev = GetParam();
    Owner owner(0x0000C0);   // revision 2 highlights in the owner's colour: red
    TestMenu t = buildTestMenu(*this, rev);
    int before = 0, hovered = 0, other = 0, column = 0, tick = 0;
    PopupRecord root{};
    SetForegroundWindow(owner.window());
    SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
    popupWithUser(t.root, owner.window(), [&] {
        if (!waitForPopup(0)) return;
        root = popupAt(0);
        const RECT band = rowBand(root, RowCopy);
        const int pixels = (band.right - band.left) * (band.bottom - band.top);
        auto count = [&](const Shot& shot, const RECT& r) {
            return shot.count(r, [&](Rgb c) {
                return rev == 1 ? blueOverRed(c) > 80 : -blueOverRed(c) > 80;
            }) * 100 / pixels;
        };
        before = count(Shot(root.window), band);
        pointAt(rowCentre(root, RowCopy));
        Shot shot(root.window);
        hovered = count(shot, band);
        other = count(shot, rowBand(root, RowRoutine));
        // The icon column: revision 1 beige, revision 2 the owner's colour.
        const Rgb c = shot.at(12, 60);
        column = rev == 1 ? (c.b > c.r + 10 && c.g > c.r) : (c.r > c.g + 40 && c.r > c.b + 40);
        // The checked row's cell shows the slate-grey tick; the routine row's cell is empty.
        auto cell = [&](std::size_t row) {
            const LONG top = static_cast<LONG>(root.rows[row].y);
            return RECT{10, top + 1, 30, top + 21};
        };
        const RECT checked = cell(RowChecked), empty = cell(RowRoutine);
        auto slate = [](Rgb p) { return p.b > p.r + 10 && p.r < 150; };
        tick = shot.count(checked, slate) - shot.count(empty, slate);
        shot.save(L"menu_hover_revision" + std::to_wstring(rev) + L".png");
        clickAt(rowCentre(root, RowCopy));
    });
    EXPECT_LT(before, 10) << "no row is highlighted before the pointer comes";
    EXPECT_GT(hovered, 90) << "the row under the pointer is highlighted";
    EXPECT_LT(other, 10);
    EXPECT_TRUE(column);
    EXPECT_GT(tick, 8);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 101);
    EXPECT_EQ(commands[0].control, owner.control());
    EXPECT_FALSE(IsWindow(root.window));
}

TEST_F(MenuInput, ARoutineEntryIsCalledInsteadOfACommand) {
    Owner owner;
    TestMenu t = buildTestMenu(*this, 1);
    SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
    popupWithUser(t.root, owner.window(), [&] {
        if (waitForPopup(0)) clickAt(rowCentre(popupAt(0), RowRoutine));
    });
    EXPECT_EQ(routineCalls, 1);
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuInput, ASubmenuOpensAfterTheDelayBesideItsRowAndItsChoiceClosesTheWholeChain) {
    Owner owner;
    TestMenu t = buildTestMenu(*this, 1);
    DWORD openedAfter = 0;
    bool opened = false, rowStaysHighlighted = false;
    PopupRecord root{}, sub{};
    SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
    popupWithUser(t.root, owner.window(), [&] {
        if (!waitForPopup(0)) return;
        root = popupAt(0);
        // Timed from before the pointer moves: under load this thread may run again only after the
        // menu has taken the move, so the time can grow but never shrink.
        const DWORD moved = GetTickCount();
        skinkit_test::moveTo(rowCentre(root, RowMore));
        openedAfter = msUntilSubmenu(3000, moved);
        opened = waitForPopup(1, 3000);
        if (!opened) return;
        sub = popupAt(1);
        pointAt(rowCentre(sub, 1));
        const RECT band = rowBand(root, RowMore);
        rowStaysHighlighted =
            Shot(root.window).count(band, [](Rgb c) { return blueOverRed(c) > 80; }) * 10 >
            8 * (band.right - band.left) * (band.bottom - band.top);
        Shot(GetDesktopWindow()).save(L"menu_with_submenu.png");
        clickAt(rowCentre(sub, 1));
    });
    ASSERT_TRUE(opened);
    EXPECT_GE(openedAfter, 480u) << "no submenu before the pointer has rested 500 ms";
    EXPECT_FALSE(sub.root);
    EXPECT_EQ(sub.frame.left, root.frame.right - 10);
    EXPECT_EQ(sub.frame.top + 8, root.frame.top + 33 + 1) << "its first row 1 px below the row's top";
    EXPECT_TRUE(rowStaysHighlighted);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 202);
    EXPECT_EQ(commands[0].control, owner.control());
    EXPECT_TRUE(commands[0].chainAlive) << "the command comes before the chain closes";
    EXPECT_FALSE(IsWindow(root.window));
    EXPECT_FALSE(IsWindow(sub.window));
}

TEST_F(MenuInput, AClickOpensASubmenuAtOnceEscClosesItAloneAndAClickOutsideClosesTheChain) {
    Owner owner;
    TestMenu t = buildTestMenu(*this, 1);
    DWORD openedAfter = 0;
    bool subGoneAfterEsc = false, rootAliveAfterEsc = false, reopened = false;
    PopupRecord root{};
    SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
    popupWithUser(t.root, owner.window(), [&] {
        if (!waitForPopup(0)) return;
        root = popupAt(0);
        // The click follows the move at once: the hover delay alone would take 500 ms from here.
        skinkit_test::moveTo(rowCentre(root, RowMore));
        skinkit_test::press();
        skinkit_test::release();
        openedAfter = msUntilSubmenu(1000);
        if (popupCount() < 2) return;
        waitForPopup(1);
        const HWND sub = popupAt(1).window;
        tapKey(VK_ESCAPE);
        subGoneAfterEsc = waitGone(sub);
        rootAliveAfterEsc = IsWindow(root.window) && IsWindowVisible(root.window);
        // Onto another row and back: the submenu opens again after the delay.
        pointAt(rowCentre(root, RowRoutine));
        pointAt(rowCentre(root, RowMore));
        reopened = waitForPopup(2, 1500);
        // A click on the owner, outside every menu window.
        clickAt({owner.popupPoint().x + 200, owner.popupPoint().y + 200});
    });
    ASSERT_GT(openedAfter, 0u);
    EXPECT_LT(openedAfter, 400u) << "a click does not wait for the delay";
    EXPECT_TRUE(subGoneAfterEsc);
    EXPECT_TRUE(rootAliveAfterEsc);
    EXPECT_TRUE(reopened);
    EXPECT_FALSE(IsWindow(root.window));
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuInput, AMnemonicKeyChoosesItsEntryAndADisabledRowTakesNoClick) {
    Owner owner;
    TestMenu t = buildTestMenu(*this, 1);
    bool openAfterDisabledClick = false, openAfterDisabledKey = false;
    PopupRecord root{};
    SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
    popupWithUser(t.root, owner.window(), [&] {
        if (!waitForPopup(0)) return;
        root = popupAt(0);
        clickAt(rowCentre(root, RowDisabled));
        Sleep(100);
        openAfterDisabledClick = IsWindowVisible(root.window);
        tapKey('D');   // the disabled entry's mnemonic
        openAfterDisabledKey = IsWindowVisible(root.window);
        tapKey('C');
    });
    EXPECT_TRUE(openAfterDisabledClick);
    EXPECT_TRUE(openAfterDisabledKey);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 101);
    EXPECT_FALSE(IsWindow(root.window));
}

// A root menu placed by its caller near an edge of the work area: its submenu turns away from it.
TEST_F(MenuTest, ASubmenuNearAnEdgeOfTheWorkAreaTurnsAwayFromIt) {
    WorkArea area{};
    getWorkArea(area);
    const int right = area.left + area.width, bottom = area.top + area.height;
    struct Case {
        const char* name;
        POINT at;
        bool left, up;
    };
    const Case cases[] = {
        {"right edge", {right - 120, 200}, true, false},
        {"bottom edge", {300, bottom - 60}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        popups.clear();
        TestMenu t = buildTestMenu(*this, 2);
        bool opened = false;
        PopupRecord root{}, sub{};
        popupWithUser(
            t.root, owner.window(),
            [&] {
                if (!waitForPopup(0)) return;
                root = popupAt(0);
                clickAt(rowCentre(root, RowMore));
                opened = waitForPopup(1);
                if (opened) sub = popupAt(1);
                tapKey(VK_ESCAPE);
                if (opened) waitGone(sub.window);
                clickAt(Owner::popupPoint());
            },
            c.at.x, c.at.y);
        ASSERT_TRUE(opened);
        EXPECT_EQ(root.frame.left, c.at.x);   // placed as asked
        EXPECT_EQ(root.frame.top, c.at.y);
        const Ex_RectF& row = root.rows[RowMore];
        if (c.left)
            EXPECT_EQ(sub.frame.right, root.frame.left + 10);
        else
            EXPECT_EQ(sub.frame.left, root.frame.right - 10);
        if (c.up)
            EXPECT_EQ(sub.frame.bottom - 8, root.frame.top + static_cast<LONG>(row.y + row.height) - 1)
                << "its last row ends 1 px above the bottom of the row";
        else
            EXPECT_EQ(sub.frame.top + 8, root.frame.top + static_cast<LONG>(row.y) + 1);
        EXPECT_FALSE(IsWindow(root.window));
    }
}

TEST_F(MenuInput, LeavingASubmenuRowForAnotherRowClosesTheSubmenuAfterTheDelay) {
    Owner owner;
    TestMenu t = buildTestMenu(*this, 1);
    bool opened = false, moreLostHighlight = false, routineHighlighted = false, openRightAway = false;
    bool closedLater = false, rootAlive = false;
    PopupRecord root{};
    SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
    popupWithUser(t.root, owner.window(), [&] {
        if (!waitForPopup(0)) return;
        root = popupAt(0);
        clickAt(rowCentre(root, RowMore));
        opened = waitForPopup(1);
        if (!opened) return;
        const HWND sub = popupAt(1).window;
        pointAt(rowCentre(root, RowRoutine));
        auto highlighted = [&](const Shot& shot, std::size_t row) {
            const RECT band = rowBand(root, row);
            return shot.count(band, [](Rgb c) { return blueOverRed(c) > 80; }) * 10 >
                   8 * (band.right - band.left) * (band.bottom - band.top);
        };
        Shot shot(root.window);
        moreLostHighlight = !highlighted(shot, RowMore);
        routineHighlighted = highlighted(shot, RowRoutine);
        openRightAway = IsWindowVisible(sub);
        closedLater = waitGone(sub, 1500);
        rootAlive = IsWindowVisible(root.window);
        tapKey(VK_ESCAPE);
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(moreLostHighlight);
    EXPECT_TRUE(routineHighlighted);
    EXPECT_TRUE(openRightAway) << "the submenu waits for the other row's delay";
    EXPECT_TRUE(closedLater);
    EXPECT_TRUE(rootAlive);
    EXPECT_FALSE(IsWindow(root.window)) << "Esc in the root menu closes it";
    EXPECT_TRUE(commands.empty());
}

// A whole session (hover, submenu after the delay, a choice in the submenu) leaves nothing behind:
// both popups' hosts and rows, their timers' work and the command's delivery are all released.
TEST_F(MenuInput, ASessionWithASubmenuLeavesNothingBehind) {
    Owner owner;
    TestMenu t = buildTestMenu(*this, 2);
    auto session = [&] {
        popups.clear();
        commands.clear();
        SetCursorPos(Owner::popupPoint().x, Owner::popupPoint().y);
        popupWithUser(t.root, owner.window(), [&] {
            if (!waitForPopup(0)) return;
            pointAt(rowCentre(popupAt(0), RowMore));
            if (waitForPopup(1, 3000)) clickAt(rowCentre(popupAt(1), 0));
        });
        return ::testing::AssertionResult(commands.size() == 1 && commands[0].id == 201)
               << popupCount() << " popups, " << commands.size() << " commands";
    };
    ASSERT_TRUE(session());   // the first session makes the system's caches once
    rec::pumpFor(50);
    commands.clear();
    popups.clear();
    commands.shrink_to_fit();
    popups.shrink_to_fit();
    const std::size_t before = qorv_test::heapBytesInUse();
    ASSERT_TRUE(session());
    rec::pumpFor(50);
    commands.clear();
    popups.clear();
    commands.shrink_to_fit();
    popups.shrink_to_fit();
    EXPECT_EQ(qorv_test::heapBytesInUse(), before);
}

TEST_F(MenuTest, EveryPopupReleasesWhatItBuiltAlsoWhenAQuitEndsItsLoop) {
    Handle m = newMenu(1);
    add(m, "one");
    add(m, nullptr, kind(MenuSeparator));
    add(m, "two", command(2, 4));   // checked: the check image is decoded and released
    afterPopup = closeAtOnce;
    menu::popup(m, nullptr, 20, 20);   // the first popup makes the caches of the system once
    const std::size_t before = qorv_test::heapBytesInUse();
    for (int i = 0; i < 3; ++i) menu::popup(m, nullptr, 20, 20);
    EXPECT_EQ(qorv_test::heapBytesInUse(), before);

    // A WM_QUIT taken by the menu's loop ends it: the window goes, the popup returns, nothing leaks.
    // (The system keeps a little memory after the thread's first quit message; hence the first one
    // is left out of the balance.)
    popups.clear();
    afterPopup = [](HWND) { PostQuitMessage(0); };
    menu::popup(m, nullptr, 20, 20);
    const std::size_t afterFirstQuit = qorv_test::heapBytesInUse();
    for (int i = 0; i < 3; ++i) menu::popup(m, nullptr, 20, 20);
    ASSERT_EQ(popups.size(), 4u);
    EXPECT_FALSE(IsWindow(popups[0].window));
    EXPECT_EQ(qorv_test::heapBytesInUse(), afterFirstQuit);
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is not posted again";
}

// ---------------------------------------------------------------------------------------------
// A host that cannot attach. The test program's own calls of VirtualAlloc (through its import table)
// fail for executable memory while `refuseExecutableMemory` is set: a host then cannot make its
// window-procedure thunk and refuses to attach.

bool refuseExecutableMemory = false;
int refusedAllocations = 0;
using VirtualAllocRoutine = LPVOID(WINAPI*)(LPVOID, SIZE_T, DWORD, DWORD);
VirtualAllocRoutine realVirtualAlloc = nullptr;

LPVOID WINAPI virtualAllocUnlessExecutable(LPVOID address, SIZE_T size, DWORD type, DWORD protect) {
    constexpr DWORD kExecutable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                  PAGE_EXECUTE_WRITECOPY;
    if (refuseExecutableMemory && (protect & kExecutable)) {
        ++refusedAllocations;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return realVirtualAlloc(address, size, type, protect);
}

// Points the program's import of `name` from `dll` at `routine`; returns what it pointed at before
// (null when the program does not import it).
void* replaceImport(const char* dll, const char* name, void* routine) {
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(routine);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}

// Closes a menu window that nobody else would ever close, and says so.
bool watchdogFired = false;
void CALLBACK closeLeftMenuWindows(HWND, UINT, UINT_PTR, DWORD) {
    while (HWND left = FindWindowW(L"Ex_DirectUI", L"Ex_DirectUI_Menu")) {
        watchdogFired = true;
        DestroyWindow(left);
    }
}

TEST_F(MenuTest, AMenuWhoseHostCannotAttachShowsNothingAndReturns) {
    realVirtualAlloc = reinterpret_cast<VirtualAllocRoutine>(
        replaceImport("kernel32.dll", "VirtualAlloc", reinterpret_cast<void*>(&virtualAllocUnlessExecutable)));
    ASSERT_NE(realVirtualAlloc, nullptr);
    for (int rev : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "revision " << rev);
        Handle m = newMenu(rev);
        add(m, "one", command(1));
        popups.clear();
        watchdogFired = false;
        refusedAllocations = 0;
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 3000, &closeLeftMenuWindows);
        refuseExecutableMemory = true;
        menu::popup(m, nullptr, 20, 20);
        refuseExecutableMemory = false;
        KillTimer(nullptr, watchdog);
        EXPECT_EQ(refusedAllocations, 1) << "the host's thunk, and nothing else, was refused";
        EXPECT_FALSE(watchdogFired) << "the popup waited for a window nobody could see or close";
        EXPECT_EQ(FindWindowW(L"Ex_DirectUI", L"Ex_DirectUI_Menu"), nullptr) << "no window is left";
        EXPECT_TRUE(popups.empty()) << "nothing was shown";
        // With the memory back the same menu pops up as usual.
        afterPopup = closeAtOnce;
        menu::popup(m, nullptr, 20, 20);
        afterPopup = nullptr;
        EXPECT_EQ(popups.size(), 1u);
    }
    replaceImport("kernel32.dll", "VirtualAlloc", reinterpret_cast<void*>(realVirtualAlloc));
}

}  // namespace
