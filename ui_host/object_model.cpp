/*
 * Objects are reached through handles, which point to a variable holding the object's address. An
 * object is an array of words whose word 0 points to its class's slot table, and a ClassHeader
 * sits just in front of the slots with the slot count, a mask of system slots and the owning
 * module. Field access, method lookup and calls all go through this layout and answer 0 or do
 * nothing for a null handle or object. Control trees are walked through the first-child and
 * next-sibling fields, and events reach a control's handle-message slot first, then one entry of
 * its handler table.
 */
#include "object_model.h"

#include <windows.h>
#include <objidl.h>

#include <cstring>

#include "platform/runtime/memory.h"
#include "ui_host/geometry.h"

namespace ex {

namespace {
// A null handle and a handle whose variable is null both give null.
Word* objectOf(Handle handle) {
    return handle ? static_cast<Word*>(*handle) : nullptr;
}

// The header in front of a table's slots; null for an object without a table.
const ClassHeader* headerOf(const void* object) {
    // Word 0 of the object is the slot-table pointer; the header lies sizeof(ClassHeader) bytes
    // before the slots.
    auto* slots = object ? *static_cast<const char* const*>(object) : nullptr;
    return slots ? reinterpret_cast<const ClassHeader*>(slots - sizeof(ClassHeader)) : nullptr;
}
}  // namespace

// The same arithmetic with no null check: slots must point into a real table.
ClassHeader& tableHeader(Operation* slots) {
    return *reinterpret_cast<ClassHeader*>(reinterpret_cast<char*>(slots) - sizeof(ClassHeader));
}

UiModule* moduleOf(const void* object) {
    const ClassHeader* header = headerOf(object);
    return header ? header->module : nullptr;
}

// n is a word index and is not checked against the object's size.
Word getRecordField(Handle handle, int n) {
    Word* object = objectOf(handle);
    return object ? object[n] : 0;
}

void setRecordField(Handle handle, int n, Word value) {
    if (Word* object = objectOf(handle)) object[n] = value;
}

Operation getMethodAddress(Handle handle, int slot) {
    Word* object = objectOf(handle);
    const ClassHeader* header = headerOf(object);
    // Only slots 0 to slotCount-1 are found; any other slot answers null.
    if (!header || slot < 0 || static_cast<std::size_t>(slot) >= header->slotCount) return nullptr;
    return reinterpret_cast<Operation*>(object[0])[slot];
}

// Every routine reached by number takes words; one that takes fewer arguments than supplied ignores
// the rest (the caller cleans the stack).
using Call10 = Word (*)(Word, Word, Word, Word, Word, Word, Word, Word, Word, Word);

Word callMethod(Handle handle, int slot, Word a1, Word a2, Word a3, Word a4, Word a5, Word a6,
                Word a7, Word a8, Word a9) {
    Operation routine = getMethodAddress(handle, slot);
    // A slot below 64 whose bit is set in systemSlots is not called and answers 0; for example,
    // systemSlots 4 blocks slot 2. Slots from 64 up are never blocked.
    if (!routine || (slot < 64 && (headerOf(*handle)->systemSlots >> slot & 1))) return 0;
    // The routine gets the handle first, then the nine words.
    return reinterpret_cast<Call10>(routine)(reinterpret_cast<Word>(handle), a1, a2, a3, a4, a5,
                                             a6, a7, a8, a9);
}

Word callAddress(Operation routine, Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7,
                 Word a8, Word a9, Word a10) {
    if (!routine) return 0;
    return reinterpret_cast<Call10>(routine)(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

Handle getFirstChild(Handle control) {
    return reinterpret_cast<Handle>(getRecordField(control, kControlFirstChild));
}

void destroyControlList(Handle first) {
    for (Handle control = first; control;) {
        // The next sibling is read before the destroy call, which may clear or free this control.
        Handle next = reinterpret_cast<Handle>(getRecordField(control, kControlNextSibling));
        callMethod(control, kSlotDestroy);
        control = next;
    }
}

Handle findControlByType(HWND window, Handle parent, Handle after, Word type, bool walk) {
    // The walk starts at the sibling after `after`, else at the parent's first child, else at the
    // first child of the window's host.
    Handle candidate = after    ? reinterpret_cast<Handle>(getRecordField(after, kControlNextSibling))
                       : parent ? getFirstChild(parent)
                                : reinterpret_cast<Handle>(getRecordField(findHostOfWindow(window), kHostFirstChild));
    // Without walk the starting control is answered unchecked; with walk the first control of that
    // type from there on, or null.
    if (!walk) return candidate;
    while (candidate && getRecordField(candidate, kControlType) != type)
        candidate = reinterpret_cast<Handle>(getRecordField(candidate, kControlNextSibling));
    return candidate;
}

Word bindObjectToControl(Handle control, void** variable) {
    Word* object = objectOf(control);
    if (!object || !variable) return 0;
    // The variable's old content is kept in the control's bound-object field, and the variable
    // then points to the object itself, not to the handle; unbindObjectFromControl puts the old
    // content back.
    object[kControlBoundObject] = reinterpret_cast<Word>(*variable);
    *variable = object;
    return 1;
}

void unbindObjectFromControl(Handle control, void** variable) {
    Word* object = objectOf(control);
    if (!object || !variable) return;
    *variable = reinterpret_cast<void*>(object[kControlBoundObject]);
}

// The answer is always the handle-message slot's; handler routines' results are dropped, and only
// the first matching table entry runs.
Word dispatchControlEvent(Handle control, Word message, Word wParam, Word lParam) {
    Operation handleMessage = getMethodAddress(control, kSlotHandleMessage);
    if (!handleMessage) return 0;
    const Word result = callAddress(handleMessage, reinterpret_cast<Word>(control),
                                    reinterpret_cast<Word>(control), message, wParam, lParam);
    // The handler may have destroyed the control; its fields are then 0 and nothing more is called.
    const auto* table = reinterpret_cast<const Ex_HandlerTable*>(getRecordField(control, kControlHandlers));
    if (!table) return result;
    // A button-down carrying the double-click code matches WM_LBUTTONDBLCLK entries as well as
    // WM_LBUTTONDOWN ones; whichever comes first in the table runs.
    const bool doubleClick = message == WM_LBUTTONDOWN && wParam == Ex_DoubleClickCode;
    for (std::int32_t i = 0; i < table->count; ++i) {
        const Ex_HandlerEntry& entry = table->entries[i];
        const bool matches = entry.event == WM_LBUTTONDBLCLK ? doubleClick : entry.event == message;
        if (!matches) continue;
        // With a parent the routine gets parent, control, message and parameters; without one,
        // control, message and parameters.
        if (Handle parent = reinterpret_cast<Handle>(getRecordField(control, kControlParent)))
            callAddress(entry.routine, reinterpret_cast<Word>(parent), reinterpret_cast<Word>(control),
                        message, wParam, lParam);
        else
            callAddress(entry.routine, reinterpret_cast<Word>(control), message, wParam, lParam);
        break;
    }
    return result;
}

void* buildObject(std::size_t size, Operation* table) {
    auto* object = static_cast<Operation**>(rt::allocate(size));
    // Word 0 is the slot table; the other words stay as rt::allocate leaves them.
    object[0] = table;
    return object;
}

void releaseObject(Handle handle) {
    if (!handle || !*handle) return;
    void* object = *handle;
    using Release = Word (*)(void*);
    // The release-members routine gets the object, not the handle, before the object is freed;
    // clearing the variable makes later calls through the handle answer 0.
    if (Operation releaseMembers = getMethodAddress(handle, kSlotReleaseMembers))
        reinterpret_cast<Release>(releaseMembers)(object);
    rt::release(object);
    *handle = nullptr;
}

void* allocRawMemory(std::size_t size) {
    // Whole pages from VirtualAlloc; such blocks are given back only with freeRawMemory, never
    // rt::release.
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void* allocExecutableMemory(std::size_t size) {
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
}

bool freeRawMemory(void* address) {
    // False for a null address or when VirtualFree refuses.
    return address && VirtualFree(address, 0, MEM_RELEASE);
}

// Reads one Word; 0 for a null address.
Word readDword(const void* address) { return address ? *static_cast<const Word*>(address) : 0; }

void* storeDword(void* address, Word value) {
    if (address) *static_cast<Word*>(address) = value;
    // The address is answered unchanged, null included.
    return address;
}

Word exchangeDword(Word value, Word* variable) {
    // Answers the old value; 0 and no write for a null variable.
    if (!variable) return 0;
    Word previous = *variable;
    *variable = value;
    return previous;
}

namespace {
void* copyBlock(const void* address, std::size_t bytes) {
    if (!address) return nullptr;
    void* copy = rt::allocate(bytes);
    std::memcpy(copy, address, bytes);
    return copy;
}
}  // namespace

// A fixed 16 bytes, copied into a new block; null for a null address.
void* copyRectFromAddress(const void* address) { return copyBlock(address, 16); }

// A fixed 8 bytes, copied the same way.
void* copySizeFromAddress(const void* address) { return copyBlock(address, 8); }

}  // namespace ex
