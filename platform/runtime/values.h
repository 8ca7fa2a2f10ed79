// Value types the run time shares with the program.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rt {

// A NUL-terminated GBK text owned by the variable that holds it; null is the empty text.
using TextValue = char*;

// A block of bytes with its length: a 32-bit 1, a 32-bit length, then the bytes. Null is the
// empty block.
struct ByteBlock {
    std::int32_t one;
    std::int32_t length;
    unsigned char data[1];
};
// A new block holding a copy of the bytes (null for a length of 0).
ByteBlock* makeByteBlock(const void* bytes, std::size_t length);
// A new block holding a copy of the program's embedded resource (RCDATA) with that number; null when
// there is none.
ByteBlock* embeddedBlock(int resourceId);
inline std::size_t byteLength(const ByteBlock* block) { return block ? block->length : 0; }

// A window or a control of a loaded window: a window id and a control id (0 for the window itself).
struct UnitRef {
    std::int32_t window;
    std::int32_t control;
};

}  // namespace rt
