// The host of one window: its record of 64 numbered fields, the style bits, the member records and the
// slot numbers of its class table. Every part of the layer reads and writes these fields by number, so
// each one is pinned at compile time.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>

#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"
#include "ui_host/class_tables.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// The window property that leads from an attached window to its host's handle.
inline constexpr wchar_t kHostProperty[] = L"Ex_Wnd_Control";

// Caption and frame bits of host field 24. Bits 32, 64, 128 and 256 each add a caption button of that
// kind without an action of its own.
enum Ex_HostStyle : std::uint32_t {
    StyleIcon = 1,
    StyleTitle = 2,
    StyleCloseButton = 4,
    StyleMaximizeButton = 8,
    StyleMinimizeButton = 16,
    StyleFrame = 512,
    StyleAutoCaption = 1024,
};

// One mnemonic key of a control (entries of host field 46); only the key's low byte is compared.
struct Ex_HotKey {
    Handle control;
    Int32Field key;
};

// The host's tooltip tool (host field 51), in the layout of the system's ANSI tool-information record
// (TOOLINFOA up to lParam). The record owns its text (GBK). The tooltip window is given the wide form
// of it (sendToolMessage, host_input.h), with the text converted from GBK.
struct Ex_ToolInfo {
    UINT size;
    UINT flags;
    HWND window;
    UINT_PTR toolId;
    Ex_Rect rect;
    HINSTANCE instance;
    rt::TextValue text;
    LPARAM appValue;
};
static_assert(offsetof(Ex_ToolInfo, size) == offsetof(TOOLINFOA, cbSize) &&
              offsetof(Ex_ToolInfo, flags) == offsetof(TOOLINFOA, uFlags) &&
              offsetof(Ex_ToolInfo, window) == offsetof(TOOLINFOA, hwnd) &&
              offsetof(Ex_ToolInfo, toolId) == offsetof(TOOLINFOA, uId) &&
              offsetof(Ex_ToolInfo, rect) == offsetof(TOOLINFOA, rect) &&
              offsetof(Ex_ToolInfo, instance) == offsetof(TOOLINFOA, hinst) &&
              offsetof(Ex_ToolInfo, text) == offsetof(TOOLINFOA, lpszText) &&
              offsetof(Ex_ToolInfo, appValue) == offsetof(TOOLINFOA, lParam));
// The wide record has the same layout: only its text is UTF-16.
static_assert(offsetof(TOOLINFOW, lpszText) == offsetof(TOOLINFOA, lpszText) &&
              offsetof(TOOLINFOW, lParam) == offsetof(TOOLINFOA, lParam));
// The value of the size field: the record up to and including lParam (44 in the 32-bit product).
inline constexpr UINT kToolInfoSize = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);
static_assert(sizeof(Ex_ToolInfo) == kToolInfoSize);
static_assert(sizeof(void*) != 4 || kToolInfoSize == 44);

// Routines of host fields 52-64, stored by address and called through callAddress; 0 means none.
// paintHandler (window, graphics, width, height); messageHook (window, message, wParam, lParam) ->
// result, -1 = not handled; sizeHandler (window, width, height); fields 54-63 (window, control
// handle, wParam, lParam, control type).

