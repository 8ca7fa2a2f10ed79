// The installer driven from outside as a user drives it: real clicks on its main window's controls,
// answers in its message boxes, the folder picker, the installation, the launch and the check for a
// running product.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gui/installer/dialog_driver.h"
#include "tests/gui/installer/product_copies.h"
#include "tests/gui/installer/shared_folders.h"
#include "tests/gui/installer/url_handler.h"
#include "tests/support/child_process.h"
#include "tests/support/image_file.h"

namespace {

using namespace installer_test;

// Centres of the main window's controls, in window pixels.
constexpr POINT kCheckbox{16, 364};
constexpr POINT kAgreementLink{128, 364};
constexpr POINT kDirToggle{415, 363};
constexpr POINT kDirLabel{472, 363};
constexpr POINT kChooseDir{452, 398};
constexpr POINT kInstall{260, 290};
constexpr POINT kMinimise{480, 14};
constexpr POINT kClose{505, 14};

// A pointer move to `screen`, a press and a release.
void fillClick(INPUT* input, POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    for (int i = 0; i < 3; ++i) {
        input[i] = INPUT{};
        input[i].type = INPUT_MOUSE;
    }
    input[0].mi.dx = (screen.x * 65536 + width - 1) / width;
    input[0].mi.dy = (screen.y * 65536 + height - 1) / height;
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
}

void clickAt(POINT screen) {
    INPUT input[3];
    fillClick(input, screen);
    SendInput(1, &input[0], sizeof(INPUT));
    Sleep(60);
    SendInput(1, &input[1], sizeof(INPUT));
    Sleep(60);
    SendInput(1, &input[2], sizeof(INPUT));
    Sleep(150);
}

// Two clicks given at once, as quickly as a double click: the second one waits in the program's
// queue while the first one is handled.
void clickTwiceAt(POINT first, POINT second) {
    INPUT input[6];
    fillClick(input, first);
    fillClick(input + 3, second);
    SendInput(6, input, sizeof(INPUT));
    Sleep(150);
}

int heightOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// Waits until `condition` holds; whether it did within `milliseconds`.
template <typename Condition>
bool eventually(Condition condition, DWORD milliseconds = 5000) {
    for (DWORD waited = 0; !condition(); waited += 20) {
        if (waited >= milliseconds) return false;
        Sleep(20);
    }
    return true;
}

// A message box of the installer as a test sees it.
struct Box {
    HWND window = nullptr;
    std::wstring caption;
    HWND owner = nullptr;
    int icon = -1;
};

class Installer {
public:
    Installer() : child_(qorv_test::windowsPath(QORV_SETUP_EXE), L"") {}

    // The main window once it is shown.
    HWND waitForMain(DWORD milliseconds = 20000) {
        main_ = child_.waitForWindow(milliseconds, L"Qorvane安装包");
        if (main_) Sleep(300);
        return main_;
    }
    HWND main() const { return main_; }
    qorv_test::Child& child() { return child_; }

    POINT onScreen(POINT inWindow) const {
        RECT rect{};
        GetWindowRect(main_, &rect);
        return {rect.left + inWindow.x, rect.top + inWindow.y};
    }
    void click(POINT inWindow) {
        SetForegroundWindow(main_);
        clickAt(onScreen(inWindow));
    }
    void clickTwice(POINT first, POINT second) {
        SetForegroundWindow(main_);
        clickTwiceAt(onScreen(first), onScreen(second));
    }
    // A key pressed and released in the installer's active window.
    void tapKey(WORD key) {
        SetForegroundWindow(main_);
        INPUT input[2]{};
        for (int i = 0; i < 2; ++i) {
            input[i].type = INPUT_KEYBOARD;
            input[i].ki.wVk = key;
            input[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(2, input, sizeof(INPUT));
        Sleep(120);
    }
    // The window of the installer that has the keyboard focus.
    HWND focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &info);
        return info.hwndFocus;
    }
    // The control window at a point of the main window; null when none is visible there.
    HWND controlAt(POINT inWindow) const {
        HWND found = ChildWindowFromPointEx(main_, inWindow, CWP_SKIPINVISIBLE);
        return found == main_ ? nullptr : found;
    }

