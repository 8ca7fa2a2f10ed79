/*
 * Opens ZIP archives for minizip either from a UTF-16 path or from a block of memory, and reads
 * the record of the current entry. The memory callbacks read, seek and report the position on a
 * MemoryFile, and they refuse to open for writing. readEntry decodes the stored name from UTF-8 or
 * the run time's code page and derives the folder and encrypted flags.
 */
#include "zip_reader.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include <iowin32.h>

#include "platform/runtime/text.h"

namespace archive {

namespace {

constexpr unsigned long kUtf8NameFlag = 0x800;
constexpr unsigned long kEncryptedFlag = 0x1;

voidpf ZCALLBACK memoryOpen(voidpf, const void* file, int mode) {
    // Only reading is supported; a request to write makes the open fail.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* memory = static_cast<MemoryFile*>(const_cast<void*>(file));
    // Each open restarts at the first byte.
    memory->position = 0;
    return memory;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* memory = static_cast<MemoryFile*>(stream);
    ZPOS64_T left = memory->length - memory->position;
    // A read near the end returns fewer bytes than asked: asking for 100 with 30 left gives 30,
    // and a read at the end gives 0.
    uLong count = size < left ? size : static_cast<uLong>(left);
    std::memcpy(buffer, memory->bytes + memory->position, count);
    memory->position += count;
    return count;
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* memory = static_cast<MemoryFile*>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = memory->position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = memory->length; break;
        default: return -1;
    }
    // Offsets are unsigned: a seek from the end comes as a wrapped negative number.
    ZPOS64_T target = base + offset;
    // A seek past the end is refused, and so is a wrapped result below zero, which lands above the
    // length. A seek exactly to the end is allowed.
    if (target > memory->length) return -1;
    memory->position = target;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf) { return 0; }
int ZCALLBACK memoryError(voidpf, voidpf) { return 0; }

}  // namespace

ZipReader::ZipReader(const wchar_t* path) {
    zlib_filefunc64_def functions;
    // The wide-character Win32 functions open the path as given in UTF-16.
    fill_win32_filefunc64W(&functions);
    zip_ = unzOpen2_64(path, &functions);
}

ZipReader::ZipReader(MemoryFile* memory) {
    zlib_filefunc64_def functions = {memoryOpen, memoryRead, memoryWrite, memoryTell,
                                     memorySeek, memoryClose, memoryError, nullptr};
    zip_ = unzOpen2_64(memory, &functions);
}

ZipReader::~ZipReader() {
    if (zip_) unzClose(zip_);
}

bool readEntry(unzFile zip, EntryInfo& entry) {
    // A stored name is at most 65535 bytes.
    std::vector<char> name(65536);
    if (unzGetCurrentFileInfo64(zip, &entry.info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    int bytes = static_cast<int>(entry.info.size_filename);
    unsigned codePage = (entry.info.flag & kUtf8NameFlag) ? CP_UTF8 : rt::kTextCodePage;
    entry.name.clear();
    if (bytes > 0) {
        // MB_ERR_INVALID_CHARS makes invalid bytes fail the conversion instead of being replaced,
        // so the entry is reported as unreadable.
        int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), bytes, nullptr, 0);
        if (units <= 0) return false;
        entry.name.resize(units);
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), bytes, entry.name.data(), units);
    }
    // A name ending in either separator marks a folder; an empty name is never a folder.
    entry.isFolder = !entry.name.empty() && (entry.name.back() == L'/' || entry.name.back() == L'\\');
    entry.isEncrypted = (entry.info.flag & kEncryptedFlag) != 0;
    return true;
}

}  // namespace archive
