// The archive component: extracts a ZIP archive file into a folder (stored and deflated entries)
// through minizip and zlib, and lists the entries of an archive held in memory.
#pragma once
#include <cstddef>
#include <cstdint>

namespace archive {

// The progress event, raised after each entry has been extracted: the entry's number (1 for the
// first), the number of entries in the archive and the entry's name as a GBK text.
using ProgressHandler = void (*)(void* context, int entry, int entryCount, const char* name);

// An archive component as a window holds it. A null handler raises no event.
struct ArchiveComponent {
    ProgressHandler progress;
    void* context;
};

enum ExtractResult : int {
    ExtractMissing = -1,   // the archive's path or the folder's path is empty, or the archive is missing
    ExtractFailed = 0,     // not a readable ZIP archive, an unsafe entry name, a CRC or write error
    ExtractDone = 1,
};

// Extracts every entry of the ZIP archive file `archivePath` into `targetFolder` (GBK texts). The
// folder is created with its parent chain when missing, entries' folders are created, existing files
// are overwritten. Entry names are UTF-8 when the entry says so, GBK otherwise.
// An archive with an entry whose name would leave the folder (an absolute path, a drive, "..", a device
// name) is refused as a whole before anything is written. A file whose data cannot be extracted (CRC
// error, bad deflate data, write failure) is removed again and the extraction stops with ExtractFailed.
// `component` may be null.
int extractArchive(const ArchiveComponent* component, const char* archivePath, const char* targetFolder);

// One entry of an archive as listArchive reports it.
struct ArchiveEntry {
    const char* name;          // GBK text, as stored (folders end in "/")
    int method;                // 0 stored, 8 deflated
    std::uint64_t packedSize;
    std::uint64_t size;        // extracted size
    bool isFolder;
};
using EntryVisitor = void (*)(void* context, const ArchiveEntry& entry);

// Calls `visit` for every entry of the ZIP archive in `bytes`, in the archive's order. Returns 1 when
// all entries were walked, 0 when the bytes are not a readable ZIP archive (entries visited before the
// damage was found have been reported), -1 when there are no bytes.
int listArchive(const void* bytes, std::size_t length, EntryVisitor visit, void* context);

}  // namespace archive
