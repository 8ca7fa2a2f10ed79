#include "host_fixture.h"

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
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    const CLSID pngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    gp::GdipSaveImageToStream(bitmap, stream, &pngEncoder, nullptr);
    gp::GdipDisposeImage(bitmap);
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    rt::ByteBlock* block = rt::makeByteBlock(GlobalLock(memory), std::size_t(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    stream->Release();
    return block;
}

}  // namespace hosttest
