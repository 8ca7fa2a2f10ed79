// The platform's shell services: shortcuts read back through the shell-link object, the per-user
// special folders, the folder picker driven through its dialog window, and web addresses handed to
// the registered handler.
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cwchar>
#include <ostream>
#include <string>
#include <thread>

#include "dialog_driver.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/shell/shell.h"
#include "shell_link.h"
#include "tests/support/child_process.h"
#include "url_handler.h"

namespace {

using installer_test::gbk;

const auto* const com = testing::AddGlobalTestEnvironment(new installer_test::ComEnvironment);

std::wstring wide(const char* text) {
    wchar_t* converted = rt::wideFromText(text);
    std::wstring copy = converted ? converted : L"";
    rt::release(converted);
    return copy;
}
// Takes a returned text: its content ("<null>" for the empty text), and frees it.
std::string take(rt::TextValue text) {
    std::string copy = text ? text : "<null>";
    rt::release(text);
    return copy;
}

// ---- Shortcuts --------------------------------------------------------------------------------------


struct LinkName {
    const wchar_t* given;
    const wchar_t* saved;   // the file that is written
};
// The names are ASCII.
std::string ascii(const wchar_t* text) { return std::string(text, text + std::wcslen(text)); }
void PrintTo(const LinkName& name, std::ostream* out) {
    *out << '"' << ascii(name.given) << "\" saved as \"" << ascii(name.saved) << '"';
}
class ShortcutNames : public testing::TestWithParam<LinkName> {};

TEST_P(ShortcutNames, LinkIsSavedWithItsTargetTextsAndShowCommand) {
    const std::wstring folder = qorv_test::freshTempFolder(L"快捷 方式");
    const std::wstring target = folder + L"\\程序 目录\\Qorvane.exe";
    CreateDirectoryW((folder + L"\\程序 目录").c_str(), nullptr);
    CloseHandle(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

    ASSERT_TRUE(shell::createShortcut(gbk(folder + L"\\" + GetParam().given).c_str(), gbk(target).c_str(),
                                      "Qorvane，全网最好的QQ空间辅助！", "-x \"a b\"",
                                      gbk(folder + L"\\程序 目录").c_str()));
    const installer_test::Link link = installer_test::readLink(folder + L"\\" + GetParam().saved);
    ASSERT_TRUE(link.read);
    EXPECT_EQ(link.path, target);
    EXPECT_EQ(link.description, wide("Qorvane，全网最好的QQ空间辅助！"));
    EXPECT_EQ(link.arguments, L"-x \"a b\"");
    EXPECT_EQ(link.workingFolder, folder + L"\\程序 目录");
    // Show command 5 is saved; the link file format reads every command but 3 and 7 as normal (1).
    EXPECT_EQ(link.showCommand, SW_SHOWNORMAL);
    if (std::wstring(GetParam().given) != GetParam().saved) {
        EXPECT_EQ(GetFileAttributesW((folder + L"\\" + GetParam().given).c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ShortcutNames,
                         testing::Values(LinkName{L"Qorvane", L"Qorvane.lnk"},
                                         LinkName{L"Qorvane.lnk", L"Qorvane.lnk"},
                                         LinkName{L"Qorvane.v2", L"Qorvane.v2"}),
                         [](const auto& info) {
                             std::string name = ascii(info.param.given);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(Shortcut, InAMissingFolderOrWithoutTargetIsNotSaved) {
    const std::wstring folder = qorv_test::freshTempFolder(L"qorv-link");
    EXPECT_FALSE(shell::createShortcut(gbk(folder + L"\\missing\\Qorvane").c_str(), "C:\\windows\\notepad.exe",
                                       nullptr, nullptr, nullptr));
    EXPECT_FALSE(shell::createShortcut(gbk(folder + L"\\Qorvane").c_str(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(GetFileAttributesW((folder + L"\\Qorvane.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
}

// ---- Special folders --------------------------------------------------------------------------------

TEST(SpecialFolder, DesktopAndProgramsOfTheUserEndInABackslash) {
    for (auto [number, csidl] : {std::pair{3, CSIDL_DESKTOPDIRECTORY}, std::pair{6, CSIDL_PROGRAMS}}) {
        wchar_t expected[MAX_PATH];
        ASSERT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, expected), S_OK);
        EXPECT_EQ(take(shell::getSpecialFolder(number)), gbk(std::wstring(expected) + L"\\")) << number;
    }
    EXPECT_EQ(take(shell::getSpecialFolder(7)), "<null>");
}

// ---- Folder picker ----------------------------------------------------------------------------------

// A window of the program that the picker must disable while it runs.
class ProgramWindow {
public:
    ProgramWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"program window", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    }
    ~ProgramWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_;
};

struct PickerSeen {
    bool dialog = false, title = false, programDisabled = false;
};

// Runs browseForFolder on this thread while another thread drives the dialog: it selects `select`
// (nothing when empty) and presses `button`.
std::string pick(const std::wstring& select, int button, PickerSeen& seen) {
    std::thread driver([&] {
        HWND dialog = installer_test::waitForDialog(GetCurrentProcessId());
        if (!dialog) return;
        seen.dialog = true;
        Sleep(200);
        seen.title = installer_test::showsText(dialog, L"选择安装位置");
        if (!select.empty()) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(select.c_str()));
        seen.programDisabled = true;
        for (HWND window : qorv_test::windowsOf(GetCurrentProcessId()))
            if (window != dialog && qorv_test::windowText(window) == L"program window")
                seen.programDisabled = !IsWindowEnabled(window);
        installer_test::pressButton(dialog, button);
    });
    std::string chosen = take(shell::browseForFolder("选择安装位置", false));
    driver.join();
    return chosen;
}

TEST(FolderPicker, ChosenFolderIsReturnedAndTheProgramWaitsMeanwhile) {
    ProgramWindow program;
    // Wine's picker selects only folders whose names its tree spells as the path does (no short names).
    const std::wstring folder = L"C:\\windows\\system32";
    PickerSeen seen;
    EXPECT_EQ(pick(folder, IDOK, seen), gbk(folder));
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.title);
    // The edit field is asked for; Wine's picker has none (its template lacks it), so it is not checked.
    EXPECT_TRUE(seen.programDisabled);
    EXPECT_TRUE(IsWindowEnabled(program.get()));
}

TEST(FolderPicker, DriveRootKeepsItsBackslash) {
    PickerSeen seen;
    EXPECT_EQ(pick(L"C:\\", IDOK, seen), "C:\\");
}

TEST(FolderPicker, CancelGivesTheEmptyTextAndEnablesTheProgramAgain) {
    ProgramWindow program;
    PickerSeen seen;
    EXPECT_EQ(pick(L"C:\\windows", IDCANCEL, seen), "<null>");
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.programDisabled);
    EXPECT_TRUE(IsWindowEnabled(program.get()));
}

// ---- Web addresses ----------------------------------------------------------------------------------

TEST(WebAddress, IsHandedToTheRegisteredBrowser) {
    installer_test::UrlHandler handler(L"https", qorv_test::windowsPath(QORV_URL_LOGGER));
    EXPECT_TRUE(shell::openWebAddress("https://www.example.cn/yhxy/?a=1&b=2"));
    const std::vector<std::string> opened = handler.addresses();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.example.cn/yhxy/?a=1&b=2");
    EXPECT_FALSE(shell::openWebAddress(""));
}

}  // namespace
