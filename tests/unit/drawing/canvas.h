// 32-bit ARGB GDI+ bitmaps to draw into and read back pixel by pixel, for the drawing tests.
#pragma once

#include "ui_host/drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace drawtest {

namespace gp = Gdiplus::DllExports;

// The pixels of a bitmap, read once.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[std::size_t(y) * width + x]; }
    bool operator==(const Pixels&) const = default;
};

inline std::uint32_t alphaOf(std::uint32_t p) { return p >> 24; }

// A transparent 32-bpp ARGB bitmap with a graphics on it. Drawing uses the graphics' defaults
// (no anti-aliasing) unless a test sets something else.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap_);
        if (bitmap_) gp::GdipGetImageGraphicsContext(bitmap_, &graphics_);
    }
    ~Canvas() {
        if (graphics_) gp::GdipDeleteGraphics(graphics_);
        if (bitmap_) gp::GdipDisposeImage(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Gdiplus::GpGraphics* graphics() const { return graphics_; }
    Gdiplus::GpBitmap* bitmap() const { return bitmap_; }

    // Ends drawing (the graphics is deleted) and reads every pixel.
    Pixels read() {
        if (graphics_) gp::GdipDeleteGraphics(graphics_);
        graphics_ = nullptr;
        Pixels out{width_, height_, {}};
        Gdiplus::Rect all(0, 0, width_, height_);
        Gdiplus::BitmapData data{};
        if (gp::GdipBitmapLockBits(bitmap_, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                                   &data) != Gdiplus::Ok) {
            ADD_FAILURE() << "LockBits failed";
            return out;
        }
        out.argb.resize(std::size_t(width_) * height_);
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(data.Scan0) +
                                                               std::ptrdiff_t(y) * data.Stride);
            for (int x = 0; x < width_; ++x) out.argb[std::size_t(y) * width_ + x] = row[x];
        }
        gp::GdipBitmapUnlockBits(bitmap_, &data);
        return out;
    }

private:
    int width_, height_;
    Gdiplus::GpBitmap* bitmap_ = nullptr;
    Gdiplus::GpGraphics* graphics_ = nullptr;
};

// A new 32-bpp ARGB bitmap whose pixel (x, y) is colour(x, y); the caller disposes of it.
inline Gdiplus::GpBitmap* makeImage(int width, int height,
                                    const std::function<std::uint32_t(int, int)>& colour) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (!bitmap || gp::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeWrite,
                                          PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        ADD_FAILURE() << "cannot make a test image";
        return bitmap;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(data.Scan0) +
                                                     std::ptrdiff_t(y) * data.Stride);
        for (int x = 0; x < width; ++x) row[x] = colour(x, y);
    }
    gp::GdipBitmapUnlockBits(bitmap, &data);
    return bitmap;
}

}  // namespace drawtest
