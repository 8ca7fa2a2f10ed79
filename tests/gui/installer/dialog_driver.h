// Finds the system's folder picker of a process and drives it as a user would.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace installer_test {

inline std::wstring className(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// The visible dialog window (class "#32770") of a process; null when none came within `milliseconds`.
inline HWND waitForDialog(DWORD processId, DWORD milliseconds = 10000) {
    for (DWORD waited = 0; waited <= milliseconds; waited += 20) {
        for (HWND window : qorv_test::windowsOf(processId))
            if (className(window) == L"#32770") return window;
        Sleep(20);
    }
    return nullptr;
}

struct ChildSearch {
    std::vector<HWND> found;
};
inline BOOL CALLBACK collectChild(HWND child, LPARAM data) {
    reinterpret_cast<ChildSearch*>(data)->found.push_back(child);
    return TRUE;
}
inline std::vector<HWND> childrenOf(HWND window) {
    ChildSearch search;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the dialog shows a control with this text.
inline bool showsText(HWND dialog, const std::wstring& text) {
    for (HWND child : childrenOf(dialog))
        if (IsWindowVisible(child) && qorv_test::windowText(child) == text) return true;
    return false;
}
// Presses a button of the dialog (IDOK, IDCANCEL) as a click would.
inline void pressButton(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace installer_test
