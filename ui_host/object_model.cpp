#include "object_model.h"

#include <windows.h>

#include <cstring>

#include "platform/runtime/memory.h"

namespace ex {

namespace {
Word* objectOf(Handle handle) {
    return handle ? static_cast<Word*>(*handle) : nullptr;
}
}  // namespace

UiModule* moduleOf(const void* object) {
    if (!object) return nullptr;
    auto* slots = *static_cast<const char* const*>(object);
    if (!slots) return nullptr;
    return reinterpret_cast<const ClassHeader*>(slots - sizeof(ClassHeader))->module;
}

Word getRecordField(Handle handle, int n) {
    Word* object = objectOf(handle);
    return object ? object[n] : 0;
}

void setRecordField(Handle handle, int n, Word value) {
    if (Word* object = objectOf(handle)) object[n] = value;
}

Operation getMethodAddress(Handle handle, int slot) {
    Word* object = objectOf(handle);
    if (!object || !object[0]) return nullptr;
    return reinterpret_cast<Operation*>(object[0])[slot];
}

// Every routine reached by number takes words; one that takes fewer arguments than supplied ignores
// the rest (the caller cleans the stack).
using Call10 = Word (*)(Word, Word, Word, Word, Word, Word, Word, Word, Word, Word);

Word callMethod(Handle handle, int slot, Word a1, Word a2, Word a3, Word a4, Word a5, Word a6,
                Word a7, Word a8, Word a9) {
    Operation routine = getMethodAddress(handle, slot);
    if (!routine) return 0;
    return reinterpret_cast<Call10>(routine)(reinterpret_cast<Word>(handle), a1, a2, a3, a4, a5,
                                             a6, a7, a8, a9);
}

Word callAddress(Operation routine, Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7,
                 Word a8, Word a9, Word a10) {
    if (!routine) return 0;
    return reinterpret_cast<Call10>(routine)(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

void* buildObject(std::size_t size, Operation* table) {
    auto* object = static_cast<Operation**>(rt::allocate(size));
    object[0] = table;
    return object;
}

void releaseObject(Handle handle) {
    if (!handle || !*handle) return;
    void* object = *handle;
    using Release = Word (*)(void*);
    if (Operation releaseMembers = reinterpret_cast<Operation*>(*static_cast<Word*>(object))[0])
        reinterpret_cast<Release>(releaseMembers)(object);
    rt::release(object);
    *handle = nullptr;
}

void* allocRawMemory(std::size_t size) {
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void* allocExecutableMemory(std::size_t size) {
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
}

bool freeRawMemory(void* address) {
    return address && VirtualFree(address, 0, MEM_RELEASE);
}

Word readDword(const void* address) { return *static_cast<const Word*>(address); }

void* storeDword(void* address, Word value) {
    *static_cast<Word*>(address) = value;
    return address;
}

Word exchangeDword(Word value, Word* variable) {
    Word previous = *variable;
    *variable = value;
    return previous;
}

void* copyRectFromAddress(const void* address) {
    void* copy = rt::allocate(16);
    std::memcpy(copy, address, 16);
    return copy;
}

void* copySizeFromAddress(const void* address) {
    void* copy = rt::allocate(8);
    std::memcpy(copy, address, 8);
    return copy;
}

}  // namespace ex
