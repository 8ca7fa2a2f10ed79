/*
 * Shows the shell's folder picker as modal to the whole program. Every visible, enabled top-level
 * window of the process is collected and disabled. The dialog then runs with the active window, or
 * else the first collected one, as its owner. Afterwards the windows are enabled again and the
 * owner is brought to the front. The chosen item becomes a GBK path, and null stands for a cancel,
 * an item without a file-system path, or a path that GBK cannot write.
 */
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_text.h"

namespace shell {

namespace {

// The program's top-level windows that take input now.
BOOL CALLBACK collectEnabledWindow(HWND window, LPARAM data) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Windows that are already disabled are left out, so re-enabling afterwards does not wake
    // them.
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && IsWindowEnabled(window))
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

}  // namespace

rt::TextValue browseForFolder(const char* title, bool includeFiles) {
    std::vector<HWND> windows;
    EnumWindows(collectEnabledWindow, reinterpret_cast<LPARAM>(&windows));
    HWND owner = GetActiveWindow();
    // With no active window, the first collected window becomes the owner.
    if (!owner && !windows.empty()) owner = windows.front();
    for (HWND window : windows) EnableWindow(window, FALSE);

    wchar_t* wideTitle = rt::wideFromText(title);
    wchar_t displayName[MAX_PATH] = L"";
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = wideTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | (includeFiles ? BIF_BROWSEINCLUDEFILES : 0);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    rt::release(wideTitle);

    // The windows are enabled again before the result is read, on every path.
    for (HWND window : windows) EnableWindow(window, TRUE);
    if (owner && IsWindow(owner)) SetForegroundWindow(owner);

    rt::TextValue path = nullptr;
    if (chosen) {
        wchar_t wide[MAX_PATH] = L"";
        // When the item has no file-system path, or its path cannot be written in GBK, the result
        // stays null, just as for a cancel.
        if (SHGetPathFromIDListW(chosen, wide)) path = textFromSystemPath(wide);
        CoTaskMemFree(chosen);
    }
    return path;
}

}  // namespace shell
