// The host object's life on a window: attaching it (subclassing through a small executable thunk,
// stripping the frame, creating the back buffers, the first full repaint and the tooltip window),
// following size changes, and detaching it when the window goes. Also the back-buffer, window-style
// and blur-behind routines that the painting and the animations share.
//
// Host operations take the host's handle first (the address of the variable holding the host) and
// sit in the host's class table (host_record.h): attachToWindow slot 13, detach slot 8, handleSize
// slot 9.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/host_record.h"
#include "ui_host/object_model.h"

namespace ex {

struct UiModule;

// What attachToWindow is given; every member left empty takes its default.
struct AttachArgs {
    // The background image file (decoded by the first repaint); null for none.
    const rt::ByteBlock* image = nullptr;
    std::optional<std::uint32_t> colour;       // 0x00BBGGRR; default -1: the image's average colour
    // Ex_HostStyle bits. Not given (or with StyleAutoCaption): icon, title and close button, plus
    // the maximise and minimise buttons that the window's own style has. Given as 0: no caption and
    // WS_SYSMENU is not added.
    std::optional<std::uint32_t> style;
    std::optional<std::int32_t> alpha;         // 0-255 makes the window layered; default -1: ordinary
    std::optional<std::int32_t> placement;     // background image placement, default 0
    std::optional<std::int32_t> frameStyle;    // default 7 (rounded frame); 0 square; 1 nine-grid
    std::optional<std::int32_t> showOption;    // stored only; default 1
    std::optional<bool> resizable;             // default: the window has WS_THICKFRAME
    std::optional<bool> dragMove;              // default true
    std::optional<bool> edgeGradients;         // default true
    // Counts only for a layered window; default: true on an operating system of major version 6.
    std::optional<bool> blurBehind;
    std::optional<Ex_Rect> nineGrid;           // stretchable centre of the image; default all 0
    std::optional<HWND> backgroundSource;      // window of another host whose background is borrowed
};

// Slot 13. Makes `window` the host's window: 1 when attached, 0 when refused. Refused, with nothing
// changed: no window or not a window, the window the host already names, a host still attached to a
// window that is alive, or no executable memory for the thunk. `args` may be null (every default).
Word attachToWindow(Handle host, HWND window, const AttachArgs* args);

// Slot 8. Puts the window's former procedure back and releases everything the host created for the
// window: controls, clip region, own background image (a borrowed one stays with its owner), tooltip
// window, capture, back buffers, fade buffer, window DC, hot keys, caption buttons, the window
// property and the thunk. Fields 1 (window) and 3 (former procedure) keep their values. Nothing
// happens for a host that is not attached. The window argument is not used: the host's own window is
// the one detached.
void detach(Handle host, HWND window);

// Slot 9, on WM_SIZE: for a real change of the window rectangle's size (not for SIZE_MINIMIZED),
// stores the size, calls the size routine (field 64), rebuilds back buffer and background layer at
// the new size, grows the scratch surface and repaints everything, presenting at once.
void handleSize(Handle host, HWND window, Word sizeKind, Word lParam);

// The description of a 32-bit bottom-up DIB of width × height (no compression, width × height × 4
// bytes), as the back buffers are made and read.
BITMAPINFO dibInfo32(int width, int height);

// A 32-bit DIB section (rows bottom-up, width × height × 4 bytes) selected into a new memory DC
// compatible with `reference` (null: the screen). What the variables held before is freed first
// (freeBackBuffer); they receive the DC, the bitmap and the bitmap selected out of the DC.
void createBackBuffer(HWND window, HDC reference, int width, int height, HDC* dc, HBITMAP* bitmap,
                      HBITMAP* oldBitmap);
// Selects the old bitmap back, deletes the bitmap and the DC; null handles are skipped.
void freeBackBuffer(HWND window, HDC dc, HBITMAP bitmap, HBITMAP oldBitmap);
// Deletes the graphics held in its variable, makes a new back buffer (createBackBuffer against the
// screen) and a GDI+ graphics on it with anti-aliased drawing and anti-aliased grid-fitted text.
void recreateGraphics(HWND window, HDC windowDc, int width, int height, HDC* dc,
                      Gdiplus::GpGraphics** graphics, HBITMAP* bitmap, HBITMAP* oldBitmap);
// Deletes the graphics, then frees the buffer; every variable is left 0.
void deleteGraphicsAndBuffer(HWND window, HDC* dc, Gdiplus::GpGraphics** graphics, HBITMAP* bitmap,
                             HBITMAP* oldBitmap);
// Keeps the revision's scratch surface at least width × height: it only ever grows, and is rebuilt
// only when a dimension is too small.
void ensureScratchSurface(UiModule& module, int width, int height);

// GWL_STYLE, or GWL_EXSTYLE with `extended`. set: when none of the bits is set, adds them all.
// clear: when any of them is set, removes them all. has: true when any of them is set.
void setWindowStyleBits(HWND window, LONG bits, bool extended = false);
void clearWindowStyleBits(HWND window, LONG bits, bool extended = false);
bool hasWindowStyleBits(HWND window, LONG bits, bool extended = false);

// Asks the desktop window manager for blur behind the rounded rectangle (left, top, right, bottom,
// corner diameter) of a layered window. Only on an operating system of major version 6, for a frame
// style other than 1 and a window alpha other than -1, and only when composition is on: then 1.
// Otherwise 0 and nothing happens.
Word enableBlurBehind(const UiModule& module, HWND window, int left, int top, int right, int bottom,
                      int corner, int frameStyle, int windowAlpha);

// New text (GBK) of the window's caption, at most 511 characters; the caller frees it.
rt::TextValue getWindowCaption(HWND window);

// The window-procedure thunk: executable memory that takes a window procedure call, puts the host's
// handle in place of the window handle and jumps to `routine`, which therefore receives (host handle,
// message, wParam, lParam). Null when no executable memory can be had. Freed with freeRawMemory.
// The 32-bit product uses the 20-byte x86 sequence; a 64-bit build its x86-64 equivalent.
void* makeWndProcThunk(Handle host, HostWindowProcedure routine);

}  // namespace ex
