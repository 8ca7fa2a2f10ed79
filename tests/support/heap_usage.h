// Test support: the bytes in use on the process heap, where the run time's allocator takes every
// block from. Compare two readings around repeated work to see whether it leaks.
#pragma once
#include <windows.h>

#include <cstddef>

namespace qorv_test {

inline std::size_t heapBytesInUse() {
    HANDLE heap = GetProcessHeap();
    std::size_t total = 0;
    PROCESS_HEAP_ENTRY entry{};
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    HeapUnlock(heap);
    return total;
}

}  // namespace qorv_test
