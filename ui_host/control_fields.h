// The record every control class starts with (fields 1-28), the control types and the event block: the
// part of a control that the host reads and writes itself (hit tests, composition, input, events). The
// control classes that build on it are in ui_controls (control_record.h).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Control field 13.
enum Ex_ControlType : std::int32_t {
    CtlCaptionButton = 1,
    CtlButton = 2,
    CtlLabel = 3,
    CtlPicture = 4,
    CtlMenuRow = 20,
    CtlSurfaceless = 21,
    CtlSkinButton = 23,
};

// An event sent or posted to a control through its host window (a raw-memory block, freed by the
// receiver).
struct Ex_EventBlock {
    Uint32Field message;
    WPARAM wParam;
    LPARAM lParam;
};
static_assert(sizeof(Ex_EventBlock) == 3 * sizeof(Word));

// Fields 1-28, shared by every control class; a class's own fields follow from 29. Links name other
// controls by handle. `destroy` sets exactly these fields to 0.
struct Ex_Control {
    Operation* table;
    HWND window;                          // 1  the host's window
    Handle self;                          // 2  0: never created, or destroyed
    Handle parent;                        // 3  0: directly on the host
    Int32Field visible;                   // 4
    Int32Field disabled;                  // 5
    Int32Field focusable;                 // 6
    Int32Field redrawEnabled;             // 7
    HCURSOR cursor;                       // 8
    Ex_HandlerTable* handlers;            // 9  raw memory (object_model.h)
    Ex_RectF* bounds;                     // 10 member record; host client coordinates
    rt::TextValue tipText;                // 11
    rt::TextValue tag;                    // 12
    Int32Field type;                      // 13 Ex_ControlType
    Handle firstChild;                    // 14
    Handle lastChild;                     // 15
    Handle prevSibling;                   // 16
    Handle nextSibling;                   // 17
    Int32Field transitionStep;            // 18
    Gdiplus::GpBitmap* bitmap;            // 19 the control's surface
    Gdiplus::GpGraphics* graphics;        // 20 graphics on field 19
    Handle host;                          // 21
    Int32Field alpha;                     // 22
    Gdiplus::GpImage* snapshot;           // 23
    Int32Field transitionPeriod;          // 24 ms
    void* boundObject;                    // 25
    Ex_RectF* previousBounds;             // 26 member record
    Int32Field transitionSteps;           // 27
    Int32Field transitionKind;            // 28
};
EX_FIELD_AT(Ex_Control, window, 1);
EX_FIELD_AT(Ex_Control, self, 2);
EX_FIELD_AT(Ex_Control, parent, 3);
EX_FIELD_AT(Ex_Control, visible, 4);
EX_FIELD_AT(Ex_Control, disabled, 5);
EX_FIELD_AT(Ex_Control, focusable, 6);
EX_FIELD_AT(Ex_Control, redrawEnabled, 7);
EX_FIELD_AT(Ex_Control, cursor, 8);
EX_FIELD_AT(Ex_Control, handlers, 9);
EX_FIELD_AT(Ex_Control, bounds, 10);
EX_FIELD_AT(Ex_Control, tipText, 11);
EX_FIELD_AT(Ex_Control, tag, 12);
EX_FIELD_AT(Ex_Control, type, 13);
EX_FIELD_AT(Ex_Control, firstChild, 14);
EX_FIELD_AT(Ex_Control, lastChild, 15);
EX_FIELD_AT(Ex_Control, prevSibling, 16);
EX_FIELD_AT(Ex_Control, nextSibling, 17);
EX_FIELD_AT(Ex_Control, transitionStep, 18);
EX_FIELD_AT(Ex_Control, bitmap, 19);
EX_FIELD_AT(Ex_Control, graphics, 20);
EX_FIELD_AT(Ex_Control, host, 21);
EX_FIELD_AT(Ex_Control, alpha, 22);
EX_FIELD_AT(Ex_Control, snapshot, 23);
EX_FIELD_AT(Ex_Control, transitionPeriod, 24);
EX_FIELD_AT(Ex_Control, boundObject, 25);
EX_FIELD_AT(Ex_Control, previousBounds, 26);
EX_FIELD_AT(Ex_Control, transitionSteps, 27);
EX_FIELD_AT(Ex_Control, transitionKind, 28);
inline constexpr int kControlFieldCount = 28;
static_assert(sizeof(Ex_Control) == (kControlFieldCount + 1) * sizeof(Word));

// The control a handle names; null for a null handle (a handle whose variable is empty gives null too).
inline Ex_Control* controlOf(Handle control) {
    return control ? static_cast<Ex_Control*>(*control) : nullptr;
}
// The control after this one in its list; null at the end of the list and for a control that is gone.
// A walk that lets a control hear of something reads this first: the control may be released then.
inline Handle nextSiblingOf(Handle control) {
    const Ex_Control* c = controlOf(control);
    return c ? c->nextSibling : nullptr;
}
// The numbers by which the shared routines of object_model.h reach these fields.
EX_FIELD_AT(Ex_Control, parent, kControlParent);
EX_FIELD_AT(Ex_Control, handlers, kControlHandlers);
EX_FIELD_AT(Ex_Control, type, kControlType);
EX_FIELD_AT(Ex_Control, firstChild, kControlFirstChild);
EX_FIELD_AT(Ex_Control, nextSibling, kControlNextSibling);
EX_FIELD_AT(Ex_Control, boundObject, kControlBoundObject);

}  // namespace ex
