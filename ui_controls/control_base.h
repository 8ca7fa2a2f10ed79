// The windowless control base: the operations that every control class carries in slots 2-39, the
// tree links and z-order, moving and resizing, subscriptions, events sent through the host window,
// the transition mechanism and the paint protocol every class's paint routine follows.
//
// A control lives on a host attached to a window; it owns a 32-bit ARGB GDI+ bitmap of its own size
// into which its class paints, and the host composes that bitmap into its back buffer. Controls form
// a tree: the host keeps the list of top-level controls, each control the list of its children; list
// order is drawing order, the last on top.
//
// Every operation takes the control's handle first. A control that was built but never created (or
// was destroyed) stores what its setters are given, but nothing reaches a host: no event is sent or
// posted, no window is notified.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/runtime/values.h"
#include "ui_controls/control_record.h"
#include "ui_host/class_tables.h"
#include "ui_host/control_args.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Where a control is linked: a control's handle, the host's window, or nothing.
struct ControlParent {
    Word value = 0;
    ControlParent() = default;
    ControlParent(std::nullptr_t) {}
    ControlParent(HWND window) : value(reinterpret_cast<Word>(window)) {}
    ControlParent(Handle control) : value(reinterpret_cast<Word>(control)) {}
};

// The routine a control class keeps in slot 40: (control, control, message, wParam, lParam) ->
// answer; -1 = not handled.
using HandleMessageRoutine = Word (*)(Handle, Handle, Word, Word, Word);

namespace control {

// Every operation can be called by its slot number (callMethod): its arguments are words. An optional
// argument is a pair (value, given); left out, both are 0 ("not given"). Where the arguments do not fit
// a call by number they travel in a record (ControlOptions, BoundsArgs of control_args.h).

// What createControl is given beside parent, rectangle and type; every member left empty is not given.
struct ControlOptions {
    std::optional<bool> visible;                  // default false (each class passes its own)
    std::optional<bool> focusable;                // default true
    std::optional<Word> cursorId;                 // a system cursor id; default none
    std::optional<std::int32_t> transitionPeriod; // ms per step; default 0
    std::optional<std::int32_t> transitionSteps;  // default 0
    std::optional<std::int32_t> transitionKind;   // default 0 (cross-fade)
};

// Slot 2. Creates the control under a host window or a created parent control: stores the rectangle,
// type and options, links it last in its list, makes its surface (the rectangle's size truncated to
// whole pixels, at least 1 x 1; 1 x 1 for CtlSurfaceless), then sends it WM_CREATE (bitmap, graphics)
// and WM_PAINT (bitmap, graphics). Returns the handle, or 0 when the parent is neither a window with a
// host nor a created control of the host of that control's window, or when the surface cannot be
// made; the control then stays not created, keeps what its setters and subscriptions gave it, and
// can be created again. On a created control it returns the handle and changes nothing, also when it
// is called through another variable holding the same object (bindObjectToControl): the answer is
// then the control's own handle (field 2). `options` may be null.
Handle createControl(Handle self, ControlParent parent, const Ex_RectF* bounds, Word type,
                     const ControlOptions* options);
Handle handle(Handle self);       // slot 3: field 2
HWND hostWindow(Handle self);     // slot 4: field 1
Handle parent(Handle self);       // slot 5: field 3
// Slot 6. Relinks the control as the last child of a control, or (0 or the host's window) as the last
// top-level control, then invalidates. Nothing when it is the current parent, for a control that is
// not created, for a window other than the host's, for a control of another host, and for the control
// itself or one of its descendants.
void setParent(Handle self, ControlParent newParent);
// Slot 7. Hides and invalidates the control, destroys its descendants first, gives its class
// WM_DESTROY, stops its transition, clears the host's references to it (pressed, focused, hovered,
// focus cue; its mouse capture is released and its hot key removed), unlinks it, releases its texts,
// GDI+ objects and handler table and sets fields 1-28 to 0, except the rectangle records of fields 10
// and 26, which stay with the object until its class's releaseMembers. Nothing for a control that is
// not created.
void destroy(Handle self);
// Slot 8: a new copy of the rectangle (the caller frees it, rt::release); with `newBounds`, first
// setBounds with its values truncated to whole pixels.
Ex_RectF* bounds(Handle self, const Ex_RectF* newBounds = nullptr);
Word visible(Handle self, Word value = 0, Word given = 0);     // slot 9: field 4
Word disabled(Handle self, Word value = 0, Word given = 0);    // slot 10: field 5
Word focusable(Handle self, Word value = 0, Word given = 0);   // slot 11: field 6
Word hasFocus(Handle self);                                    // slot 12: 1 or 0
void requestRedraw(Handle self);   // slot 13: WM_PAINT (0, 0) to the class through sendEvent
void invalidate(Handle self);      // slot 14: the host recomposes the rectangle when it gets to it
// Slot 15. Values not given are the current ones (truncated); changes of 1e-7 or less do nothing.
// Null moves nothing.
void setBounds(Handle self, const BoundsArgs* args);
inline void setBounds(Handle self, const BoundsArgs& args) { setBounds(self, &args); }
// Slot 16: a copy of the tip text (the caller frees it); with a text given, stores a copy first, and
// with `update` given and not 0 shows it at once (slot 17).
rt::TextValue tipText(Handle self, const char* text = nullptr, Word given = 0, Word update = 0,
                      Word updateGiven = 0);
void updateTooltip(Handle self, const char* text);                 // slot 17: the host's updateTooltip
void subscribe(Handle self, Word event, Operation routine);        // slot 18
Handle passThrough(Handle self);                                   // slot 19
// Slot 20: field 22; a given alpha is stored and announced, and invalidates unless redraw is given 0.
Word alpha(Handle self, Word value = 0, Word given = 0, Word redraw = 0, Word redrawGiven = 0);
// Slot 21: field 27 (steps); stores the given steps and period (field 24).
Word transition(Handle self, Word steps = 0, Word stepsGiven = 0, Word period = 0,
                Word periodGiven = 0);
Word transitionPeriod(Handle self, Word ms = 0, Word given = 0);   // slot 22: field 24
Word transitionStep(Handle self);                                  // slot 23: field 18
Word transitionKind(Handle self, Word kind = 0, Word given = 0);   // slot 24: field 28
// Slot 25: the event goes through the host window (Ex_MsgEvent, sent); the answer is the class's.
// A control that is not created, or whose window has no host, gets nothing and the answer is 0.
Word sendEvent(Handle self, Word message, Word wParam, Word lParam);
// Slot 26: the same, posted; the event arrives when the host window handles the message. Nonzero
// when it was posted; an event that cannot be posted is dropped with its block.
Word postEvent(Handle self, Word message, Word wParam, Word lParam);
// Slot 27: field 8; a given value is a cursor handle (isHandle given and not 0) or a system cursor id.
HCURSOR cursor(Handle self, Word value = 0, Word given = 0, Word isHandle = 0, Word isHandleGiven = 0);
rt::TextValue tag(Handle self, const char* text = nullptr, Word given = 0);   // slot 28: a copy
// Slots 29-32: x, y, width, height truncated; a given value that differs by more than 1e-7 is set
// alone (setBounds, redraw 1).
Word left(Handle self, Word value = 0, Word given = 0);
Word top(Handle self, Word value = 0, Word given = 0);
Word width(Handle self, Word value = 0, Word given = 0);
Word height(Handle self, Word value = 0, Word given = 0);
// Slot 33: position 2 makes the control the first of its list (drawn below its siblings), any other
// (default 1) the last (on top); invalidates unless redraw is given 0.
void setZOrder(Handle self, Word position = 0, Word positionGiven = 0, Word redraw = 0,
               Word redrawGiven = 0);
void unlink(Handle self);          // slot 34
void suspendRedraw(Handle self);   // slot 35
void resumeRedraw(Handle self);    // slot 36
// Slot 37: one step of a running transition; the system calls it for timer id = handle + 1.
void CALLBACK transitionTick(HWND window, UINT message, UINT_PTR timerId, DWORD time);
Word beforePaint(Handle self, Ex_PaintState* state);   // slot 38: empty
Word afterPaint(Handle self, Ex_PaintState* state);    // slot 39: empty

}  // namespace control

