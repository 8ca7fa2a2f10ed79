// Test support for real windows: what the screen shows (captured from the screen DC), user input
// through SendInput, message pumping, and the skin images as the program embeds them.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/memory.h"
#include "platform/runtime/values.h"
#include "tests/support/real_input.h"

namespace skinkit_test {

struct Rgb {
    int r, g, b;
};

inline bool similar(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(Rgb c) {
    std::string text = "(";
    text += std::to_string(c.r);
    text += ", ";
    text += std::to_string(c.g);
    text += ", ";
    text += std::to_string(c.b);
    text += ")";
    return text;
}

// Handles the messages waiting now, a few times over `milliseconds`.
inline void pump(int milliseconds = 60) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    } while (static_cast<int>(GetTickCount() - end) < 0);
}

// Handles messages until `condition` holds or `milliseconds` have passed; whether it holds.
inline bool eventually(const std::function<bool()>& condition, int milliseconds = 1500) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (!condition()) {
        if (static_cast<int>(GetTickCount() - end) >= 0) return false;
        pump(20);
    }
    return true;
}

// The pixels of a window's client area as the screen shows them. Wine hands what a window has
// painted to the X server when the thread waits; the shot waits briefly without taking messages, so
// that it shows what was painted, and nothing that handling pending messages would paint.
class Shot {
public:
    explicit Shot(HWND window) {
        for (int i = 0; i < 3; ++i) MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
        GetClientRect(window, &area_);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area_), 2);
        width_ = area_.right - area_.left;
        height_ = area_.bottom - area_.top;
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, screen, area_.left, area_.top, SRCCOPY);
        GdiFlush();
        std::memcpy(pixels_.data(), bits, pixels_.size() * 4);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // Client coordinates.
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb{-1, -1, -1};
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
        return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    // How many pixels of `rect` (client coordinates) satisfy `test`.
    int count(const RECT& rect, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
    // How many pixels of `rect` differ from those of another shot of the same window.
    int differences(const Shot& other, const RECT& rect) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (!similar(at(x, y), other.at(x, y), 0)) ++n;
        return n;
    }

    // Writes the shot as a PNG file.
    bool save(const std::wstring& path) const {
        using namespace Gdiplus::DllExports;
        Gdiplus::GpBitmap* bitmap = nullptr;
        auto* data = const_cast<std::uint32_t*>(pixels_.data());
        if (GdipCreateBitmapFromScan0(width_, height_, width_ * 4, PixelFormat32bppRGB,
                                      reinterpret_cast<BYTE*>(data), &bitmap) != Gdiplus::Ok)
            return false;
        CLSID png;
        CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
        bool saved = GdipSaveImageToFile(bitmap, path.c_str(), &png, nullptr) == Gdiplus::Ok;
        GdipDisposeImage(bitmap);
        return saved;
    }

private:
    RECT area_{};
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// An embedded image decoded by GDI+, for the colours the controls should show.
class EmbeddedImage {
public:
    explicit EmbeddedImage(int resourceId) {
        using namespace Gdiplus::DllExports;
        rt::ByteBlock* block = rt::embeddedBlock(resourceId);
        if (!block) return;
        IStream* stream = SHCreateMemStream(block->data, static_cast<UINT>(block->length));
        rt::release(block);
        if (stream && GdipCreateBitmapFromStream(stream, &bitmap_) != Gdiplus::Ok) bitmap_ = nullptr;
        if (stream) stream_ = stream;
    }
    ~EmbeddedImage() {
        if (bitmap_) Gdiplus::DllExports::GdipDisposeImage(bitmap_);
        if (stream_) stream_->Release();
    }
    bool loaded() const { return bitmap_ != nullptr; }
    // ARGB, not premultiplied.
    std::uint32_t argb(int x, int y) const {
        Gdiplus::ARGB colour = 0;
        if (bitmap_) Gdiplus::DllExports::GdipBitmapGetPixel(bitmap_, x, y, &colour);
        return colour;
    }
    Rgb rgb(int x, int y) const {
        const std::uint32_t c = argb(x, y);
        return Rgb{static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255)};
    }
    // The pixel drawn over `under`.
    Rgb over(int x, int y, Rgb under) const {
        const std::uint32_t c = argb(x, y);
        const int a = static_cast<int>(c >> 24);
        auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
        return Rgb{mix(static_cast<int>((c >> 16) & 255), under.r), mix(static_cast<int>((c >> 8) & 255), under.g),
                   mix(static_cast<int>(c & 255), under.b)};
    }

private:
    Gdiplus::GpBitmap* bitmap_ = nullptr;
    IStream* stream_ = nullptr;
};

// Input as the user gives it (tests/support/real_input.h).
using qorv_test::moveTo;
using qorv_test::press;
using qorv_test::release;
using qorv_test::sendKey;
using qorv_test::sendMouse;
using qorv_test::tapKey;
using qorv_test::typeText;

}  // namespace skinkit_test
