/*
 * Folder and file helpers over GBK paths, converted to wide text for the Win32 calls. The folder
 * operations first resolve the path to a full form without trailing backslashes. createDirectory
 * builds missing parents recursively. deleteDirectoryTree clears read-only marks and removes a
 * tree depth first, but refuses roots. deleteFile, fileExists and writeFile use the path as given,
 * and writeFile removes a file it could not write whole.
 */
#include "files.h"

#include <windows.h>

#include <string>

#include "memory.h"
#include "text.h"

namespace rt {

namespace {
// The full path of a GBK path without trailing backslashes (a root keeps its own); empty for an
// empty path.
std::wstring fullPath(const char* path) {
    if (!path || !*path) return {};
    wchar_t* wide = wideFromText(path);
    // The first try uses a MAX_PATH buffer. A longer result reports the units needed, terminator
    // included, and the call is retried once.
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(wide, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(wide, static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    release(wide);
    // A failed call (0) or a result that still does not fit leaves an empty path.
    full.resize(length < full.size() ? length : 0);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full;
}

// "C:", "C:\", "\\server", "\\server\share" and the like.
bool isRoot(const std::wstring& path) {
    // The drive forms of two or three units, "C:" and "C:\".
    if (path.size() <= 3 && path.size() >= 2 && path[1] == L':') return true;
    if (path.rfind(L"\\\\", 0) == 0) {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i)
            if (path[i] == L'\\' && i + 1 < path.size()) ++separators;
        return separators <= 1;
    }
    // Any other path of at most one unit, such as "\" alone, counts as a root too.
    return path.size() <= 1;
}

DWORD attributesOf(const std::wstring& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
}

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeFolder(const std::wstring& path) {
    if (isFolder(attributesOf(path))) return true;
    std::size_t cut = path.find_last_of(L'\\');
    if (cut != std::wstring::npos && cut > 0 && !isRoot(path)) {
        std::wstring parent = path.substr(0, cut);
        // Cutting "C:\dir" gives "C:", which names the drive's current folder; the added backslash
        // makes it the root.
        if (parent.size() == 2 && parent[1] == L':') parent += L'\\';
        // The check against the path itself stops the recursion from calling itself on the same
        // path.
        if (parent != path && !makeFolder(parent)) return false;
    }
    // If creating fails, a folder already there still counts as success.
    return CreateDirectoryW(path.c_str(), nullptr) || isFolder(attributesOf(path));
}

void makeWritable(const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Removes a folder's content and the folder; links are removed, not followed.
void removeTree(const std::wstring& folder, DWORD attributes) {
    makeWritable(folder, attributes);
    // A reparse point is removed as an entry, and its target is not walked into.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring child = folder + L"\\" + name;
                // Subfolders are emptied first because RemoveDirectoryW removes only empty
                // folders.
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    removeTree(child, entry.dwFileAttributes);
                } else {
                    makeWritable(child, entry.dwFileAttributes);
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(search, &entry));
            FindClose(search);
        }
    }
    RemoveDirectoryW(folder.c_str());
}
}  // namespace

bool createDirectory(const char* path) {
    std::wstring full = fullPath(path);
    return !full.empty() && makeFolder(full);
}

bool deleteDirectoryTree(const char* path) {
    std::wstring full = fullPath(path);
    // Refusing roots keeps a whole drive or share from being cleared.
    if (full.empty() || isRoot(full)) return false;
    DWORD attributes = attributesOf(full);
    if (!isFolder(attributes)) return false;
    removeTree(full, attributes);
    // Success is judged by the folder being gone, because the single deletions are not checked.
    return attributesOf(full) == INVALID_FILE_ATTRIBUTES;
}

bool deleteFile(const char* path) {
    if (!path || !*path) return false;
    wchar_t* wide = wideFromText(path);
    bool done = DeleteFileW(wide);
    release(wide);
    return done;
}

bool fileExists(const char* path) {
    if (!path || !*path) return false;
    wchar_t* wide = wideFromText(path);
    bool exists = GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
    release(wide);
    return exists;
}

bool writeFile(const char* path, const ByteBlock* data) {
    if (!path || !*path) return false;
    wchar_t* wide = wideFromText(path);
    HANDLE file = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    if (written) {
        // A null or empty block skips the loop and leaves an empty file.
        const unsigned char* bytes = data ? data->data : nullptr;
        std::size_t left = byteLength(data);
        while (written && left > 0) {
            // WriteFile takes a DWORD count, so large blocks are written in chunks of at most 1
            // GiB (1073741824 bytes).
            DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
            DWORD done = 0;
            written = WriteFile(file, bytes, chunk, &done, nullptr) && done == chunk;
            bytes += done;
            left -= done;
        }
        written = CloseHandle(file) && written;
        // A file that was only partly written is removed.
        if (!written) DeleteFileW(wide);
    }
    release(wide);
    return written;
}

}  // namespace rt
