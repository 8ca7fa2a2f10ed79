// The run time's allocator. Every text, byte block, array and UI object comes from here.
#pragma once
#include <cstddef>

namespace rt {

// A zeroed block of `size` bytes. Failure is fatal: "分配 %d 字节内存失败!".
void* allocate(std::size_t size);
// Grows or shrinks a block (new bytes are zeroed); a null block is allocated. Failure is fatal.
void* reallocate(void* block, std::size_t size);
// Frees a block; a null block is ignored.
void release(void* block);

}  // namespace rt