struct Ex_Host {
    Operation* table;
    HWND window;                              // 1
    Handle self;                              // 2
    WNDPROC oldWndProc;                       // 3
    void* thunk;                              // 4
    Handle focusedControl;                    // 5
    Handle hoveredControl;                    // 6
    Handle pressedControl;                    // 7
    Int32Field capturing;                     // 8
    Int32Field busy;                          // 9
    HDC windowDc;                             // 10
    HDC bufferDc;                             // 11
    HBITMAP bufferBitmap;                     // 12
    HBITMAP bufferOldBitmap;                  // 13
    Gdiplus::GpGraphics* bufferGraphics;      // 14
    HDC backgroundDc;                         // 15
    HWND backgroundSource;                    // 16
    HBITMAP backgroundBitmap;                 // 17
    HBITMAP backgroundOldBitmap;              // 18
    Gdiplus::GpImage* backgroundImage;        // 19
    Word unused20;                            // 20
    Uint32Field backgroundColor;              // 21  0x00BBGGRR
    Handle firstChild;                        // 22
    Handle lastChild;                         // 23
    Uint32Field style;                        // 24  Ex_HostStyle bits
    HWND tooltipWindow;                       // 25
    Int32Field frameStyle;                    // 26
    Int32Field windowAlpha;                   // 27  -1: not layered
    Int32Field imagePlacement;                // 28
    Int32Field frameColor;                    // 29  -1: default
    Int32Field resizable;                     // 30
    Int32Field dragMove;                      // 31
    Int32Field edgeGradients;                 // 32
    Int32Field closeAnimation;                // 33
    Ex_Size* size;                            // 34  member record
    Gdiplus::GpRegion* clipRegion;            // 35
    Handle focusCueControl;                   // 36
    Int32Field blurBehind;                    // 37
    Int32Field showOption;                    // 38
    HCURSOR cursor;                           // 39
    Ex_Rect* nineGrid;                        // 40  member record
    HDC fadeDc;                               // 41
    HBITMAP fadeBitmap;                       // 42
    HBITMAP fadeOldBitmap;                    // 43
    Int32Field fadeAlpha;                     // 44
    Int32Field mouseTracking;                 // 45
    rt::ValueArray* hotKeys;                  // 46  member array of Ex_HotKey*
    rt::ValueArray* captionButtons;           // 47  member array of Ex_CaptionButton objects
    void* icon;                               // 48  member Ex_Picture; its handle is &icon
    void* title;                              // 49  member Ex_Label; its handle is &title
    void* redrawQueue;                        // 50  member Ex_RedrawQueue
    Ex_ToolInfo* toolInfo;                    // 51  member record
    Operation paintHandler;                   // 52
    Operation messageHook;                    // 53
    Operation mouseDownHandler;               // 54
    Operation mouseUpHandler;                 // 55
    Operation clickHandler;                   // 56
    Operation doubleClickHandler;             // 57
    Operation rightDownHandler;               // 58
    Operation rightUpHandler;                 // 59
    Operation mouseEnterHandler;              // 60
    Operation mouseLeaveHandler;              // 61
    Operation focusHandler;                   // 62
    Operation blurHandler;                    // 63
    Operation sizeHandler;                    // 64
};
EX_FIELD_AT(Ex_Host, window, 1);
EX_FIELD_AT(Ex_Host, self, 2);
EX_FIELD_AT(Ex_Host, oldWndProc, 3);
EX_FIELD_AT(Ex_Host, thunk, 4);
EX_FIELD_AT(Ex_Host, focusedControl, 5);
EX_FIELD_AT(Ex_Host, hoveredControl, 6);
EX_FIELD_AT(Ex_Host, pressedControl, 7);
EX_FIELD_AT(Ex_Host, capturing, 8);
EX_FIELD_AT(Ex_Host, busy, 9);
EX_FIELD_AT(Ex_Host, windowDc, 10);
EX_FIELD_AT(Ex_Host, bufferDc, 11);
EX_FIELD_AT(Ex_Host, bufferBitmap, 12);
EX_FIELD_AT(Ex_Host, bufferOldBitmap, 13);
EX_FIELD_AT(Ex_Host, bufferGraphics, 14);
EX_FIELD_AT(Ex_Host, backgroundDc, 15);
EX_FIELD_AT(Ex_Host, backgroundSource, 16);
EX_FIELD_AT(Ex_Host, backgroundBitmap, 17);
EX_FIELD_AT(Ex_Host, backgroundOldBitmap, 18);
EX_FIELD_AT(Ex_Host, backgroundImage, 19);
EX_FIELD_AT(Ex_Host, unused20, 20);
EX_FIELD_AT(Ex_Host, backgroundColor, 21);
EX_FIELD_AT(Ex_Host, firstChild, 22);
EX_FIELD_AT(Ex_Host, lastChild, 23);
EX_FIELD_AT(Ex_Host, style, 24);
EX_FIELD_AT(Ex_Host, tooltipWindow, 25);
EX_FIELD_AT(Ex_Host, frameStyle, 26);
EX_FIELD_AT(Ex_Host, windowAlpha, 27);
EX_FIELD_AT(Ex_Host, imagePlacement, 28);
EX_FIELD_AT(Ex_Host, frameColor, 29);
EX_FIELD_AT(Ex_Host, resizable, 30);
EX_FIELD_AT(Ex_Host, dragMove, 31);
EX_FIELD_AT(Ex_Host, edgeGradients, 32);
EX_FIELD_AT(Ex_Host, closeAnimation, 33);
EX_FIELD_AT(Ex_Host, size, 34);
EX_FIELD_AT(Ex_Host, clipRegion, 35);
EX_FIELD_AT(Ex_Host, focusCueControl, 36);
EX_FIELD_AT(Ex_Host, blurBehind, 37);
EX_FIELD_AT(Ex_Host, showOption, 38);
EX_FIELD_AT(Ex_Host, cursor, 39);
EX_FIELD_AT(Ex_Host, nineGrid, 40);
EX_FIELD_AT(Ex_Host, fadeDc, 41);
EX_FIELD_AT(Ex_Host, fadeBitmap, 42);
EX_FIELD_AT(Ex_Host, fadeOldBitmap, 43);
EX_FIELD_AT(Ex_Host, fadeAlpha, 44);
EX_FIELD_AT(Ex_Host, mouseTracking, 45);
EX_FIELD_AT(Ex_Host, hotKeys, 46);
EX_FIELD_AT(Ex_Host, captionButtons, 47);
EX_FIELD_AT(Ex_Host, icon, 48);
EX_FIELD_AT(Ex_Host, title, 49);
EX_FIELD_AT(Ex_Host, redrawQueue, 50);
EX_FIELD_AT(Ex_Host, toolInfo, 51);
EX_FIELD_AT(Ex_Host, paintHandler, 52);
EX_FIELD_AT(Ex_Host, messageHook, 53);
EX_FIELD_AT(Ex_Host, mouseDownHandler, 54);
EX_FIELD_AT(Ex_Host, mouseUpHandler, 55);
EX_FIELD_AT(Ex_Host, clickHandler, 56);
EX_FIELD_AT(Ex_Host, doubleClickHandler, 57);
EX_FIELD_AT(Ex_Host, rightDownHandler, 58);
EX_FIELD_AT(Ex_Host, rightUpHandler, 59);
EX_FIELD_AT(Ex_Host, mouseEnterHandler, 60);
EX_FIELD_AT(Ex_Host, mouseLeaveHandler, 61);
EX_FIELD_AT(Ex_Host, focusHandler, 62);
EX_FIELD_AT(Ex_Host, blurHandler, 63);
EX_FIELD_AT(Ex_Host, sizeHandler, 64);
static_assert(sizeof(Ex_Host) == 65 * sizeof(Word));
EX_FIELD_AT(Ex_Host, firstChild, kHostFirstChild);   // as object_model.h reaches it

