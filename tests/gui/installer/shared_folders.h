// The places that every installation shares in the Wine prefix: the user's desktop shortcut, the
// Programs-menu folder and the data folder. Tests that touch them take the lock "qorv-shared-folders"
// and leave them as they found them: absent.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace installer_test {

inline std::wstring specialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}
inline std::wstring desktopShortcut() { return specialFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Qorvane.lnk"; }
inline std::wstring programsMenuFolder() { return specialFolder(CSIDL_PROGRAMS) + L"\\Qorvane"; }
inline const std::wstring kDataFolder = L"C:\\Program Files\\Qorv data";

inline void removeTree(const std::wstring& path) {
    std::wstring doubleNul = path + L'\0';
    SHFILEOPSTRUCTW remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = doubleNul.c_str();
    remove.fFlags = FOF_NO_UI;
    SHFileOperationW(&remove);
}
inline void clearSharedFolders() {
    DeleteFileW(desktopShortcut().c_str());
    removeTree(programsMenuFolder());
    removeTree(kDataFolder);
}
inline bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string fileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}
inline void writeBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace installer_test
