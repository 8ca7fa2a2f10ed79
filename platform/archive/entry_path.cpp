/*
 * Turns a ZIP entry name into a path relative to the target folder, and resolves and creates
 * folders on disk. relativeEntryPath splits the name at either separator and rejects any component
 * that could leave the folder or open a device. fullPath and liesBelow then let a caller confirm
 * that the resolved path still lies under a normalised folder. createFolderChain builds the
 * folders on the way.
 */
#include "entry_path.h"

#include <windows.h>

#include <cwctype>

namespace archive {

namespace {

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// ".." and the names Windows trims to it (dots and spaces only, more than a single ".").
bool isParentLike(const std::wstring& component) {
    // A lone "." is dropped by relativeEntryPath and is not parent-like, while "..", "..." or ".
    // ." all pass the check below.
    if (component == L".") return false;
    return component.find_first_not_of(L". ") == std::wstring::npos;
}

// Names that open a device wherever they stand, with any extension: CON, PRN, AUX, NUL, COM1-9, LPT1-9.
bool isDeviceName(const std::wstring& component) {
    // Only the part before the first dot counts, with trailing spaces cut, so "aux.txt" and "CON
    // .log" both reduce to a device base.
    std::wstring base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (wchar_t& c : base) c = static_cast<wchar_t>(std::towupper(c));
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
           base[3] >= L'1' && base[3] <= L'9';
}

}  // namespace

bool relativeEntryPath(const std::wstring& name, std::wstring& relative) {
    relative.clear();
    // A leading separator marks an absolute or UNC path; a drive is caught by the colon check
    // below.
    if (name.empty() || isSeparator(name[0])) return false;
    for (wchar_t c : name) {
        if (c < 0x20 || c == L':') return false;
    }
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        std::wstring component = name.substr(start, end - start);
        // Stepping past the separator also ends the loop at the name's end, so "a/" yields only
        // "a", and the empty component of "a//b" is skipped.
        start = end + 1;
        if (component.empty() || component == L".") continue;
        if (isParentLike(component) || isDeviceName(component)) return false;
        if (!relative.empty()) relative += L'\\';
        relative += component;
    }
    return true;
}

std::wstring fullPath(const std::wstring& path) {
    // Called without a buffer, it returns the units needed, terminator included. With a buffer it
    // returns the length without the terminator, so a result that does not fit is treated as
    // failure.
    DWORD units = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (units == 0) return {};
    std::wstring full(units, L'\0');
    units = GetFullPathNameW(path.c_str(), units, full.data(), nullptr);
    if (units == 0 || units >= full.size()) return {};
    full.resize(units);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full;
}

bool liesBelow(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() <= folder.size()) return false;
    bool folderEndsInSeparator = folder.back() == L'\\';
    // Requiring a separator right after the prefix stops "C:\data2" from passing as below
    // "C:\data". A folder already ending in "\" (a drive root) needs no such check.
    if (!folderEndsInSeparator && path[folder.size()] != L'\\') return false;
    // The prefix is compared case-insensitively, as Windows compares paths.
    return CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

bool createFolderChain(const std::wstring& folder) {
    // Every prefix ending before a "\" is tried; the drive, the server and existing folders refuse
    // harmlessly, and the last check decides.
    for (std::size_t i = folder.find(L'\\'); i != std::wstring::npos; i = folder.find(L'\\', i + 1)) {
        if (i > 0) CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace archive
