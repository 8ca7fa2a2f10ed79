// The stand-in product as the payload carries it: its program shows a window titled "Qorvane" that
// stays until it is closed, and its DLLs load.
#include <gtest/gtest.h>

#include "payload_files.h"

using namespace archive_test;

namespace {

// Search state for findProductWindow: the process id to match and, once found, its window.
struct FoundWindow {
    DWORD process;
    HWND window;
};

// EnumWindows callback: skips windows of other processes, hidden ones and those with another
// title; returning FALSE stops the enumeration at the first match.
BOOL CALLBACK findProductWindow(HWND window, LPARAM context) {
    auto* found = reinterpret_cast<FoundWindow*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (process != found->process || !IsWindowVisible(window) || std::wstring(title) != L"Qorvane") return TRUE;
    found->window = window;
    return FALSE;
}

TEST(StandInProduct, ShowsItsWindowUntilClosed) {
    TempFolder folder(L"product");
    std::wstring target = folder / L"install dir";   // a path with a space, started in quotes
    ASSERT_EQ(extractPayload(folder, target), archive::ExtractDone);

    // The job ends the product should an assertion fail.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));

    std::wstring commandLine = L"\"" + target + L"\\Qorvane.exe\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Started suspended so it is in the job before it runs any code, then resumed; the job's
    // kill-on-close ends it should the test stop early.
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               target.c_str(), &startup, &process));
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    // WaitForInputIdle can return before the window exists, hence the polling: up to 50 tries 100
    // ms apart, about five seconds.
    WaitForInputIdle(process.hProcess, 5000);

    FoundWindow found{process.dwProcessId, nullptr};
    for (int attempt = 0; attempt < 50 && !found.window; ++attempt) {
        EnumWindows(findProductWindow, reinterpret_cast<LPARAM>(&found));
        if (!found.window) Sleep(100);
    }
    ASSERT_NE(found.window, nullptr);
    // Still there a while later: it waits for the user.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 300), static_cast<DWORD>(WAIT_TIMEOUT));

    // Posted as the user's close would arrive; the process must then end within five seconds with
    // exit code 0, and exitCode starts at 1 so an unread code fails.
    PostMessageW(found.window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(job);
}

TEST(StandInProduct, DllsLoadAndNameThemselves) {
    TempFolder folder(L"modules");
    std::wstring target = folder / L"qorv";
    ASSERT_EQ(extractPayload(folder, target), archive::ExtractDone);
    for (const char* name : {"qorvtoll", "plix-attach", "plix-mass", "wke"}) {
        SCOPED_TRACE(name);
        std::string file(name);
        HMODULE module = LoadLibraryW((target + L"\\" + std::wstring(file.begin(), file.end()) + L".dll").c_str());
        ASSERT_NE(module, nullptr);
        // The export takes nothing and returns the module's name, which must equal the file name
        // without ".dll".
        auto moduleName = reinterpret_cast<const char* (*)()>(GetProcAddress(module, "QorvModuleName"));
        ASSERT_NE(moduleName, nullptr);
        EXPECT_STREQ(moduleName(), name);
        FreeLibrary(module);
    }
}

}  // namespace
