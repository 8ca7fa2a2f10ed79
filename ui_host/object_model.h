// The UI layer's object model.
//
// An object is a block of numbered machine words: word 0 points to its class's table of operations,
// word n is field n. Objects are reached through handles, the address of the variable that holds the
// object's address. A class is a standard-layout struct whose members are declared in field order,
// each one word wide (pointers, handles, Word, Int32Field, Uint32Field); EX_FIELD_AT pins every
// numbered member at compile time. In the 32-bit product a word is 32 bits, exactly the layout other
// code reads by number.
//
// A table of operations is an array of routine addresses with fixed slot numbers. In front of the
// slots each table carries a small header naming the revision of the layer it belongs to (so code that
// holds an object can find its revision's module state without a field of its own), its number of
// slots and which of them hold routines the system calls.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace ex {

using Word = std::intptr_t;
using UWord = std::uintptr_t;

// A member narrower than a word (a float) is given a word of its own; it sits in the low half.
#define EX_WORD alignas(sizeof(::ex::Word))
#define EX_FIELD_AT(Type, member, n)                                                         \
    static_assert(offsetof(Type, member) == sizeof(::ex::Word) * (n),                       \
                  #Type "::" #member " must be field " #n)

using Handle = void**;      // address of the variable holding an object
using Operation = Word (*)();  // a slot as stored; callers cast it to the routine's real type

// A 32-bit integer field in a word of its own. The whole word holds the value sign-extended, so a read
// by number (getRecordField) answers in every build what the 32-bit product answers: -1 stays -1, and
// so does an unsigned 0xFFFFFFFF. Typed code reads and writes it as a T; a word written by number
// (setRecordField) is read back as its low 32 bits.
template <class T>
class Field32 {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>);

public:
    Field32() = default;
    explicit constexpr Field32(T value) : word_(static_cast<std::int32_t>(value)) {}
    constexpr operator T() const { return static_cast<T>(word_); }
    template <class E>
        requires std::is_enum_v<E>
    explicit constexpr operator E() const {
        return static_cast<E>(static_cast<T>(word_));
    }
    constexpr Field32& operator=(T value) {
        word_ = static_cast<std::int32_t>(value);
        return *this;
    }
    constexpr Field32& operator+=(T value) { return *this = static_cast<T>(*this + value); }
    constexpr Field32& operator-=(T value) { return *this = static_cast<T>(*this - value); }
    constexpr Field32& operator|=(T value) { return *this = static_cast<T>(*this | value); }
    constexpr Field32& operator&=(T value) { return *this = static_cast<T>(*this & value); }
    constexpr Field32& operator++() { return *this += 1; }
    constexpr Field32& operator--() { return *this -= 1; }
    constexpr T operator++(int) {
        const T old = *this;
        ++*this;
        return old;
    }
    constexpr T operator--(int) {
        const T old = *this;
        --*this;
        return old;
    }

private:
    Word word_;
};
using Int32Field = Field32<std::int32_t>;
using Uint32Field = Field32<std::uint32_t>;
static_assert(sizeof(Int32Field) == sizeof(Word) && std::is_trivially_copyable_v<Int32Field> &&
              std::is_standard_layout_v<Int32Field>);

// Module-wide state of one revision of the layer (defined with the layer's start-up). The layer is one
// body of code with two revisions: each class has one table per revision, index 0 for revision 1.
struct UiModule;
extern UiModule uiRevision1;
extern UiModule uiRevision2;

struct ClassHeader {
    UiModule* module;                 // the revision this table belongs to
    const char* name;
    std::uint64_t systemSlots = 0;    // bit n: slot n holds a routine the system calls
    std::size_t slotCount = 0;        // set by ClassTable
};

template <std::size_t N>
struct ClassTable {
    ClassHeader header;
    Operation slots[N];
    static constexpr std::size_t slotCount = N;

    // The header (module and name) and the first slots; the other slots are empty.
    ClassTable(ClassHeader h, std::initializer_list<Operation> first = {}) : header(h), slots{} {
        header.slotCount = N;
        std::size_t n = 0;
        for (Operation routine : first)
            if (n < N) slots[n++] = routine;
    }
};
static_assert(offsetof(ClassTable<1>, slots) == sizeof(ClassHeader));

// Routines reached by number (callMethod, callAddress, the routine fields and handler tables) are
// called with the C calling convention. In the 32-bit product a CALLBACK (stdcall), fastcall or regparm
// routine has a function type of its own, which matches neither form below.
template <class F>
struct IsCdeclRoutine : std::false_type {};
template <class R, class... A>
struct IsCdeclRoutine<R(A...)> : std::true_type {};
template <class R, class... A>
struct IsCdeclRoutine<R(A...) noexcept> : std::true_type {};

