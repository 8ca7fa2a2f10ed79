// Test support: runs a Windows program as a child process, watches for the run time's fatal error
// box ("错误") and dismisses it, and returns the exit code. The child lives in a job object, so a
// failed assertion leaves no process behind.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

namespace qorv_test {

struct ChildRun {
    bool started = false;
    bool finished = false;        // false: still running at the time limit (then killed)
    DWORD exitCode = 0;
    bool errorBoxSeen = false;
    std::wstring errorBoxText;    // the texts of the box's static controls, joined by "\n"
};

// The folder of this test program (with a trailing backslash).
inline std::wstring ownFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// A path of the build tree (as the build gives it, with forward slashes) in Windows form.
inline std::wstring windowsPath(const char* buildPath) {
    std::wstring path;
    for (const char* c = buildPath; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    if (!path.empty() && path[0] == L'\\') path = L"Z:" + path;
    return path;
}

struct WindowSearch {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};
inline BOOL CALLBACK collectWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && (!search->visibleOnly || IsWindowVisible(window)))
        search->found.push_back(window);
    return TRUE;
}

// Top-level windows of a process (the visible ones unless told otherwise).
inline std::vector<HWND> windowsOf(DWORD processId, bool visibleOnly = true) {
    WindowSearch search{processId, visibleOnly, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::wstring windowText(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

class Child {
public:
    // Starts `program` with `arguments` (the command line after the program's quoted path).
    Child(const std::wstring& program, const std::wstring& arguments) {
        job_ = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        std::wstring command = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        run_.started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                                      CREATE_SUSPENDED, nullptr, nullptr, &startup, &process_);
        if (run_.started) {
            AssignProcessToJobObject(job_, process_.hProcess);
            ResumeThread(process_.hThread);
        }
    }
    ~Child() {
        if (run_.started) {
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(job_);   // ends a child that is still running
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    DWORD id() const { return run_.started ? process_.dwProcessId : 0; }
    bool running() const { return run_.started && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // Waits up to `milliseconds` for a visible top-level window of the child; null when none came.
    HWND waitForWindow(DWORD milliseconds, const wchar_t* title = nullptr) {
        for (DWORD waited = 0; waited <= milliseconds && running(); waited += 20) {
            for (HWND window : windowsOf(id()))
                if (!title || windowText(window) == title) return window;
            Sleep(20);
        }
        return nullptr;
    }

    // Waits for the child to end. A box titled "错误" that appears meanwhile is read and answered
    // with OK, as a user would.
    ChildRun finish(DWORD milliseconds = 20000) {
        if (!run_.started) return run_;
        for (DWORD waited = 0; waited <= milliseconds; waited += 20) {
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
                run_.finished = true;
                GetExitCodeProcess(process_.hProcess, &run_.exitCode);
                return run_;
            }
            for (HWND window : windowsOf(id())) {
                if (windowText(window) != L"错误") continue;
                run_.errorBoxSeen = true;
                run_.errorBoxText = staticTexts(window);
                PostMessageW(window, WM_COMMAND, IDOK, 0);
            }
        }
        TerminateProcess(process_.hProcess, 0xDEAD);
        return run_;
    }

private:
    static BOOL CALLBACK collectStaticText(HWND child, LPARAM data) {
        wchar_t className[32] = L"";
        GetClassNameW(child, className, 32);
        if (lstrcmpiW(className, L"Static") == 0)
            reinterpret_cast<std::wstring*>(data)->append(windowText(child)).append(L"\n");
        return TRUE;
    }
    static std::wstring staticTexts(HWND box) {
        std::wstring texts;
        EnumChildWindows(box, collectStaticText, reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

    HANDLE job_ = nullptr;
    PROCESS_INFORMATION process_{};
    ChildRun run_;
};

// Lines of a text file written by a child (empty when missing).
inline std::vector<std::string> readLines(const std::wstring& path) {
    std::vector<std::string> lines;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string all;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) all.append(buffer, got);
    CloseHandle(file);
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

// Appends one line to a log file at once (it survives ExitProcess).
inline void appendLine(const std::wstring& path, const std::string& line) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// A window's place and size on the screen as "left,top widthxheight".
inline std::string placeOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// The colour shown on the screen at a point (the screen DC reads what is displayed).
inline COLORREF screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// A new empty folder under the temporary folder, for one test.
inline std::wstring freshTempFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
    SHFILEOPSTRUCTW remove{};
    std::wstring doubleNul = folder + L'\0';
    remove.wFunc = FO_DELETE;
    remove.pFrom = doubleNul.c_str();
    remove.fFlags = FOF_NO_UI;
    SHFileOperationW(&remove);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// A test program next to this one, started as "<program> <scenario> <log file>": it plays the
// scenario and writes what happens into a fresh log file.
class ScenarioChild {
public:
    ScenarioChild(const std::wstring& program, const char* scenario)
        : log_(freshTempFolder(program.c_str()) + L"\\log.txt"),
          child_(ownFolder() + program + L".exe",
                 std::wstring(scenario, scenario + std::strlen(scenario)) + L" \"" + log_ + L"\"") {}
    Child& child() { return child_; }
    std::vector<std::string> log() const { return readLines(log_); }

private:
    std::wstring log_;
    Child child_;
};

}  // namespace qorv_test
