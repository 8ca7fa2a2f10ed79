/*
 * Lists the entries of a ZIP archive held in memory, passing each name as GBK text with its method
 * and sizes to the visitor.
 */
#include "archive.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "zip_reader.h"

namespace archive {

int listArchive(const void* bytes, std::size_t length, EntryVisitor visit, void* context) {
    if (!bytes || length == 0) return -1;
    MemoryFile memory{static_cast<const unsigned char*>(bytes), length, 0};
    ZipReader reader(&memory);
    if (!reader.isOpen()) return 0;
    bool walked = forEachEntry(reader.handle(), [&](const EntryInfo& entry) {
        char* name = rt::textFromWide(entry.name.c_str());
        ArchiveEntry listed{name, static_cast<int>(entry.info.compression_method), entry.info.compressed_size,
                            entry.info.uncompressed_size, entry.isFolder};
        if (visit) visit(context, listed);
        // The name is freed after the visit, so a visitor must copy it to keep it.
        rt::release(name);
        return true;
    });
    return walked ? 1 : 0;
}

}  // namespace archive
