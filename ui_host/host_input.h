// The host's input: which windowless control a mouse, key or mnemonic message concerns, the host's
// hover, capture and focus records (fields 5, 6, 7, 8, 36), clicks, the layer's control events, the
// host's event routines (fields 54-63), moving the window by its background, resizing it by its
// border, Tab, Enter, Space and mnemonic keys, and the host's single tooltip tool.
//
// Controls are read through the control record shared by every class (fields 1-28) and reached
// through dispatchControlEvent: this file links no control class. Bounds are in the host window's client coordinates, which are its window
// coordinates (the host leaves no non-client area), so one point is tested against every level of the
// tree.
//
// A delivered event may run code that destroys controls or the window itself (a click handler that
// closes its window). Every control handle is therefore checked against the host's tree again before
// it is used after such a delivery; a control that has gone gets nothing more.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui_host/class_tables.h"
#include "ui_host/geometry.h"
#include "ui_host/host_record.h"
#include "ui_host/object_model.h"

namespace ex {

namespace host {

// The host operations of this file, in the host's class table (first argument the host's handle).
// Slot 4: deletes the tool and, when the text (an address of a text, or -1 for the control's tip
// text, field 11) is not empty, shows it over the control's rectangle. Nothing for control 0 or a
// control that is not on this host.
Word updateTooltip(Handle host, Handle control, Word text);
// Slot 6, WM_SYSCHAR: 1 when a hot key clicked a control, else 0.
Word handleMnemonic(Handle host, Word message, Word wParam, Word lParam);
// Slot 7, WM_KEYDOWN: the focused control first, then Tab, Enter and Space.
Word handleKey(Handle host, Word message, Word wParam, Word lParam);
// Slot 10: registers (key not 0), changes or removes (key 0) the control's mnemonic key; 1.
Word setHotKey(Handle host, Handle control, Word key);
// Slot 11: WM_MOUSEMOVE, WM_LBUTTONDOWN (also with wParam Ex_DoubleClickCode), WM_LBUTTONUP,
// WM_RBUTTONDOWN, WM_RBUTTONUP.
Word handleMouse(Handle host, Word message, Word wParam, Word lParam);
// Slot 12: 1 when the message was used by the resize border.
Word handleResizeBorder(Handle host, Word message, Word lParam);
// Slot 14: field 31 (1: pressing the background moves the window), stored first when given.
Word dragMove(Handle host, Word value, Word given);
// Slot 19: gives a visible, enabled, focusable control of this host (not a caption button) the focus;
// `byKeyboard` (given and not 0) also makes it show the focus cue.
Word setFocus(Handle host, Handle control, Word byKeyboard, Word given);

}  // namespace host

// Stores the operations above in slots 4, 6, 7, 10, 11, 12, 14 and 19 of a host class table.
void fillHostInputSlots(ClassTable<HostSlotCount>& table);

// The deepest visible, enabled control under the point, walking the chain backwards from `last`
// (the topmost) and into each hit control's children; 0 when none is hit.
Handle controlFromPoint(Handle last, int x, int y);
// 1 when x ≥ left − 1e-7, y ≥ top − 1e-7, x < right − 1e-7 and y < bottom − 1e-7.
Word rectContainsPoint(const Ex_RectF& rect, int x, int y);
// x and y of a mouse message's lParam, with their signs.
int lowWordSigned(Word value);
int highWordSigned(Word value);
// Takes the keyboard focus for the window from whichever window has it.
void focusWindow(HWND window);
// The sizing edge (WMSZ_LEFT 1 … WMSZ_BOTTOMRIGHT 8, 0 = none) of a point of a width × height window:
// 8 pixels at the top and on the left, 9 on the right and at the bottom, corner cells 10 wide on the
// left. Sets the sizing cursor of the zone.
int resizeHitTest(Word lParam, int width, int height);
// Field 3 of the control.
Handle getControlParent(Handle control);
// Field 13 of the control (its Ex_ControlType); 0 for no control.
Word getControlType(Handle control);
// The rectangle as whole-pixel edges (truncated toward zero) written into `target`; returns a new copy
// of it (the caller frees it, rt::release).
Ex_Rect* rectFromRectF(const Ex_RectF& rect, Ex_Rect& target);

// Sends the tooltip window one of the tool messages (TTM_ADDTOOLW, TTM_DELTOOLW, TTM_NEWTOOLRECTW,
// TTM_UPDATETIPTEXTW) with the host's tool: the wide form of the record, its GBK text converted to
// UTF-16 with code page 936, so that the tip reads the same whatever the system's code page.
void sendToolMessage(HWND tooltip, UINT message, const Ex_ToolInfo& tool);

// True when the control is linked into the host's tree (top level or below). Only live controls are
// read on the way, so any value may be asked about, also a handle whose control is gone.
bool isHostControl(Handle host, Handle control);

// Posted control messages that a host window may still have in its queue when the host detaches: an
// Ex_MsgEvent carries an event block (raw memory) and an Ex_MsgPostedInvalidate its own copy of the
// rectangle (rt::allocate); the window procedure frees both after handling them. `detach` calls this
// before the window goes, so that neither is lost with the window. A posted Ex_MsgInvalidate stays in
// the queue: its rectangle is the sender's.
void drainPendingControlMessages(HWND window);

}  // namespace ex
