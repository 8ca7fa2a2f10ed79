// The routines a host's owner hooks into it (host fields 52-64), the host's own cursor, and its deep
// copy. Each setter stores the routine's address unchecked; 0 removes it. Nothing is called or
// repainted when a routine is set: the host reads the fields when the events happen.
#pragma once
#include <windows.h>

#include "ui_host/host_record.h"
#include "ui_host/object_model.h"

namespace ex {

// Slot 23: field 39 = the cursor. With `isHandle` the value is a cursor handle; otherwise it is a
// system cursor id (IDC_HAND is 32649) loaded with LoadCursorW, and an id the system does not know
// stores 0 (the window then shows no cursor of its own).
void setCursor(Handle host, Word cursor, Word isHandle);

// Slots 24-36, in slot order. Arguments the host calls each routine with:
//   paint (window, graphics of the back buffer, width, height), field 52;
//   message hook (window, message, wParam, lParam) -> result, -1 passes the message on, field 53;
//   size (window, width, height), field 64;
//   the rest (window, control handle, wParam, lParam, control type): mouse down 54, mouse up 55,
//   click 56, double click 57, right down 58, right up 59, mouse leave 61 (slot 33), mouse enter 60
//   (slot 34), focus 62, blur 63.
void setPaintHandler(Handle host, Operation routine);
void setMessageHook(Handle host, Operation routine);
void setSizeHandler(Handle host, Operation routine);
void setMouseDownHandler(Handle host, Operation routine);
void setMouseUpHandler(Handle host, Operation routine);
void setClickHandler(Handle host, Operation routine);
void setDoubleClickHandler(Handle host, Operation routine);
void setRightDownHandler(Handle host, Operation routine);
void setRightUpHandler(Handle host, Operation routine);
void setMouseLeaveHandler(Handle host, Operation routine);
void setMouseEnterHandler(Handle host, Operation routine);
void setFocusHandler(Handle host, Operation routine);
void setBlurHandler(Handle host, Operation routine);

// Slot 1: a new host block holding a deep copy of the host. Settings, routines and the cursor are
// copied as values; the member records and objects (fields 34, 40, 46-51) are new copies made by
// their own classes' rules, so releasing either host frees only its own. The copy is a detached
// host that shares no window or system object with the original: window, former procedure, thunk,
// DCs, bitmaps, graphics, images, region, tooltip window, fade buffer and the links into the
// original's control tree are left 0. It can be attached to a window of its own.
void* cloneHost(void* host);

// Stores the operations above in slots 1 and 23-36 of a host class table.
void fillHostEventSlots(ClassTable<HostSlotCount>& table);

}  // namespace ex
