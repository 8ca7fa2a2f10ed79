// Test support: what an icon handle holds and shows.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

namespace qorv_test {

// An icon's size as "WxH", "none" for no icon.
inline std::string iconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return "none";
    BITMAP colour{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!info.hbmColor) colour.bmHeight /= 2;   // a monochrome icon: mask over image
    return std::to_string(colour.bmWidth) + "x" + std::to_string(colour.bmHeight);
}

// The colour of a pixel of a square icon of `size` drawn over white.
inline COLORREF iconPixelOnWhite(HICON icon, int size, int x, int y) {
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return CLR_INVALID;
    std::memset(bits, 0xFF, static_cast<std::size_t>(size) * size * 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* pixel = static_cast<const BYTE*>(bits) + (static_cast<std::size_t>(y) * size + x) * 4;
    const COLORREF colour = RGB(pixel[2], pixel[1], pixel[0]);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colour;
}

// The program's emblem at any of its sizes: a golden star in the middle of a blue ring on a white
// tile whose corners are see-through.
inline bool showsTheEmblem(HICON icon, int size) {
    const COLORREF star = iconPixelOnWhite(icon, size, size / 2, size / 2);
    const COLORREF ring = iconPixelOnWhite(icon, size, size * 23 / 100, size * 47 / 100);
    const COLORREF corner = iconPixelOnWhite(icon, size, 0, 0);
    const bool gold = GetRValue(star) > 200 && GetGValue(star) > 140 && GetGValue(star) < 235 &&
                      GetBValue(star) < 110;
    const bool blue = GetBValue(ring) > 180 && GetRValue(ring) < 120;
    return gold && blue && corner == RGB(255, 255, 255);
}

}  // namespace qorv_test