// The host a handle names; null for a null handle (a handle whose variable is empty gives null too).
inline Ex_Host* hostOf(Handle host) { return host ? static_cast<Ex_Host*>(*host) : nullptr; }

// Slots of the host's class table, in slot order.
enum HostSlot : int {
    HostReleaseMembers,
    HostClone,
    HostWindowProc,
    HostQueueRedraw,
    HostUpdateTooltip,
    HostFadeInStep,
    HostHandleMnemonic,
    HostHandleKey,
    HostDetach,
    HostHandleSize,
    HostSetHotKey,
    HostHandleMouse,
    HostHandleResizeBorder,
    HostAttachToWindow,
    HostDragMove,
    HostFrameStyle,
    HostPaintAll,
    HostLayoutCaption,
    HostSetFrameColor,
    HostSetFocus,
    HostPresentArea,
    HostShow,
    HostSetCloseAnimation,
    HostSetCursor,
    HostSetPaintHandler,
    HostSetMessageHook,
    HostSetSizeHandler,
    HostSetMouseDownHandler,
    HostSetMouseUpHandler,
    HostSetClickHandler,
    HostSetDoubleClickHandler,
    HostSetRightDownHandler,
    HostSetRightUpHandler,
    HostSetMouseLeaveHandler,
    HostSetMouseEnterHandler,
    HostSetFocusHandler,
    HostSetBlurHandler,
    HostSlotCount
};
EX_SLOT_AT(HostReleaseMembers, 0);
EX_SLOT_AT(HostClone, 1);
EX_SLOT_AT(HostWindowProc, 2);
EX_SLOT_AT(HostQueueRedraw, 3);
EX_SLOT_AT(HostUpdateTooltip, 4);
EX_SLOT_AT(HostFadeInStep, 5);
EX_SLOT_AT(HostHandleMnemonic, 6);
EX_SLOT_AT(HostHandleKey, 7);
EX_SLOT_AT(HostDetach, 8);
EX_SLOT_AT(HostHandleSize, 9);
EX_SLOT_AT(HostSetHotKey, 10);
EX_SLOT_AT(HostHandleMouse, 11);
EX_SLOT_AT(HostHandleResizeBorder, 12);
EX_SLOT_AT(HostAttachToWindow, 13);
EX_SLOT_AT(HostDragMove, 14);
EX_SLOT_AT(HostFrameStyle, 15);
EX_SLOT_AT(HostPaintAll, 16);
EX_SLOT_AT(HostLayoutCaption, 17);
EX_SLOT_AT(HostSetFrameColor, 18);
EX_SLOT_AT(HostSetFocus, 19);
EX_SLOT_AT(HostPresentArea, 20);
EX_SLOT_AT(HostShow, 21);
EX_SLOT_AT(HostSetCloseAnimation, 22);
EX_SLOT_AT(HostSetCursor, 23);
EX_SLOT_AT(HostSetPaintHandler, 24);
EX_SLOT_AT(HostSetMessageHook, 25);
EX_SLOT_AT(HostSetSizeHandler, 26);
EX_SLOT_AT(HostSetMouseDownHandler, 27);
EX_SLOT_AT(HostSetMouseUpHandler, 28);
EX_SLOT_AT(HostSetClickHandler, 29);
EX_SLOT_AT(HostSetDoubleClickHandler, 30);
EX_SLOT_AT(HostSetRightDownHandler, 31);
EX_SLOT_AT(HostSetRightUpHandler, 32);
EX_SLOT_AT(HostSetMouseLeaveHandler, 33);
EX_SLOT_AT(HostSetMouseEnterHandler, 34);
EX_SLOT_AT(HostSetFocusHandler, 35);
EX_SLOT_AT(HostSetBlurHandler, 36);
EX_SLOT_AT(HostSlotCount, 37);

// The slots whose routines the system calls: the window procedure behind the thunk, which receives the
// host's handle in place of the window, and the fade-in's timer procedure.
using HostWindowProcedure = LRESULT(CALLBACK*)(Handle host, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr SystemSlot<HostWindowProcedure> kHostWindowProcSlot{HostWindowProc};
inline constexpr SystemSlot<TIMERPROC> kHostFadeInStepSlot{HostFadeInStep};

// The host's class tables, one per revision (class_tables.h).
extern ClassTable<HostSlotCount> hostClassTables[2];

// Slot 0: releases the members the host owns (fields 34, 40, 46-51 and what they own). Window, GDI
// and GDI+ resources are not touched here: `detach` releases them.
Word releaseHostMembers(void* host);

// A host is built in place by buildHost (ui_controls/host_members.h): its icon and title are controls.

}  // namespace ex
