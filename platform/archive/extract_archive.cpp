/*
 * Extracts a ZIP archive file into a folder in two walks over its entries. The first walk plans
 * every entry's target and refuses the whole archive if any entry is encrypted, unsafe or resolves
 * outside the folder. Only after that is the folder created. The second walk visits the entries in
 * the same order, takes each plan element by position, creates folders, writes files and reports
 * progress after each entry that succeeded.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "archive.h"
#include "entry_path.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "zip_reader.h"

namespace archive {

namespace {

// Where each entry goes, decided for the whole archive before anything is written.
struct PlannedEntry {
    std::wstring name;
    std::wstring path;     // empty: the target folder itself
    bool isFolder;
};

bool planEntries(unzFile zip, const std::wstring& folder, std::vector<PlannedEntry>& plan) {
    return forEachEntry(zip, [&](const EntryInfo& entry) {
        std::wstring relative;
        // An encrypted entry refuses the whole archive, the same as an unsafe name.
        if (entry.isEncrypted || !relativeEntryPath(entry.name, relative)) return false;
        // A name made only of "." components, such as "./", maps to the target folder itself and
        // is accepted only as a folder entry.
        if (relative.empty()) {
            if (!entry.isFolder) return false;
            plan.push_back({entry.name, {}, true});
            return true;
        }
        // The joined path is resolved and checked against the folder as a second guard after the
        // name checks.
        std::wstring path = fullPath(folder + L'\\' + relative);
        if (!liesBelow(path, folder)) return false;
        plan.push_back({entry.name, path, entry.isFolder});
        return true;
    });
}

// Writes the current entry's data to `path`; a file that could not be written whole, or whose data
// fails its CRC, is removed again.
bool writeCurrentEntry(unzFile zip, const std::wstring& path) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        unzCloseCurrentFile(zip);
        return false;
    }
    std::vector<unsigned char> buffer(64 * 1024);
    bool written = true;
    for (;;) {
        // A positive count is the number of bytes decompressed, zero is the end of the entry and a
        // negative value is an error.
        int count = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count == 0) break;
        DWORD done = 0;
        if (count < 0 || !WriteFile(file, buffer.data(), static_cast<DWORD>(count), &done, nullptr) ||
            done != static_cast<DWORD>(count)) {
            written = false;
            break;
        }
    }
    // Closing the entry checks the CRC of everything read.
    bool intact = unzCloseCurrentFile(zip) == UNZ_OK;
    // CloseHandle comes first in the expression, so the handle is closed even when the writing
    // already failed.
    written = CloseHandle(file) && written && intact;
    if (!written) DeleteFileW(path.c_str());
    return written;
}

// Planned paths are absolute and lie below the folder, so they always contain a "\".
std::wstring parentFolder(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

void raiseProgress(const ArchiveComponent* component, int entry, int count, const std::wstring& name) {
    if (!component || !component->progress) return;
    char* text = rt::textFromWide(name.c_str());
    component->progress(component->context, entry, count, text);
    rt::release(text);
}

}  // namespace

int extractArchive(const ArchiveComponent* component, const char* archivePath, const char* targetFolder) {
    if (!archivePath || !*archivePath || !targetFolder || !*targetFolder) return ExtractMissing;
    std::wstring archiveFile = rt::wideString(archivePath);
    DWORD attributes = GetFileAttributesW(archiveFile.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ExtractMissing;
    // A folder at the archive path exists but cannot be read as an archive, so it counts as failed
    // rather than missing.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ExtractFailed;

    std::wstring folder = fullPath(rt::wideString(targetFolder));
    ZipReader reader(archiveFile.c_str());
    std::vector<PlannedEntry> plan;
    // Nothing is created on disk until every entry has been planned.
    if (folder.empty() || !reader.isOpen() || !planEntries(reader.handle(), folder, plan)) return ExtractFailed;
    if (!createFolderChain(folder)) return ExtractFailed;

    int count = static_cast<int>(plan.size());
    int index = 0;
    // The plan was built by the same walk, so visit n matches plan[n-1]. The index is incremented
    // before progress is raised, which gives 1 for the first entry.
    bool done = forEachEntry(reader.handle(), [&](const EntryInfo&) {
        const PlannedEntry& entry = plan[index++];
        // An empty path is the target folder, which was already created above.
        bool extracted = entry.path.empty() ||
                         (entry.isFolder ? createFolderChain(entry.path)
                                         : createFolderChain(parentFolder(entry.path)) &&
                                               writeCurrentEntry(reader.handle(), entry.path));
        if (extracted) raiseProgress(component, index, count, entry.name);
        return extracted;
    });
    return done ? ExtractDone : ExtractFailed;
}

}  // namespace archive
