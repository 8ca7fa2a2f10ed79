// Compiled, not run, by compile_checks.cmake: case 0 is the layer's own use and must compile; every
// other case stores a routine where it would be called with the wrong convention and must not.
#include "ui_controls/control_record.h"
#include "ui_host/host_record.h"
#include "ui_host/host_wndproc.h"

namespace {

using namespace ex;

Word layerRoutine(Handle, Word) { return 0; }
Word CALLBACK stdcallRoutine(Handle, Word) { return 0; }
void CALLBACK stdcallPaint(HWND, Gdiplus::GpGraphics*, Word, Word) {}
void CALLBACK timerProcedure(HWND, UINT, UINT_PTR, DWORD) {}
void cdeclTimerProcedure(HWND, UINT, UINT_PTR, DWORD) {}

[[maybe_unused]] void check(ClassTable<41>& table, Ex_Host& host, Handle control) {
#if CHECK_CASE == 0
    table.slots[3] = op(&layerRoutine);
    host.paintHandler = op(&layerRoutine);
    storeSystemRoutine(table, kTransitionTickSlot, &timerProcedure);
    TIMERPROC tick = systemRoutine(control, kTransitionTickSlot);
    (void)tick;
#elif CHECK_CASE == 1
    // A timer procedure in a slot that callMethod calls.
    table.slots[3] = op(&timerProcedure);
#elif CHECK_CASE == 2
    // The host's own window procedure, which the system calls behind the thunk.
    table.slots[3] = op(&windowProc);
#elif CHECK_CASE == 3
    // A CALLBACK routine of the layer's own shape (the 64-bit build cannot tell it from cdecl).
    table.slots[3] = op(&stdcallRoutine);
#elif CHECK_CASE == 4
    // A CALLBACK routine in a host routine field, which callAddress calls (32-bit build only).
    host.paintHandler = op(&stdcallPaint);
#elif CHECK_CASE == 5
    // A cdecl routine where the system calls a CALLBACK timer procedure (32-bit build only).
    storeSystemRoutine(table, kTransitionTickSlot, &cdeclTimerProcedure);
#endif
    (void)table, (void)host, (void)control;
}

}  // namespace
