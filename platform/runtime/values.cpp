/*
 * Builds byte blocks from copied bytes, including the raw data of RCDATA resources in the
 * executable itself.
 */
#include "values.h"

#include <windows.h>

#include <cstring>

#include "memory.h"

namespace rt {

ByteBlock* makeByteBlock(const void* bytes, std::size_t length) {
    // No block is made for zero bytes, so an empty resource also yields null.
    if (length == 0) return nullptr;
    auto* block = static_cast<ByteBlock*>(allocate(offsetof(ByteBlock, data) + length));
    block->one = 1;
    block->length = static_cast<std::int32_t>(length);
    std::memcpy(block->data, bytes, length);
    return block;
}

ByteBlock* embeddedBlock(int resourceId) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10) /*RT_RCDATA*/);
    if (!info) return nullptr;
    HGLOBAL loaded = LoadResource(module, info);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // Memory from LockResource belongs to the module and is never freed here; the bytes are copied
    // into an allocator block instead.
    return bytes ? makeByteBlock(bytes, SizeofResource(module, info)) : nullptr;
}

}  // namespace rt