// For each control of the chain: its descendants first, then its destroy (slot 7).
void destroyControlTree(Handle first);
// Posts the host window a request to recompose the control's rectangle (default mode: at once). The
// message (Ex_MsgPostedInvalidate) carries its own copy of the rectangle, which the host frees, so the
// control may change or go away before the request is handled. Nothing is posted for a window without
// a host.
void postInvalidateControl(HWND window, Handle control, Word mode = 1);
// Moves every descendant's rectangle by (-dx, -dy), in each descendant's own record.
void offsetChildRects(Handle control, int dx, int dy);
// Fills the paint state and prepares the control's surface (see the paint protocol in
// control_base.cpp); false, with nothing done, for a control without window or host.
bool beginControlPaint(Handle control, Ex_PaintState& state, const Ex_RectF* rect = nullptr,
                       bool erase = false);
bool preparePaintState(Handle control, Ex_PaintState& state, const Ex_RectF& rect);
void endControlPaint(Handle control, Ex_PaintState& state);
// Host field 36: the control that shows the keyboard-focus cue.
Handle getFocusCueControl(Handle host);
// SetTimer without a timer routine: WM_TIMER reaches the host, which gives it to the control whose
// handle is the id.
UINT_PTR setTimer(HWND window, UINT_PTR id, UINT period);

// Stores the base's operations in slots 2-39 of a control class's table.
void fillControlBaseSlots(Operation* slots);
// A control class's table for the revision: slots 0 and 1 of the class, 2-39 of the base, 40 the
// class's handleMessage; the class fills its own slots after that.
template <std::size_t N>
ClassTable<N> controlClassTable(UiModule& module, const char* name, Operation releaseMembers,
                                Operation clone, HandleMessageRoutine handleMessage) {
    static_assert(N > SlotHandleMessage, "a control class has slots 0-40 at least");
    ClassTable<N> table = classTable<N>(module, name, releaseMembers, clone);
    fillControlBaseSlots(table.slots);
    table.slots[SlotHandleMessage] = op(handleMessage);
    return table;
}

}  // namespace ex
