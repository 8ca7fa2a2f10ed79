/*
 * Builds a ZIP archive in memory from a list of fixture entries. For each entry it appends a local
 * header, the name and the packed data to the archive, and it builds the matching central
 * directory record in a separate string that holds the local header's offset. After the last
 * entry, the directory is appended and an end record points to it. put16 and put32 write
 * little-endian numbers. Damage is applied after the CRC is taken from the plain data, so a
 * damaged entry differs from a correct one in exactly one respect.
 */
#include "zip_fixture.h"

#include <zlib.h>

namespace archive_test {

namespace {

// Writes little-endian, as ZIP stores every number: 0x1234 appends the byte 0x34 and then 0x12.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string deflateRaw(const std::string& data) {
    z_stream stream = {};
    // Negative window bits make zlib write raw deflate data with no zlib header or checksum, which
    // is the form that ZIP method 8 stores.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives an upper limit for the whole output, so a single deflate call with
    // Z_FINISH fits, and total_out then trims the buffer to the real size.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string makeZip(const std::vector<FixtureEntry>& entries) {
    std::string archive, directory;
    for (const FixtureEntry& entry : entries) {
        // The CRC covers the unpacked data. WrongCrc flips bits of this correct value.
        std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                  static_cast<uInt>(entry.data.size()));
        // Any method other than 8 stores the data unchanged.
        std::string packed = entry.method == 8 ? deflateRaw(entry.data) : entry.data;
        if (entry.damage == Damage::WrongCrc) crc ^= 0x5A5A5A5A;
        // A deflate block type 3 does not exist: the data cannot be inflated.
        if (entry.damage == Damage::BrokenData && !packed.empty()) packed[0] = static_cast<char>(0xFF);
        unsigned flag = (entry.utf8Name ? 0x800 : 0) | (entry.encrypted ? 0x1 : 0);
        bool isFolder = !entry.name.empty() && entry.name.back() == '/';

        // The fields that the local header and the directory record share, written in the same
        // order, so both describe the entry identically.
        auto common = [&](std::string& out) {
            put16(out, 20);                    // version needed
            put16(out, flag);
            put16(out, entry.method);
            put16(out, 0);                     // time
            put16(out, 0x5821);                // date 2024-01-01
            put32(out, crc);
            put32(out, static_cast<std::uint32_t>(packed.size()));
            put32(out, static_cast<std::uint32_t>(entry.data.size()));
            put16(out, static_cast<unsigned>(entry.name.size()));
            put16(out, 0);                     // extra field
        };
        // The offset is taken before the local header is written, because the directory record
        // must point at the header's first byte.
        std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        put32(archive, 0x04034b50);
        common(archive);
        archive += entry.name;
        archive += packed;

        put32(directory, 0x02014b50);
        put16(directory, 20);                  // made by
        common(directory);
        put16(directory, 0);                   // comment
        put16(directory, 0);                   // disk
        put16(directory, 0);                   // internal attributes
        // External attributes: 0x10 is the DOS directory bit and 0x20 the archive bit. The choice
        // follows only from a trailing slash in the name.
        put32(directory, isFolder ? 0x10 : 0x20);
        put32(directory, offset);
        directory += entry.name;
    }
    std::uint32_t directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    // End record: two zero disk numbers, the entry count for this disk and in total, the
    // directory's size and start offset, and a comment length of zero.
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<unsigned>(entries.size()));
    put16(archive, static_cast<unsigned>(entries.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

}  // namespace archive_test
