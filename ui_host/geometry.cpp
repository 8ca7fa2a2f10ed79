/*
 * Window and rectangle helpers for the layer. getWorkArea feeds the centring in createPopupWindow.
 * That routine turns its narrow texts into wide ones for CreateWindowExW, then copies the class
 * icons into the new window through getWindowIcon. The rest looks up the host attached to a window
 * by its property, reads the host's buffer graphics, and turns a 0x00BBGGRR colour into a GDI+
 * ARGB value.
 */
#include "geometry.h"

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "ui_host/host_record.h"

namespace ex {

void getWorkArea(WorkArea& area) {
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
    area = {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

Ex_RectF* makeRectF(int x, int y, int width, int height, Ex_RectF* target) {
    Ex_RectF rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height)};
    if (target) *target = rect;
    // The heap copy is made even when target is given, so every caller must free the result.
    auto* copy = static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF)));
    *copy = rect;
    return copy;
}

HWND createPopupWindow(HWND owner, const char* caption, std::optional<int> x, std::optional<int> y,
                       std::optional<int> width, std::optional<int> height, const char* className,
                       std::optional<DWORD> style, DWORD exStyle, bool show) {
    WorkArea area{};
    // The record starts zeroed, so if the query fails the centring works from origin 0 with a size
    // of 0.
    getWorkArea(area);
    int w = width.value_or(380);
    int h = height.value_or(250);
    // Centring example: with a work area of {0, 0, 1920, 1040} and the default width of 380, left
    // = 0 + (1920 − 380) / 2 = 770.
    int left = x.value_or(area.left + (area.width - w) / 2);
    // With the same work area and the default height of 250, top = (1040 − 250) / 2 = 395.
    int top = y.value_or(area.top + (area.height - h) / 2);

    wchar_t* wideClass = rt::wideFromText(className ? className : "Ex_DirectUI");
    // An empty caption passes null rather than an empty wide string.
    wchar_t* wideCaption = caption && *caption ? rt::wideFromText(caption) : nullptr;
    HWND window = CreateWindowExW(
        exStyle, wideClass, wideCaption,
        style.value_or(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN),
        left, top, w, h, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // CreateWindowExW has already taken the texts, so both wide buffers are freed at once, whether
    // or not a window was made.
    rt::release(wideCaption);
    rt::release(wideClass);
    if (!window) return nullptr;

    // The window has no icon of its own yet: this copies its class's icons into it.
    for (bool big : {false, true})
        SendMessageW(window, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                     reinterpret_cast<LPARAM>(getWindowIcon(window, big)));
    if (show) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    return window;
}

HICON getWindowIcon(HWND window, bool big) {
    LRESULT own = SendMessageW(window, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0);
    // A window's own icon takes precedence; the class icon is only the fallback.
    if (own) return reinterpret_cast<HICON>(own);
    return reinterpret_cast<HICON>(GetClassLongPtrA(window, big ? GCLP_HICON : GCLP_HICONSM));
}

Handle findHostOfWindow(HWND window) {
    return static_cast<Handle>(GetPropW(window, kHostProperty));
}

Gdiplus::GpGraphics* getHostGraphics(Handle host) {
    // host points to a slot that holds the record pointer, and both levels are checked for zero.
    return host && *host ? static_cast<Ex_Host*>(*host)->bufferGraphics : nullptr;
}

bool makeTopmost(HWND window) {
    return SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE) != 0;
}

std::uint32_t argbFromColour(std::uint32_t colour, std::optional<int> alpha) {
    // Only the low byte of alpha counts: 256 becomes 0, and −1 becomes 255 and then 254.
    std::uint32_t a = alpha ? static_cast<std::uint32_t>(*alpha) & 0xFF : 255;
    // Example: colour 0x00336699 with no alpha gives r 0x99, g 0x66, b 0x33 and the result
    // 0xFE996633.
    if (a == 255) a = 254;
    std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace ex
