// The host's window procedure: every message of an attached window arrives here through the thunk,
// with the host's handle in place of the window handle. The message hook (host field 53) sees each
// message first; the host then routes window messages to its own operations and to its windowless
// controls, answers the layer's private messages (private_messages.h) and hands everything else to
// the window procedure it replaced (field 3), always through CallWindowProcW.
#pragma once
#include <windows.h>

#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Slot 2, installed through the thunk; never called directly. Besides the system's messages it
// answers the layer's own: Ex_MsgEvent (the receiver frees the event block, raw memory),
// Ex_MsgInvalidate (the rectangle stays the sender's), Ex_MsgPostedInvalidate (the layer's own posted
// copy of a rectangle, which the host frees), Ex_MsgMoved, Ex_MsgSetHotKey, Ex_MsgFocusIn and
// Ex_MsgPresent. The blocks of Ex_MsgEvent and Ex_MsgPostedInvalidate are freed also when the message
// hook answers the message. A double click reaches the controls as WM_LBUTTONDOWN with
// Ex_DoubleClickCode and never reaches the replaced procedure as WM_LBUTTONDBLCLK. The host detaches
// on WM_DESTROY, or on WM_NCDESTROY at the latest when the message hook took WM_DESTROY. Nothing
// waits for a redraw-queue flush in progress: messages are passed on at once.
LRESULT CALLBACK windowProc(Handle host, UINT message, WPARAM wParam, LPARAM lParam);

// Slot 3: hands a copy of the rectangle to the host's redraw queue with the mode (0 append, 1 at
// once, 2 in front); the copy is freed afterwards. Nothing for a null rectangle.
void queueRedraw(Handle host, const Ex_RectF* rect, Word mode);

// Builds an Ex_EventBlock and sends Ex_MsgEvent with the control and the block to the control's
// window; the receiving host frees the block. Nothing for a null control or a window without a host.
void sendControlEvent(Handle control, UINT message, WPARAM wParam, LPARAM lParam);

// Frees what one of the layer's messages carries for its receiver: the event block of Ex_MsgEvent,
// the rectangle copy of Ex_MsgPostedInvalidate; nothing for any other message.
void releaseCarriedBlock(UINT message, LPARAM lParam);

// BeginPaint, copy of the paint rectangle from the back buffer to the window DC, EndPaint.
void paintFromBackBuffer(HWND window, HDC windowDc, HDC bufferDc);

// New block holding the NUL-terminated UTF-16 string at the address, terminator included (null for a
// null address).
rt::ByteBlock* utf16BytesFromPointer(const wchar_t* text);

// Asks the system for mouse notifications (TrackMouseEvent, record size, flags, window, hover time
// 0): 1 when it accepted.
Word trackMouse(HWND window, DWORD flags);

}  // namespace ex
