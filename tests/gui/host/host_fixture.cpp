#include "host_fixture.h"

#include "tests/support/png_bytes.h"

#include <cstring>

namespace hosttest {

Gdiplus::GpBitmap* solidBitmap(int width, int height, Gdiplus::ARGB colour) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    Gdiplus::GpGraphics* graphics = nullptr;
    gp::GdipGetImageGraphicsContext(bitmap, &graphics);
    gp::GdipGraphicsClear(graphics, colour);
    gp::GdipDeleteGraphics(graphics);
    return bitmap;
}

rt::ByteBlock* solidPng(int width, int height, Gdiplus::ARGB colour) {
    Gdiplus::GpBitmap* bitmap = solidBitmap(width, height, colour);
    rt::ByteBlock* block = qorv_test::pngOf(bitmap);
    gp::GdipDisposeImage(bitmap);
    return block;
}

}  // namespace hosttest
