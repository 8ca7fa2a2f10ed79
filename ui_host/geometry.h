// Rectangle, size and colour records shared by the whole layer, and the small window routines of the
// host, the popup menus and the message box.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui_host/object_model.h"

namespace ex {

// Control bounds, dirty rectangles, clip bounds: the layout of a GDI+ RectF.
struct Ex_RectF {
    float x, y, width, height;
};
// Window rectangles, the host's nine-grid rectangle, tool rectangles: the layout of a RECT.
struct Ex_Rect {
    std::int32_t left, top, right, bottom;
};
// Window sizes: the layout of a SIZE.
struct Ex_Size {
    std::int32_t width, height;
};
// The desktop work area as `getWorkArea` gives it: the same four integers as an Ex_Rect, but the
// last two are the width and height, not the right and bottom edges.
struct WorkArea {
    std::int32_t left, top, width, height;
};

static_assert(sizeof(Ex_RectF) == sizeof(Gdiplus::RectF) &&
              offsetof(Ex_RectF, x) == offsetof(Gdiplus::RectF, X) &&
              offsetof(Ex_RectF, y) == offsetof(Gdiplus::RectF, Y) &&
              offsetof(Ex_RectF, width) == offsetof(Gdiplus::RectF, Width) &&
              offsetof(Ex_RectF, height) == offsetof(Gdiplus::RectF, Height));
static_assert(sizeof(Ex_Rect) == sizeof(RECT) && offsetof(Ex_Rect, left) == offsetof(RECT, left) &&
              offsetof(Ex_Rect, top) == offsetof(RECT, top) &&
              offsetof(Ex_Rect, right) == offsetof(RECT, right) &&
              offsetof(Ex_Rect, bottom) == offsetof(RECT, bottom));
static_assert(sizeof(Ex_Size) == sizeof(SIZE) && offsetof(Ex_Size, width) == offsetof(SIZE, cx) &&
              offsetof(Ex_Size, height) == offsetof(SIZE, cy));
static_assert(sizeof(WorkArea) == sizeof(Ex_Rect));

// SPI_GETWORKAREA as {left, top, width, height}; the record keeps its contents when the call fails.
void getWorkArea(WorkArea& area);

// Writes the four values as floats into `target` (when given) and returns a new record holding them;
// the caller frees it (rt::release).
Ex_RectF* makeRectF(int x, int y, int width, int height, Ex_RectF* target = nullptr);

// A popup window of the layer, in the arguments' order of the layer's other callers. Every value left
// out takes its default: no owner, no caption (a null or empty text), 380 x 250 centred in the work
// area, class "Ex_DirectUI" (a null class name), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX |
// WS_MAXIMIZEBOX | WS_CLIPCHILDREN, no extended style, not shown (`show`: ShowWindow(SW_SHOWNORMAL)
// and UpdateWindow). Texts are GBK. The result is the new window (0 when it cannot be created),
// carrying the small and big icons of its class.
HWND createPopupWindow(HWND owner = nullptr, const char* caption = nullptr,
                       std::optional<int> x = std::nullopt, std::optional<int> y = std::nullopt,
                       std::optional<int> width = std::nullopt,
                       std::optional<int> height = std::nullopt, const char* className = nullptr,
                       std::optional<DWORD> style = std::nullopt, DWORD exStyle = 0,
                       bool show = false);

// The window's own icon (WM_GETICON), else its class's icon; 0 when there is neither.
HICON getWindowIcon(HWND window, bool big);

// The handle of the host attached to the window (its property "Ex_Wnd_Control"); 0 when none.
Handle findHostOfWindow(HWND window);

// The graphics on the host's back buffer (host field 14); 0 for a zero handle.
Gdiplus::GpGraphics* getHostGraphics(Handle host);

// Places the window above all non-topmost windows; true when SetWindowPos succeeded. Revision 1 only
// (the message box).
bool makeTopmost(HWND window);

// A colour 0x00BBGGRR (top byte ignored) and an alpha as GDI+ 0xAARRGGBB. Without an alpha, or with
// 255, the alpha is 254.
std::uint32_t argbFromColour(std::uint32_t colour, std::optional<int> alpha = std::nullopt);

}  // namespace ex
