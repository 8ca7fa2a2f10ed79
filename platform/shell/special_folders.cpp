/*
 * Maps the two supported folder numbers to shell CSIDL values and asks the shell for the folder's
 * current path. It returns the path as GBK with a trailing backslash, or null for an unknown
 * number, a shell failure or an empty path.
 */
#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "platform/shell/shell.h"
#include "platform/shell/system_text.h"

namespace shell {

rt::TextValue getSpecialFolder(int folder) {
    int csidl;
    switch (folder) {
        case FolderDesktop: csidl = CSIDL_DESKTOPDIRECTORY; break;
        case FolderPrograms: csidl = CSIDL_PROGRAMS; break;
        default: return nullptr;
    }
    // The two extra slots hold the added backslash and its terminator.
    wchar_t path[MAX_PATH + 2] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || !*path) return nullptr;
    const std::size_t length = std::wcslen(path);
    if (path[length - 1] != L'\\') {
        path[length] = L'\\';
        path[length + 1] = L'\0';
    }
    return textFromSystemPath(path);
}

}  // namespace shell
