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

// For the life of the object the user's desktop and Programs folder are existing folders whose names
// GBK cannot spell (a Korean profile, say), so the installer finds neither; the registry is put back
// afterwards. Tests that use it hold the screen lock like every test of the shared folders.
class UnspellableShellFolders {
public:
    explicit UnspellableShellFolders(const std::wstring& base)
        : desktop_(base + L"\\바탕 화면"), programs_(base + L"\\프로그램") {
        CreateDirectoryW(desktop_.c_str(), nullptr);
        CreateDirectoryW(programs_.c_str(), nullptr);
        for (Saved& saved : saved_) {
            RegCreateKeyExW(HKEY_CURRENT_USER, saved.key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &saved.handle,
                            nullptr);
            DWORD size = sizeof saved.data;
            saved.present = RegQueryValueExW(saved.handle, saved.name, nullptr, &saved.type, saved.data, &size) ==
                            ERROR_SUCCESS;
            saved.size = size;
            const std::wstring& path = std::wstring(saved.name) == L"Desktop" ? desktop_ : programs_;
            RegSetValueExW(saved.handle, saved.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
        }
    }
    ~UnspellableShellFolders() {
        for (Saved& saved : saved_) {
            if (saved.present)
                RegSetValueExW(saved.handle, saved.name, 0, saved.type, saved.data, saved.size);
            else
                RegDeleteValueW(saved.handle, saved.name);
            RegCloseKey(saved.handle);
        }
    }
    UnspellableShellFolders(const UnspellableShellFolders&) = delete;
    UnspellableShellFolders& operator=(const UnspellableShellFolders&) = delete;

    const std::wstring& desktop() const { return desktop_; }
    const std::wstring& programs() const { return programs_; }
    // Whether the system now gives these folders, and GBK cannot spell them.
    bool active() const {
        return specialFolder(CSIDL_DESKTOPDIRECTORY) == desktop_ && specialFolder(CSIDL_PROGRAMS) == programs_ &&
               !spellable(desktop_) && !spellable(programs_);
    }

private:
    static bool spellable(const std::wstring& path) {
        BOOL lost = FALSE;
        WideCharToMultiByte(936, 0, path.c_str(), -1, nullptr, 0, nullptr, &lost);
        return !lost;
    }
    struct Saved {
        const wchar_t* key;
        const wchar_t* name;
        HKEY handle = nullptr;
        bool present = false;
        DWORD type = 0;
        BYTE data[2048]{};
        DWORD size = 0;
    };
    // Where the user's folders are set, and where the shell notes the paths it resolved.
    static constexpr const wchar_t* kUser =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* kResolved =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    std::wstring desktop_, programs_;
    Saved saved_[4] = {{kUser, L"Desktop"}, {kUser, L"Programs"}, {kResolved, L"Desktop"}, {kResolved, L"Programs"}};
};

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
