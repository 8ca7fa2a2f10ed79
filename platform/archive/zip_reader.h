// Reading ZIP archives through minizip: opening a file by its UTF-16 path or a block of memory, and the
// current entry's information with its name decoded to UTF-16.
#pragma once
#include <cstddef>
#include <string>

#include <unzip.h>

namespace archive {

// A block of memory read as a file by minizip; it must outlive the archive opened on it.
struct MemoryFile {
    const unsigned char* bytes;
    ZPOS64_T length;
    ZPOS64_T position;
};

// An open archive, closed when the reader goes.
class ZipReader {
public:
    explicit ZipReader(const wchar_t* path);
    explicit ZipReader(MemoryFile* memory);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return zip_ != nullptr; }
    unzFile handle() const { return zip_; }

private:
    unzFile zip_ = nullptr;
};

struct EntryInfo {
    unz_file_info64 info;
    std::wstring name;     // as stored, decoded from UTF-8 or GBK
    bool isFolder;         // the name ends in a separator
    bool isEncrypted;
};

// The entry the archive stands on. False when its record cannot be read or its name is not valid in its
// encoding (UTF-8 when the entry's flag 0x800 is set, GBK otherwise).
bool readEntry(unzFile zip, EntryInfo& entry);

// Walks the entries from the first: `visit(entry)` returns false to stop. Returns true when every entry
// was read and visited, false on a damaged archive, an unreadable entry or a stop.
template <typename Visit>
bool forEachEntry(unzFile zip, Visit visit) {
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return false;
    if (global.number_entry == 0) return true;   // there is no first entry to go to
    EntryInfo entry;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        if (!readEntry(zip, entry) || !visit(entry)) return false;
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace archive
