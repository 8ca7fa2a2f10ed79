/*
 * Builds the host's class table for each of the two revisions and releases the member records a
 * host owns. Both tables get the same routines: the window procedure is stored as a system
 * routine, and the input, animation and event slots are filled by their own modules.
 * releaseHostMembers frees fields 34, 40 and 46-51, clearing the pointers it frees directly.
 */
#include "host_record.h"

#include "platform/runtime/memory.h"
#include "ui_host/host.h"
#include "ui_host/host_animation.h"
#include "ui_host/host_events.h"
#include "ui_host/host_input.h"
#include "ui_host/host_paint.h"
#include "ui_host/host_wndproc.h"

namespace ex {

namespace {
// Frees every element of an array with `free`, then the array.
template <class Free>
void releaseArray(rt::ValueArray*& array, Free free) {
    std::intptr_t* items = rt::arrayItems(array);
    for (std::size_t i = 0, n = rt::arrayCount(array); i < n; ++i) free(items[i]);
    rt::release(array);
    array = nullptr;
}

// The host's table for a revision: both revisions have the same operations.
ClassTable<HostSlotCount> hostClassTable(UiModule& module) {
    auto table = classTable<HostSlotCount>(module, "Ex_Host", op(&releaseHostMembers), nullptr);
    // The system calls this routine through the thunk, passing the host's handle in place of the
    // window.
    storeSystemRoutine(table, kHostWindowProcSlot, &windowProc);
    table.slots[HostQueueRedraw] = op(&queueRedraw);
    table.slots[HostDetach] = op(&detach);
    table.slots[HostHandleSize] = op(&handleSize);
    table.slots[HostAttachToWindow] = op(&attachToWindow);
    table.slots[HostFrameStyle] = op(&frameStyle);
    table.slots[HostPaintAll] = op(&paintAll);
    table.slots[HostLayoutCaption] = op(&layoutCaption);
    table.slots[HostSetFrameColor] = op(&setFrameColor);
    fillHostInputSlots(table);
    fillHostAnimationSlots(table);
    fillHostEventSlots(table);
    return table;
}
}  // namespace

ClassTable<HostSlotCount> hostClassTables[2] = {hostClassTable(uiRevision1),
                                                hostClassTable(uiRevision2)};

Word releaseHostMembers(void* object) {
    auto* host = static_cast<Ex_Host*>(object);
    rt::release(host->size);
    host->size = nullptr;
    rt::release(host->nineGrid);
    host->nineGrid = nullptr;
    releaseArray(host->hotKeys, [](std::intptr_t entry) {
        rt::release(reinterpret_cast<void*>(entry));
    });
    releaseArray(host->captionButtons, [](std::intptr_t button) {
        // releaseObject takes a handle, the address of a variable holding the object, so each
        // element is copied into a local variable to have one.
        void* variable = reinterpret_cast<void*>(button);
        releaseObject(&variable);
    });
    releaseObject(&host->icon);
    releaseObject(&host->title);
    releaseObject(&host->redrawQueue);
    // The record owns its text, so the text is freed first, and only when the record exists.
    if (host->toolInfo) rt::release(host->toolInfo->text);
    rt::release(host->toolInfo);
    host->toolInfo = nullptr;
    return 0;
}

}  // namespace ex
