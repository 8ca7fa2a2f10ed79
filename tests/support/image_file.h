// Test support: the pixels of an image file, read by GDI+ on its own (to compare with what a window
// shows). Link gdiplus.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>

namespace qorv_test {

class ImageFile {
public:
    explicit ImageFile(const std::wstring& path) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
        Gdiplus::DllExports::GdipCreateBitmapFromFile(path.c_str(), &image_);
    }
    ~ImageFile() {
        if (image_) Gdiplus::DllExports::GdipDisposeImage(image_);
        Gdiplus::GdiplusShutdown(token_);
    }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    explicit operator bool() const { return image_ != nullptr; }
    // The pixel's colour as over an opaque background (alpha is left out).
    COLORREF pixel(int x, int y) const {
        Gdiplus::ARGB argb = 0;
        Gdiplus::DllExports::GdipBitmapGetPixel(image_, x, y, &argb);
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }

private:
    ULONG_PTR token_ = 0;
    Gdiplus::GpBitmap* image_ = nullptr;
};

// Saves what the screen shows of a window as a PNG file.
inline void saveScreenshot(HWND window, const std::wstring& file) {
    using namespace Gdiplus::DllExports;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    Gdiplus::GpBitmap* image = nullptr;
    if (GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Gdiplus::Ok) {
        const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        GdipSaveImageToFile(image, file.c_str(), &png, nullptr);
        GdipDisposeImage(image);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace qorv_test
