// Files for the archive tests: a private temporary folder per test and whole-file reads and writes.
#pragma once
#include <windows.h>

#include <string>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"

namespace archive_test {

// Deletes a file or a whole folder tree depth-first. A path that does not exist is left alone. A
// file has its attributes reset to normal first, so a read-only file can still be deleted. A
// folder has each of its entries removed recursively before the folder itself, because
// RemoveDirectoryW only removes empty folders.
inline void removeTree(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // The "." and ".." entries must be skipped, or the recursion would re-enter the folder
            // itself or climb into its parent.
            if (name != L"." && name != L"..") removeTree(path + L"\\" + name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

inline bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The whole file, or "<missing>".
inline std::string readFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    // The buffer is sized from the file's size, and the read fills it in one call.
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD done = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    // Trimming to the byte count actually read means a short or failed read gives fewer bytes
    // rather than trailing zeros.
    bytes.resize(done);
    return bytes;
}

inline void writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
}

// GBK text of a UTF-16 path, as the program's texts are.
inline std::string text(const std::wstring& wide) {
    char* converted = rt::textFromWide(wide.c_str());
    std::string result = converted;
    rt::release(converted);
    return result;
}

// A fresh, empty folder below the system's temporary folder, removed with its content at the end.
class TempFolder {
public:
    explicit TempFolder(const wchar_t* name) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id in the name keeps two test processes that use the same name from sharing
        // a folder. For example, name L"zip" in process 1234 gives <temp>qorv-zip-1234.
        path_ = std::wstring(temp) + L"qorv-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
        // Removing first clears anything left from an earlier run with the same name and process
        // id, so the folder starts empty.
        removeTree(path_);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() { removeTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& path() const { return path_; }
    // Only joins the strings with a backslash: folder / L"a.zip" gives path_ + L"\\a.zip", and
    // nothing is created on disk.
    std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

private:
    std::wstring path_;
};

}  // namespace archive_test
