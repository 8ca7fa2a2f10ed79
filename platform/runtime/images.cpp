/*
 * Decodes an RCDATA resource into a GDI+ bitmap. The bytes go into a movable global block wrapped
 * in a COM stream, and GDI+ decodes that stream. The pixels are then copied into a bitmap that
 * owns them, and the stream and the decoded image are released. embeddedImageBitmap turns that
 * result into a GDI bitmap.
 */
#include "images.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

#include "memory.h"
#include "values.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace rt {

namespace {
bool startGdiplus() {
    // The function-local static runs startup once; if it fails, every later call also gets false,
    // with no retry. The token is not kept because GDI+ is never shut down.
    static const bool started = [] {
        ULONG_PTR token = 0;
        GdiplusStartupInput input;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    return started;
}

IStream* streamOver(const ByteBlock* block) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block->length);
    if (!memory) return nullptr;
    std::memcpy(GlobalLock(memory), block->data, block->length);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // With TRUE, the stream frees the global block on its final Release, so only this failure path
    // frees it here.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

// A copy of the decoded pixels, premultiplied: a bitmap made from a stream may keep reading it. The
// rows are copied as they are read out, which costs a fraction of drawing the image into the copy.
GpBitmap* ownCopy(GpBitmap* decoded) {
    UINT width = 0, height = 0;
    GdipGetImageWidth(decoded, &width);
    GdipGetImageHeight(decoded, &height);
    GpBitmap* copy = nullptr;
    if (width == 0 || height == 0 ||
        GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                  PixelFormat32bppPARGB, nullptr, &copy) != Ok)
        return nullptr;
    const GpRect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    BitmapData source{}, target{};
    bool copied = false;
    // Locking in 32bppPARGB makes GDI+ hand out pixels converted to that format, so each row is
    // width × 4 bytes in both buffers; the strides may differ, hence the copy row by row.
    if (GdipBitmapLockBits(decoded, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &source) == Ok) {
        if (GdipBitmapLockBits(copy, &whole, ImageLockModeWrite, PixelFormat32bppPARGB, &target) == Ok) {
            for (UINT y = 0; y < height; ++y)
                std::memcpy(static_cast<BYTE*>(target.Scan0) + static_cast<INT_PTR>(y) * target.Stride,
                            static_cast<const BYTE*>(source.Scan0) + static_cast<INT_PTR>(y) * source.Stride,
                            std::size_t(width) * 4);
            copied = GdipBitmapUnlockBits(copy, &target) == Ok;
        }
        GdipBitmapUnlockBits(decoded, &source);
    }
    if (!copied) {
        GdipDisposeImage(copy);
        return nullptr;
    }
    return copy;
}
}  // namespace

GpBitmap* decodeEmbeddedImage(int resourceId) {
    if (resourceId <= 0 || !startGdiplus()) return nullptr;
    ByteBlock* block = embeddedBlock(resourceId);
    if (!block) return nullptr;
    IStream* stream = streamOver(block);
    // The stream holds its own copy of the bytes, so the block can be freed at once.
    release(block);
    if (!stream) return nullptr;
    GpBitmap* image = nullptr;
    GpBitmap* decoded = nullptr;
    if (GdipCreateBitmapFromStream(stream, &decoded) == Ok) {
        image = ownCopy(decoded);
        // The decoded bitmap may still read the stream, so it is disposed before the stream is
        // released.
        GdipDisposeImage(decoded);
    }
    stream->Release();
    return image;
}

HBITMAP embeddedImageBitmap(int resourceId, SIZE& size) {
    size = SIZE{0, 0};
    GpBitmap* image = decodeEmbeddedImage(resourceId);
    if (!image) return nullptr;
    HBITMAP bitmap = nullptr;
    UINT width = 0, height = 0;
    GdipGetImageWidth(image, &width);
    GdipGetImageHeight(image, &height);
    // 0xFFFFFFFF is opaque white as the background; size is set only on success, so a failure
    // leaves it {0, 0}.
    if (GdipCreateHBITMAPFromBitmap(image, &bitmap, 0xFFFFFFFF) == Ok)
        size = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    else
        bitmap = nullptr;
    GdipDisposeImage(image);
    return bitmap;
}

}  // namespace rt
