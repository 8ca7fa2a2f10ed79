#include "ui_host/host_events.h"

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/runtime/value_array.h"
#include "ui_host/redraw_queue.h"

namespace ex {

namespace {

// Stores a routine in the host field the member names.
template <Operation Ex_Host::*field>
void storeRoutine(Handle handle, Operation routine) {
    if (Ex_Host* host = hostOf(handle)) host->*field = routine;
}

// A new block holding a copy of the record; null for null.
template <class T>
T* copyRecord(const T* record) {
    if (!record) return nullptr;
    auto* copy = static_cast<T*>(rt::allocate(sizeof(T)));
    *copy = *record;
    return copy;
}

// The deep copy of a member object made by its own class (slot 1); 0 for no object or no clone.
void* cloneMember(void* object) {
    if (!object) return nullptr;
    using Clone = void* (*)(void*);
    Operation clone = reinterpret_cast<Operation*>(*static_cast<Word*>(object))[kSlotClone];
    return clone ? reinterpret_cast<Clone>(clone)(object) : nullptr;
}

// A new array of the same length whose entries are made from the original's by `copy`.
template <class Copy>
rt::ValueArray* copyEntries(const rt::ValueArray* array, Copy copy) {
    rt::ValueArray* result = rt::copyArray(array);
    if (!result) return rt::makeArray();
    std::intptr_t* items = rt::arrayItems(result);
    for (std::size_t i = 0, n = rt::arrayCount(result); i < n; ++i)
        items[i] = reinterpret_cast<std::intptr_t>(copy(reinterpret_cast<void*>(items[i])));
    return result;
}

}  // namespace

void setCursor(Handle handle, Word cursor, Word isHandle) {
    Ex_Host* host = hostOf(handle);
    if (!host) return;
    if (isHandle)
        host->cursor = reinterpret_cast<HCURSOR>(cursor);
    else   // only 1-0xFFFF are ids; anything else would be read as the address of a name
        host->cursor = cursor > 0 && cursor <= 0xFFFF
                           ? LoadCursorW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(cursor)))
                           : nullptr;
}

void setPaintHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::paintHandler>(h, r); }
void setMessageHook(Handle h, Operation r) { storeRoutine<&Ex_Host::messageHook>(h, r); }
void setSizeHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::sizeHandler>(h, r); }
void setMouseDownHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::mouseDownHandler>(h, r); }
void setMouseUpHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::mouseUpHandler>(h, r); }
void setClickHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::clickHandler>(h, r); }
void setDoubleClickHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::doubleClickHandler>(h, r); }
void setRightDownHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::rightDownHandler>(h, r); }
void setRightUpHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::rightUpHandler>(h, r); }
void setMouseLeaveHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::mouseLeaveHandler>(h, r); }
void setMouseEnterHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::mouseEnterHandler>(h, r); }
void setFocusHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::focusHandler>(h, r); }
void setBlurHandler(Handle h, Operation r) { storeRoutine<&Ex_Host::blurHandler>(h, r); }

void* cloneHost(void* object) {
    const auto* host = static_cast<const Ex_Host*>(object);
    auto* copy = static_cast<Ex_Host*>(rt::allocate(sizeof(Ex_Host)));
    *copy = *host;

    // Detaching frees the window's system objects, so a copy that shared them would free them
    // under the original (or the original under it): the copy starts detached and owns none.
    copy->window = nullptr;
    copy->self = nullptr;
    copy->oldWndProc = nullptr;
    copy->thunk = nullptr;
    copy->focusedControl = copy->hoveredControl = copy->pressedControl = nullptr;
    copy->focusCueControl = nullptr;
    copy->firstChild = copy->lastChild = nullptr;
    copy->capturing = copy->busy = copy->mouseTracking = 0;
    copy->windowDc = copy->bufferDc = copy->backgroundDc = copy->fadeDc = nullptr;
    copy->bufferBitmap = copy->bufferOldBitmap = nullptr;
    copy->backgroundBitmap = copy->backgroundOldBitmap = nullptr;
    copy->fadeBitmap = copy->fadeOldBitmap = nullptr;
    copy->fadeAlpha = 0;
    copy->bufferGraphics = nullptr;
    copy->backgroundSource = nullptr;
    copy->backgroundImage = nullptr;
    copy->clipRegion = nullptr;
    copy->tooltipWindow = nullptr;

    copy->size = copyRecord(host->size);
    copy->nineGrid = copyRecord(host->nineGrid);
    copy->hotKeys = copyEntries(host->hotKeys, [](void* entry) {
        return copyRecord(static_cast<const Ex_HotKey*>(entry));
    });
    copy->captionButtons = copyEntries(host->captionButtons, cloneMember);
    copy->icon = cloneMember(host->icon);
    copy->title = cloneMember(host->title);
    copy->redrawQueue = cloneMember(host->redrawQueue);
    // The queue's copy must not draw into the original's window and buffer.
    callMethod(addressOf(copy->redrawQueue), QueueInit, 0, 0, 0);
    copy->toolInfo = copyRecord(host->toolInfo);
    if (copy->toolInfo) {
        copy->toolInfo->window = nullptr;
        copy->toolInfo->text = rt::copyText(host->toolInfo->text);
    }
    return copy;
}

void fillHostEventSlots(ClassTable<HostSlotCount>& table) {
    table.slots[HostClone] = op(&cloneHost);
    table.slots[HostSetCursor] = op(&setCursor);
    table.slots[HostSetPaintHandler] = op(&setPaintHandler);
    table.slots[HostSetMessageHook] = op(&setMessageHook);
    table.slots[HostSetSizeHandler] = op(&setSizeHandler);
    table.slots[HostSetMouseDownHandler] = op(&setMouseDownHandler);
    table.slots[HostSetMouseUpHandler] = op(&setMouseUpHandler);
    table.slots[HostSetClickHandler] = op(&setClickHandler);
    table.slots[HostSetDoubleClickHandler] = op(&setDoubleClickHandler);
    table.slots[HostSetRightDownHandler] = op(&setRightDownHandler);
    table.slots[HostSetRightUpHandler] = op(&setRightUpHandler);
    table.slots[HostSetMouseLeaveHandler] = op(&setMouseLeaveHandler);
    table.slots[HostSetMouseEnterHandler] = op(&setMouseEnterHandler);
    table.slots[HostSetFocusHandler] = op(&setFocusHandler);
    table.slots[HostSetBlurHandler] = op(&setBlurHandler);
}

}  // namespace ex
