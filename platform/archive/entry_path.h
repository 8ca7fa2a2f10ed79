// Where an entry of an archive goes below the target folder, and the folders on the way.
#pragma once
#include <string>

namespace archive {

// The entry name as a path relative to the target folder ("a\b\c", "." components dropped, "/" turned
// into "\"), or false when the name is unsafe: empty, absolute, with a drive or a stream colon, control
// characters, a ".." component (or one of dots and spaces only, which Windows reads alike) or a device
// name ("CON", "aux.txt", "COM1", ...). The result is empty for a name of "." components only.
bool relativeEntryPath(const std::wstring& name, std::wstring& relative);

// The absolute, normalised form of a path without a trailing "\" (except after a drive root); empty
// when the path cannot be resolved.
std::wstring fullPath(const std::wstring& path);

// True when `path` (absolute, normalised) lies below `folder` (as fullPath gives it).
bool liesBelow(const std::wstring& path, const std::wstring& folder);

// Creates the folder and every missing folder above it. True when it exists as a folder afterwards.
bool createFolderChain(const std::wstring& folder);

}  // namespace archive