// The argument lists of the routines the system calls here: a window procedure (of a window, or of a
// host behind its thunk) and a timer procedure. The 64-bit build has one calling convention, so
// CALLBACK leaves no trace in a type there; a routine of one of these shapes is taken for a system
// routine in both builds alike.
template <class F>
struct HasSystemShape : std::false_type {};
template <class R>
struct HasSystemShape<R(HWND, UINT, WPARAM, LPARAM)> : std::true_type {};
template <class R>
struct HasSystemShape<R(Handle, UINT, WPARAM, LPARAM)> : std::true_type {};
template <class R>
struct HasSystemShape<R(HWND, UINT, UINT_PTR, DWORD)> : std::true_type {};

// Stores a routine of the layer as a slot or routine-field entry. A routine the system calls does not
// compile here: it goes through storeSystemRoutine.
template <class F>
Operation op(F* routine) {
    static_assert(IsCdeclRoutine<F>::value,
                  "slot routines are called as cdecl: "
                  "a CALLBACK routine is stored with storeSystemRoutine");
    static_assert(!HasSystemShape<F>::value,
                  "a window or timer procedure is called by the system: "
                  "store it with storeSystemRoutine");
    return reinterpret_cast<Operation>(routine);
}

// A slot that holds a routine the system calls (the host's window procedure behind the thunk, the
// fade-in and transition timer procedures), typed with the system's routine type (WNDPROC-like,
// TIMERPROC). Such a routine is stored with storeSystemRoutine, handed to the system through
// systemRoutine and never called by number: callMethod finds nothing in its slot.
template <class Routine>
struct SystemSlot {
    static_assert(std::is_pointer_v<Routine> && std::is_function_v<std::remove_pointer_t<Routine>>);
    static_assert(sizeof(void*) != 4 || !IsCdeclRoutine<std::remove_pointer_t<Routine>>::value,
                  "the system calls its routines as CALLBACK (stdcall)");
    // The table header marks system slots in a 64-bit set.
    consteval SystemSlot(int n) : slot(n) {
        if (n < 0 || n >= 64) throw "a system routine sits in one of the slots 0-63";
    }
    int slot;
};

// The header of the table whose slots start at `slots` (every table is a ClassTable).
ClassHeader& tableHeader(Operation* slots);

template <class Routine>
void storeSystemRoutine(Operation* slots, SystemSlot<Routine> slot,
                        std::type_identity_t<Routine> routine) {
    slots[slot.slot] = reinterpret_cast<Operation>(routine);
    tableHeader(slots).systemSlots |= std::uint64_t{1} << slot.slot;
}
template <class Routine, std::size_t N>
void storeSystemRoutine(ClassTable<N>& table, SystemSlot<Routine> slot,
                        std::type_identity_t<Routine> routine) {
    storeSystemRoutine(table.slots, slot, routine);
}

// Word 0 of an object built from this table.
template <std::size_t N>
inline Operation* tableAddress(ClassTable<N>& table) { return table.slots; }

// The revision of the layer an object belongs to (through the header in front of its slots).
UiModule* moduleOf(const void* object);
inline UiModule* moduleOfHandle(Handle h) { return (h && *h) ? moduleOf(*h) : nullptr; }

// Field and slot access by number; a zero handle (or a handle whose variable is empty, or whose object
// has no table) gives 0. A slot beyond the object's table gives 0 as well.
Word getRecordField(Handle handle, int n);
void setRecordField(Handle handle, int n, Word value);
Operation getMethodAddress(Handle handle, int slot);
// 0 without a call for an empty slot and for a slot holding a routine the system calls.
Word callMethod(Handle handle, int slot, Word a1 = 0, Word a2 = 0, Word a3 = 0, Word a4 = 0,
                Word a5 = 0, Word a6 = 0, Word a7 = 0, Word a8 = 0, Word a9 = 0);
Word callAddress(Operation routine, Word a1 = 0, Word a2 = 0, Word a3 = 0, Word a4 = 0, Word a5 = 0,
                 Word a6 = 0, Word a7 = 0, Word a8 = 0, Word a9 = 0, Word a10 = 0);

// The routine the system calls that sits in the slot of the object's class (null as getMethodAddress).
template <class Routine>
Routine systemRoutine(Handle handle, SystemSlot<Routine> slot) {
    return reinterpret_cast<Routine>(getMethodAddress(handle, slot.slot));
}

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
    Int32Field event;
    Operation routine;
};
struct Ex_HandlerTable {
    Int32Field count;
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
// left 0. Nothing happens for an empty variable; a block without a table is only freed.
void releaseObject(Handle handle);

// Raw memory: records handed to the system, event blocks, handler tables (read-write) and
// window-procedure thunks (executable).
void* allocRawMemory(std::size_t size);
void* allocExecutableMemory(std::size_t size);
bool freeRawMemory(void* address);

// Word helpers used where the layer hands handles and records around by address. Address 0 reads 0,
// is not written, and copies as no block (null).
Word readDword(const void* address);
void* storeDword(void* address, Word value);
Word exchangeDword(Word value, Word* variable);
inline Handle addressOf(void*& variable) { return &variable; }
void* copyRectFromAddress(const void* address);   // four 32-bit values; caller frees (rtFree)
void* copySizeFromAddress(const void* address);   // two 32-bit values; caller frees (rtFree)

}  // namespace ex
