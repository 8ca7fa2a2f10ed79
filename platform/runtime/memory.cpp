/*
 * Wraps the process heap: every allocation and resize asks for zeroed memory, and any failure ends
 * the program through fatalError, reporting the size requested.
 */
#include "memory.h"

#include <windows.h>

#include <cstdio>

#include "fatal.h"

namespace rt {

namespace {
[[noreturn]] void outOfMemory(std::size_t size) {
    char text[64];
    std::snprintf(text, sizeof text, "分配 %d 字节内存失败!", static_cast<int>(size));
    fatalError(1, text);
}
}  // namespace

void* allocate(std::size_t size) {
    // A zero size is raised to 1 so that a usable, non-null block comes back.
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
    if (!block) outOfMemory(size);
    return block;
}

void* reallocate(void* block, std::size_t size) {
    if (!block) return allocate(size);
    void* grown = HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, size ? size : 1);
    if (!grown) outOfMemory(size);
    return grown;
}

void release(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace rt