    // The installer's message box; its window is null when none came.
    Box waitForBox(DWORD milliseconds = 10000) {
        Box box;
        eventually([&] {
            for (HWND window : qorv_test::windowsOf(child_.id()))
                if (className(window) == L"Ex_DirectUI" && GetPropW(window, L"Ex_DirectUI_MsgBox")) box.window = window;
            return box.window != nullptr;
        }, milliseconds);
        if (!box.window) return box;
        Sleep(300);   // its show animation
        box.caption = qorv_test::windowText(box.window);
        box.owner = GetWindow(box.window, GW_OWNER);
        box.icon = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(box.window, L"Ex_DirectUI_MsgBox")));
        return box;
    }
    // Answers with a key: Enter presses the focused (rightmost) button, Esc closes the box.
    static void pressKey(const Box& box, WPARAM key) {
        PostMessageW(box.window, WM_KEYDOWN, key, 0);
        PostMessageW(box.window, WM_KEYUP, key, 0xC0000000);
    }
    // Clicks the button at `position` (1 = the rightmost), as the box lays its buttons out.
    static void clickButton(const Box& box, int position) {
        RECT rect{};
        GetWindowRect(box.window, &rect);
        SetForegroundWindow(box.window);
        clickAt({rect.right - 75 * position - 8 + 35, rect.bottom - 35 + 12});
    }
    bool boxGone(const Box& box) { return eventually([&] { return !IsWindow(box.window); }); }

    // Installs into `folder` with a click on "安  装"; whether the installation came to its end (the
    // data files are its last step).
    bool installInto(const std::wstring& folder) {
        setFolderText(folder);
        click(kInstall);
        const bool done = eventually([] { return exists(kDataFolder + L"\\Ms.sq"); }, 30000);
        Sleep(300);
        return done;
    }
    // The control window whose rectangle in the main window is `rect`, shown or not.
    HWND controlWithRect(RECT rect) const {
        for (HWND child : childrenOf(main_)) {
            RECT own{};
            GetWindowRect(child, &own);
            MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&own), 2);
            if (GetParent(child) == main_ && EqualRect(&own, &rect)) return child;
        }
        return nullptr;
    }
    // The folder edit box (a real edit control inside the kit's frame).
    HWND editBox() const {
        for (HWND child : childrenOf(main_))
            if (className(child) == L"Edit") return child;
        return nullptr;
    }
    std::wstring folderText() const {
        wchar_t text[MAX_PATH * 2] = L"";
        SendMessageW(editBox(), WM_GETTEXT, MAX_PATH * 2, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void setFolderText(const std::wstring& text) {
        SendMessageW(editBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The shadow window: the process's other visible top-level window without a title.
    HWND shadow() const {
        for (HWND window : qorv_test::windowsOf(child_.id()))
            if (window != main_ && qorv_test::windowText(window).empty() && className(window) != L"Ex_DirectUI")
                return window;
        return nullptr;
    }

private:
    qorv_test::Child child_;
    HWND main_ = nullptr;
};

// ---- Agreement, folder row, minimise, close ---------------------------------------------------------

TEST(MainWindow, AgreementTickEnablesTheInstallButton) {
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    HWND button = installer.controlAt(kInstall);
    ASSERT_TRUE(button);
    ASSERT_TRUE(IsWindowEnabled(button));
    installer.click(kCheckbox);
    EXPECT_TRUE(eventually([&] { return !IsWindowEnabled(button); })) << "unticked: disabled";
    installer.click(kCheckbox);
    EXPECT_TRUE(eventually([&] { return IsWindowEnabled(button); })) << "ticked again: enabled";
}

TEST(MainWindow, FolderToggleAndItsLabelUnfoldAndFoldTheRowWithTheShadow) {
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    ASSERT_TRUE(installer.shadow());
    EXPECT_EQ(heightOf(installer.main()), 380);
    installer.click(kDirToggle);
    EXPECT_TRUE(eventually([&] { return heightOf(installer.main()) == 415; }));
    // The shadow follows within the same handler, just after the main window's change.
    EXPECT_TRUE(eventually([&] { return heightOf(installer.shadow()) == 443; }));
    EXPECT_TRUE(installer.controlAt(kChooseDir)) << "the folder row's button shows";
    installer.click(kDirLabel);
    EXPECT_TRUE(eventually([&] { return heightOf(installer.main()) == 380; }));
    EXPECT_TRUE(eventually([&] { return heightOf(installer.shadow()) == 408; }));
    installer.click(kDirLabel);
    EXPECT_TRUE(eventually([&] { return heightOf(installer.main()) == 415; }));
}

TEST(MainWindow, MinimiseButtonMinimisesTheWindow) {
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    installer.click(kMinimise);
    EXPECT_TRUE(eventually([&] { return IsIconic(installer.main()) != FALSE; }));
}

TEST(MainWindow, CloseAsksFirstCancelKeepsTheInstallerConfirmEndsItWithZero) {
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    // Esc, then Enter on the focused button (取消): the installer stays; then 确认 ends it.
    const WORD keys[] = {VK_ESCAPE, VK_RETURN, 0};   // 0: the last question, answered by a click
    Box box;
    for (WORD key : keys) {
        installer.click(kClose);
        box = installer.waitForBox();
        ASSERT_TRUE(box.window) << "no question";
        EXPECT_EQ(box.caption, L"Qorvane安装包");
        EXPECT_EQ(box.owner, installer.main());
        EXPECT_EQ(box.icon, 32);
        if (!key) break;
        Installer::pressKey(box, key);
        ASSERT_TRUE(installer.boxGone(box));
        Sleep(300);
        EXPECT_TRUE(installer.child().running()) << "key " << key;
    }
    Installer::clickButton(box, 2);   // 确认
    const qorv_test::ChildRun run = installer.child().finish(10000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
}

TEST(MainWindow, EmptyFolderUnfoldsTheRowAndWarnsWithoutInstalling) {
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    installer.setFolderText(L"");
    installer.click(kInstall);
    const Box box = installer.waitForBox();
    ASSERT_TRUE(box.window);
    EXPECT_EQ(box.caption, L"Qorvane安装程序");
    EXPECT_EQ(box.icon, 48);
    EXPECT_EQ(heightOf(installer.main()), 415);
    EXPECT_EQ(heightOf(installer.shadow()), 443);
    Installer::pressKey(box, VK_RETURN);
    ASSERT_TRUE(installer.boxGone(box));
    EXPECT_TRUE(installer.controlAt(kCheckbox)) << "still ready: the agreement row shows";
}

// ---- Folder picker ----------------------------------------------------------------------------------

// Selects `path` in another process's folder picker: the path is written into that process, where
// the dialog reads it.
void selectInPicker(HWND dialog, DWORD processId, const std::wstring& path) {
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    const SIZE_T bytes = (path.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process, remote, path.c_str(), bytes, nullptr);
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

struct PickCase {
    std::wstring select;   // empty: the user cancels
    std::wstring folderText;   // what the edit box then holds; empty: the text before
};

TEST(FolderPicker, ChosenFolderGetsAQorvFolderOfItsOwnAndCancelKeepsTheText) {
    // Wine's picker selects only folders whose names its tree spells as the path does (no short names).
    const std::wstring chosen = L"C:\\windows\\system32";
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    installer.click(kDirToggle);
    ASSERT_TRUE(eventually([&] { return installer.controlAt(kChooseDir) != nullptr; }));
    const std::wstring initial = installer.folderText();
    EXPECT_EQ(initial, L"C:\\Program Files\\qorv");
    for (const PickCase& c : {PickCase{chosen, chosen + L"\\qorv"}, PickCase{L"C:\\", L"C:\\qorv"},
                              PickCase{L"", L"C:\\qorv"}}) {
        installer.click(kChooseDir);
        HWND dialog = waitForDialog(installer.child().id());
        ASSERT_TRUE(dialog);
        Sleep(300);
        EXPECT_TRUE(showsText(dialog, L"选择安装位置"));
        EXPECT_FALSE(IsWindowEnabled(installer.main())) << "the program waits for the picker";
        if (c.select.empty()) {
            pressButton(dialog, IDCANCEL);
        } else {
            selectInPicker(dialog, installer.child().id(), c.select);
            pressButton(dialog, IDOK);
        }
        EXPECT_TRUE(eventually([&] { return !IsWindow(dialog); }));
        EXPECT_TRUE(eventually([&] { return installer.folderText() == c.folderText; }));
        EXPECT_TRUE(IsWindowEnabled(installer.main()));
    }
}

// ---- Agreement page -----------------------------------------------------------------------------------

TEST(AgreementLink, OpensTheAgreementPageInTheBrowser) {
    UrlHandler browser(L"https", qorv_test::windowsPath(QORV_URL_LOGGER));
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    installer.click(kAgreementLink);
    const std::vector<std::string> opened = browser.addresses();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].substr(0, 8), "https://");
    EXPECT_NE(opened[0].find("/yhxy/"), std::string::npos);
    EXPECT_EQ(opened[0].substr(opened[0].size() - 6), "/yhxy/");
}

// ---- Install, failure, launch -----------------------------------------------------------------------

class Installation : public testing::Test {
protected:
    void SetUp() override { clearSharedFolders(); }
    void TearDown() override {
        endProduct();
        clearSharedFolders();
    }
    // Ends a product that the launch started.
    static void endProduct() {
        HWND product = FindWindowW(L"QorvaneStandIn", nullptr);
        for (int i = 0; product && i < 10; ++i, product = FindWindowW(L"QorvaneStandIn", nullptr)) {
            DWORD id = 0;
            GetWindowThreadProcessId(product, &id);
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 2000);
            CloseHandle(process);
        }
    }
};

TEST_F(Installation, FailedInstallIsReportedAndTheUserCanInstallAgainThenLaunch) {
    const std::wstring base = qorv_test::freshTempFolder(L"安装 测试");
    writeBytes(base + L"\\occupied", "a file where a folder should be");
    const std::wstring folder = base + L"\\Qorvane 产品";
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());

    installer.setFolderText(base + L"\\occupied\\qorv");
    installer.click(kInstall);
    Box box = installer.waitForBox(30000);
    ASSERT_TRUE(box.window) << "no report of the failure";
    EXPECT_EQ(box.caption, L"Qorvane安装程序");
    EXPECT_EQ(box.owner, installer.main());
    EXPECT_EQ(box.icon, 16);
    EXPECT_EQ(heightOf(installer.main()), 380);
    Installer::pressKey(box, VK_RETURN);
    ASSERT_TRUE(installer.boxGone(box));
    EXPECT_TRUE(eventually([&] { return installer.controlAt(kCheckbox) && installer.controlAt(kDirToggle); }))
        << "the agreement row and the folder toggle are back";
    EXPECT_FALSE(exists(desktopShortcut()));

    installer.setFolderText(folder);
    installer.click(kInstall);
    ASSERT_TRUE(eventually([&] { return exists(desktopShortcut()) && exists(kDataFolder + L"\\Ms.sq"); }, 30000));
    Sleep(300);
    EXPECT_TRUE(exists(folder + L"\\Qorvane.exe"));
    EXPECT_FALSE(exists(folder + L"\\123.zip"));
    EXPECT_TRUE(exists(programsMenuFolder() + L"\\Qorvane.lnk"));
    EXPECT_FALSE(installer.controlAt(kCheckbox)) << "the agreement row stays hidden once installed";
    EXPECT_FALSE(installer.controlAt(kDirToggle));
    qorv_test::saveScreenshot(installer.main(), qorv_test::ownFolder() + L"installed.png");

    installer.click(kInstall);   // 立即体验
    box = installer.waitForBox(10000);
    ASSERT_TRUE(box.window) << "no launch notice";
    EXPECT_EQ(box.caption, L"Qorvane杀毒软件误报告知");
    EXPECT_EQ(box.icon, 128);
    EXPECT_TRUE(eventually([] { return FindWindowW(L"QorvaneStandIn", nullptr) != nullptr; }))
        << "the product did not start";
    Installer::pressKey(box, VK_ESCAPE);
    const qorv_test::ChildRun run = installer.child().finish(10000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
}

TEST_F(Installation, CloseOnceInstalledEndsWithoutAQuestion) {
    const std::wstring folder = qorv_test::freshTempFolder(L"安装 关闭") + L"\\qorv";
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    ASSERT_TRUE(installer.installInto(folder));
    installer.click(kClose);
    const qorv_test::ChildRun run = installer.child().finish(10000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
}

// The user's own "Qorvane" folder beside the installer survives an installation for which the system
// gives no desktop and no Programs folder: those steps are left out, the rest is done.
TEST_F(Installation, UnknownShellFoldersAreLeftOutAndNothingBesideTheInstallerIsTouched) {
    const std::wstring start = qorv_test::freshTempFolder(L"安装 起点");
    CreateDirectoryW((start + L"\\Qorvane").c_str(), nullptr);
    writeBytes(start + L"\\Qorvane\\用户 文件.txt", "mine");
    const std::wstring folder = qorv_test::freshTempFolder(L"安装 无桌面") + L"\\qorv";
    UnspellableShellFolders shellFolders(qorv_test::freshTempFolder(L"qorv-profile"));
    ASSERT_TRUE(shellFolders.active());

    // The installer starts in the folder that holds the user's "Qorvane".
    wchar_t previous[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(start.c_str());
    Installer installer;
    SetCurrentDirectoryW(previous);
    ASSERT_TRUE(installer.waitForMain());
    ASSERT_TRUE(installer.installInto(folder));

    EXPECT_TRUE(exists(folder + L"\\Qorvane.exe"));
    EXPECT_EQ(fileBytes(start + L"\\Qorvane\\用户 文件.txt"), "mine");
    EXPECT_FALSE(exists(start + L"\\Qorvane\\Qorvane.lnk"));
    EXPECT_FALSE(exists(start + L"\\Qorvane.lnk"));
    EXPECT_FALSE(exists(shellFolders.desktop() + L"\\Qorvane.lnk"));
    EXPECT_FALSE(exists(shellFolders.programs() + L"\\Qorvane"));
    EXPECT_FALSE(installer.waitForBox(500).window) << "the installation went on to its end";
    installer.click(kClose);   // installed: ends without a question
    const qorv_test::ChildRun run = installer.child().finish(10000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
}

// Clicks that arrive while the installation runs are not acted on afterwards: a double click on
// "安  装", or a click on the close button just after it, leaves the installer up with "立即体验".
struct LateClick {
    const char* what;
    POINT second;
};

TEST_F(Installation, ClicksGivenWhileInstallingAreDropped) {
    for (const LateClick& c : {LateClick{"double click on the install button", kInstall},
                               LateClick{"click on the close button", kClose}}) {
        SCOPED_TRACE(c.what);
        clearSharedFolders();
        const std::wstring folder = qorv_test::freshTempFolder(L"安装 双击") + L"\\qorv";
        Installer installer;
        ASSERT_TRUE(installer.waitForMain());
        installer.setFolderText(folder);
        installer.clickTwice(kInstall, c.second);
        ASSERT_TRUE(eventually([&] { return exists(kDataFolder + L"\\Ms.sq"); }, 30000));

        const bool acted = eventually([&] {
            return !installer.child().running() || FindWindowW(L"QorvaneStandIn", nullptr) != nullptr;
        }, 3000);
        EXPECT_FALSE(acted) << "the late click ended the installer or started the product";
        EXPECT_FALSE(installer.waitForBox(0).window);
        if (acted) continue;

        // The button reads "立即体验": a click now starts the product.
        installer.click(kInstall);
        const Box box = installer.waitForBox(10000);
        ASSERT_TRUE(box.window);
        EXPECT_EQ(box.caption, L"Qorvane杀毒软件误报告知");
        Installer::pressKey(box, VK_ESCAPE);
        EXPECT_TRUE(installer.child().finish(10000).finished);
        endProduct();
    }
}

// The folder row is cut off at 380 pixels: the keyboard cannot reach it either.
TEST(FoldedRow, TabPassesOverTheFoldedRowAndFoldingTakesTheFocusOutOfIt) {
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    HWND edit = installer.editBox();
    HWND chooseDir = installer.controlWithRect(RECT{400, 387, 504, 410});
    HWND installButton = installer.controlAt(kInstall);
    ASSERT_TRUE(edit && chooseDir && installButton);
    auto tabAround = [&] {
        std::vector<HWND> reached;
        for (int i = 0; i < 9; ++i) {
            installer.tapKey(VK_TAB);
            reached.push_back(installer.focus());
        }
        return reached;
    };
    auto reaches = [](const std::vector<HWND>& reached, HWND window) {
        return std::find(reached.begin(), reached.end(), window) != reached.end();
    };

    std::vector<HWND> reached = tabAround();
    EXPECT_TRUE(reaches(reached, installButton));
    EXPECT_FALSE(reaches(reached, edit));
    EXPECT_FALSE(reaches(reached, GetParent(edit)));
    EXPECT_FALSE(reaches(reached, chooseDir));

    installer.click(kDirToggle);
    ASSERT_TRUE(eventually([&] { return heightOf(installer.main()) == 415; }));
    reached = tabAround();
    EXPECT_TRUE(reaches(reached, edit)) << "unfolded, the row is reached";
    EXPECT_TRUE(reaches(reached, chooseDir));

    // The label folds the row without taking the focus itself: the focus leaves the edit box.
    installer.click(POINT{200, 398});
    ASSERT_EQ(installer.focus(), edit);
    installer.click(kDirLabel);
    ASSERT_TRUE(eventually([&] { return heightOf(installer.main()) == 380; }));
    EXPECT_NE(installer.focus(), edit);
    const std::wstring before = installer.folderText();
    installer.tapKey('X');
    EXPECT_EQ(installer.folderText(), before) << "typing reaches the cut-off edit box";
}

// "立即体验" starts the product from the folder it was installed into, also when the folder button was
// pressed afterwards (here by a key sent to it directly, as no user can reach it). The folder is typed
// with backslashes, or with forward slashes, which separate folders just as well.
class InstallationLaunch : public Installation, public testing::WithParamInterface<wchar_t> {};

TEST_P(InstallationLaunch, StartsTheProductFromTheFolderItWasInstalledInto) {
    const std::wstring folder = qorv_test::freshTempFolder(L"安装 启动") + L"\\qorv";
    std::wstring typed = folder;
    std::replace(typed.begin(), typed.end(), L'\\', GetParam());
    Installer installer;
    ASSERT_TRUE(installer.waitForMain());
    const bool installed = installer.installInto(typed);
    qorv_test::saveScreenshot(installer.main(), qorv_test::ownFolder() + L"installed-" +
                                                    (GetParam() == L'/' ? L"forward" : L"back") + L"-slashes.png");
    ASSERT_TRUE(installed) << "not installed";
    EXPECT_TRUE(exists(folder + L"\\Qorvane.exe"));

    HWND chooseDir = installer.controlWithRect(RECT{400, 387, 504, 410});
    ASSERT_TRUE(chooseDir);
    PostMessageW(chooseDir, WM_KEYDOWN, VK_RETURN, 1);
    HWND dialog = waitForDialog(installer.child().id());
    ASSERT_TRUE(dialog);
    Sleep(300);
    selectInPicker(dialog, installer.child().id(), L"C:\\windows\\system32");
    pressButton(dialog, IDOK);
    ASSERT_TRUE(eventually([&] { return !IsWindow(dialog); }));
    Sleep(200);

    installer.click(kInstall);   // 立即体验
    const Box box = installer.waitForBox(10000);
    ASSERT_TRUE(box.window) << "no launch notice";
    EXPECT_EQ(box.caption, L"Qorvane杀毒软件误报告知");
    HWND product = nullptr;
    EXPECT_TRUE(eventually([&] { return (product = FindWindowW(L"QorvaneStandIn", nullptr)) != nullptr; }))
        << "the product did not start";
    if (product) {
        DWORD id = 0;
        GetWindowThreadProcessId(product, &id);
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        wchar_t path[MAX_PATH] = L"";
        DWORD size = MAX_PATH;
        QueryFullProcessImageNameW(process, 0, path, &size);
        CloseHandle(process);
        EXPECT_EQ(lstrcmpiW(path, (folder + L"\\Qorvane.exe").c_str()), 0) << "started " << path;
    }
    Installer::pressKey(box, VK_ESCAPE);
    EXPECT_TRUE(installer.child().finish(10000).finished);
}

INSTANTIATE_TEST_SUITE_P(Folder, InstallationLaunch, testing::Values(L'\\', L'/'),
                         [](const auto& info) { return info.param == L'/' ? "ForwardSlashes" : "Backslashes"; });

// ---- Running product ----------------------------------------------------------------------------------

TEST(RunningProduct, YesEndsEveryRunningCopyAndTheInstallerGoesOn) {
    ProductCopies copies(L"qorv-running");
    ASSERT_NE(copies.start(L"Qorvane.exe"), 0u);
    ASSERT_NE(copies.start(L"QORVANE.EXE"), 0u);
    ASSERT_NE(copies.start(L"xQorvane.exe"), 0u);
    Installer installer;
    const Box box = installer.waitForBox(20000);
    ASSERT_TRUE(box.window) << "no question";
    EXPECT_EQ(box.caption, L"Qorvane安装程序");
    EXPECT_EQ(box.icon, 32);
    EXPECT_FALSE(installer.child().waitForWindow(0, L"Qorvane安装包")) << "the main window waits";
    Installer::clickButton(box, 2);   // 是(&Y)
    EXPECT_TRUE(installer.waitForMain());
    EXPECT_FALSE(copies.running(0));
    EXPECT_FALSE(copies.running(1));
    EXPECT_TRUE(copies.running(2)) << "another program's name merely contains the product's";
    EXPECT_TRUE(installer.shadow());
}

class RunningProductRefused : public testing::TestWithParam<WPARAM> {};

TEST_P(RunningProductRefused, EndsTheInstallerWithZeroAndLeavesTheProductRunning) {
    ProductCopies copies(L"qorv-refused");
    ASSERT_NE(copies.start(L"Qorvane.exe"), 0u);
    Installer installer;
    const Box box = installer.waitForBox(20000);
    ASSERT_TRUE(box.window);
    Installer::pressKey(box, GetParam());
    const qorv_test::ChildRun run = installer.child().finish(10000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(copies.running(0));
}

// Enter answers the focused 否(&N); Esc closes the box.
INSTANTIATE_TEST_SUITE_P(Answers, RunningProductRefused,
                         testing::Values(WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}),
                         [](const auto& info) { return info.param == VK_RETURN ? "Enter" : "Escape"; });

}  // namespace
