// Images that tests feed to the program: plain bitmaps and their PNG encoding as a byte block.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "platform/runtime/values.h"

namespace qorv_test {

// A width × height 32-bpp ARGB bitmap (not premultiplied) of one colour; the caller disposes of it.
inline Gdiplus::GpBitmap* solidBitmap(int width, int height, Gdiplus::ARGB colour) {
    using namespace Gdiplus::DllExports;
    Gdiplus::GpBitmap* bitmap = nullptr;
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    Gdiplus::GpGraphics* graphics = nullptr;
    GdipGetImageGraphicsContext(bitmap, &graphics);
    GdipGraphicsClear(graphics, colour);
    GdipDeleteGraphics(graphics);
    return bitmap;
}

// A new byte block (rt::release) with the image encoded as PNG; the image stays the caller's.
inline rt::ByteBlock* pngOf(Gdiplus::GpImage* image) {
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return nullptr;
    const CLSID pngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    Gdiplus::DllExports::GdipSaveImageToStream(image, stream, &pngEncoder, nullptr);
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    rt::ByteBlock* block = rt::makeByteBlock(GlobalLock(memory), std::size_t(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    stream->Release();
    return block;
}

}  // namespace qorv_test
