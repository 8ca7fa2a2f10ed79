// The UI layer's object model.
//
// An object is a block of numbered machine words: word 0 points to its class's table of operations,
// word n is field n. Objects are reached through handles, the address of the variable that holds the
// object's address. A class is a standard-layout struct whose members are declared in field order,
// each one word wide (EX_WORD); EX_FIELD_AT pins every numbered member at compile time. In the 32-bit
// product a word is 32 bits, exactly the layout other code reads by number.
//
// A table of operations is an array of routine addresses with fixed slot numbers. In front of the
// slots each table carries a small header naming the revision of the layer it belongs to, so code that
// holds an object can find its revision's module state without a field of its own.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace ex {

using Word = std::intptr_t;
using UWord = std::uintptr_t;

// Every member of an object struct is one word; floats sit in the low half of theirs.
#define EX_WORD alignas(sizeof(::ex::Word))
#define EX_FIELD_AT(Type, member, n)                                                         \
    static_assert(offsetof(Type, member) == sizeof(::ex::Word) * (n),                       \
                  #Type "::" #member " must be field " #n)

using Handle = void**;      // address of the variable holding an object
using Operation = Word (*)();  // a slot as stored; callers cast it to the routine's real type

// Module-wide state of one revision of the layer (defined with the layer's start-up). The layer is one
// body of code with two revisions: each class has one table per revision, index 0 for revision 1.
struct UiModule;
extern UiModule uiRevision1;
extern UiModule uiRevision2;

struct ClassHeader {
    UiModule* module;       // the revision this table belongs to
    const char* name;
};

template <std::size_t N>
struct ClassTable {
    ClassHeader header;
    Operation slots[N];
    static constexpr std::size_t slotCount = N;
};

// Stores any routine as a slot entry.
template <class F>
constexpr Operation op(F* routine) { return reinterpret_cast<Operation>(routine); }

// Word 0 of an object built from this table.
template <std::size_t N>
inline Operation* tableAddress(ClassTable<N>& table) { return table.slots; }

// The revision of the layer an object belongs to (through the header in front of its slots).
UiModule* moduleOf(const void* object);
inline UiModule* moduleOfHandle(Handle h) { return (h && *h) ? moduleOf(*h) : nullptr; }

// Field and slot access by number; a zero handle (or a handle whose variable is empty) gives 0.
Word getRecordField(Handle handle, int n);
void setRecordField(Handle handle, int n, Word value);
Operation getMethodAddress(Handle handle, int slot);
Word callMethod(Handle handle, int slot, Word a1 = 0, Word a2 = 0, Word a3 = 0, Word a4 = 0,
                Word a5 = 0, Word a6 = 0, Word a7 = 0, Word a8 = 0, Word a9 = 0);
Word callAddress(Operation routine, Word a1 = 0, Word a2 = 0, Word a3 = 0, Word a4 = 0, Word a5 = 0,
                 Word a6 = 0, Word a7 = 0, Word a8 = 0, Word a9 = 0, Word a10 = 0);

// Fields and slots that routines of the layer reach by number across classes.
enum ControlField : int {
    kControlParent = 3,        // parent control handle; 0 = directly on the host
    kControlHandlers = 9,      // Ex_HandlerTable in raw memory, 0 = no subscription
    kControlType = 13,         // Ex_ControlType
    kControlFirstChild = 14,
    kControlNextSibling = 17,
    kControlBoundObject = 25,  // object parked by bindObjectToControl
};
enum HostField : int {
    kHostFirstChild = 22,      // first top-level control
};
enum ControlSlot : int {
    kSlotReleaseMembers = 0,
    kSlotClone = 1,
    kSlotDestroy = 7,
    kSlotHandleMessage = 40,   // (control, control, message, wParam, lParam) -> result, -1 = not handled
};

// A button-down whose wParam is this code is the second press of a double click (the host sends it
// for WM_LBUTTONDBLCLK).
inline constexpr Word Ex_DoubleClickCode = 10086;

// A control's subscriptions: a raw-memory block of `count` pairs {event number, routine}, in the
// order of subscription. Event 515 (double click) stands for WM_LBUTTONDOWN with Ex_DoubleClickCode.
struct Ex_HandlerEntry {
    EX_WORD std::int32_t event;
    Operation routine;
};
struct Ex_HandlerTable {
    EX_WORD std::int32_t count;
    Ex_HandlerEntry entries[1];
};
inline constexpr std::size_t handlerTableBytes(std::size_t count) {
    return offsetof(Ex_HandlerTable, entries) + count * sizeof(Ex_HandlerEntry);
}

// Control tree routines (controls are linked by handles).
Handle getFirstChild(Handle control);
// Destroys every control of a sibling chain (slot 7 of each); each next sibling is read before its
// predecessor is destroyed, so controls that unlink themselves are all reached.
void destroyControlList(Handle first);
// The first candidate: the after-control's next sibling when one is given, else the parent's first
// child when a parent is given, else the first top-level control of the window's host. Without
// `walk` that candidate is the result; with it, the first control from there along the sibling chain
// whose type equals `type`. 0 when there is none.
Handle findControlByType(HWND window, Handle parent, Handle after, Word type, bool walk);
// Lets `variable` name the control's object; the variable's previous content is parked in the
// control's field 25. 1, or 0 (nothing done) for a zero handle or variable.
Word bindObjectToControl(Handle control, void** variable);
// Gives the variable the object parked in the control's field 25 again (the field keeps it).
void unbindObjectFromControl(Handle control, void** variable);
// Delivers a message to a control: first its class's handleMessage (slot 40; no slot, no delivery),
// then the first matching subscriber, called with the parent in front when the control has one.
// Returns handleMessage's result; 0 for a zero handle.
Word dispatchControlEvent(Handle control, Word message, Word wParam, Word lParam);

// Object blocks come from the run time's allocator, zeroed, with their table in word 0.
void* buildObject(std::size_t size, Operation* table);
template <class T, std::size_t N>
T* buildObject(ClassTable<N>& table) {
    return static_cast<T*>(buildObject(sizeof(T), tableAddress(table)));
}
// Calls slot 0 (releaseMembers) with the object's address and frees the block; the variable is
// left 0. Nothing happens for an empty variable.
void releaseObject(Handle handle);

// Raw memory: records handed to the system, event blocks, handler tables (read-write) and
// window-procedure thunks (executable).
void* allocRawMemory(std::size_t size);
void* allocExecutableMemory(std::size_t size);
bool freeRawMemory(void* address);

// Word helpers used where the layer hands handles and records around by address.
Word readDword(const void* address);
void* storeDword(void* address, Word value);
Word exchangeDword(Word value, Word* variable);
inline Handle addressOf(void*& variable) { return &variable; }
void* copyRectFromAddress(const void* address);   // four 32-bit values; caller frees (rtFree)
void* copySizeFromAddress(const void* address);   // two 32-bit values; caller frees (rtFree)

}  // namespace ex
