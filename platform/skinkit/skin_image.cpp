#include "skin_image.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include "platform/runtime/memory.h"
#include "platform/runtime/values.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace skin::detail {

namespace {
// GDI+ is started once for the kit and stays until the process ends.
bool startGdiplus() {
    static bool started = [] {
        ULONG_PTR token = 0;
        GdiplusStartupInput input;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    return started;
}

// A graphics over `dc` that copies cells pixel for pixel and stretches without blurring edges.
GpGraphics* graphicsFor(HDC dc) {
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Ok) return nullptr;
    GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    return graphics;
}

void drawPart(GpGraphics* graphics, GpBitmap* bitmap, int sx, int sy, int sw, int sh, int dx, int dy,
              int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    GdipDrawImageRectRectI(graphics, bitmap, dx, dy, dw, dh, sx, sy, sw, sh, UnitPixel, nullptr, nullptr,
                           nullptr);
}
}  // namespace

SkinImage::~SkinImage() {
    if (bitmap_) GdipDisposeImage(bitmap_);
}

bool SkinImage::load(int resourceId) {
    if (bitmap_) GdipDisposeImage(bitmap_);
    bitmap_ = nullptr;
    width_ = height_ = 0;
    if (resourceId <= 0 || !startGdiplus()) return false;
    rt::ByteBlock* block = rt::embeddedBlock(resourceId);
    if (!block) return false;
    IStream* stream = SHCreateMemStream(block->data, static_cast<UINT>(block->length));
    rt::release(block);
    if (!stream) return false;

    // The decoded image keeps reading its stream; a copy of its pixels lets the stream go.
    GpBitmap* decoded = nullptr;
    if (GdipCreateBitmapFromStream(stream, &decoded) == Ok) {
        UINT width = 0, height = 0;
        GdipGetImageWidth(decoded, &width);
        GdipGetImageHeight(decoded, &height);
        GpBitmap* copy = nullptr;
        GpGraphics* graphics = nullptr;
        if (width > 0 && height > 0 &&
            GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                      PixelFormat32bppPARGB, nullptr, &copy) == Ok &&
            GdipGetImageGraphicsContext(copy, &graphics) == Ok) {
            GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
            GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
            GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
            if (GdipDrawImageRectI(graphics, decoded, 0, 0, static_cast<INT>(width),
                                   static_cast<INT>(height)) == Ok) {
                bitmap_ = copy;
                copy = nullptr;
                width_ = static_cast<int>(width);
                height_ = static_cast<int>(height);
            }
        }
        if (graphics) GdipDeleteGraphics(graphics);
        if (copy) GdipDisposeImage(copy);
        GdipDisposeImage(decoded);
    }
    stream->Release();
    return bitmap_ != nullptr;
}

void SkinImage::draw(HDC dc, const RECT& source, const RECT& destination) const {
    if (!bitmap_) return;
    GpGraphics* graphics = graphicsFor(dc);
    if (!graphics) return;
    drawPart(graphics, bitmap_, source.left, source.top, source.right - source.left,
             source.bottom - source.top, destination.left, destination.top,
             destination.right - destination.left, destination.bottom - destination.top);
    GdipDeleteGraphics(graphics);
}

void SkinImage::drawNineGrid(HDC dc, const RECT& cell, const RECT& grid, const RECT& destination) const {
    if (!bitmap_) return;
    GpGraphics* graphics = graphicsFor(dc);
    if (!graphics) return;
    // Column and row edges in the cell and on the destination: outer, middle start, middle end, outer.
    const int sx[4] = {cell.left, cell.left + grid.left, cell.left + grid.right, cell.right};
    const int sy[4] = {cell.top, cell.top + grid.top, cell.top + grid.bottom, cell.bottom};
    const int dx[4] = {destination.left, destination.left + grid.left,
                       destination.right - (cell.right - cell.left - grid.right), destination.right};
    const int dy[4] = {destination.top, destination.top + grid.top,
                       destination.bottom - (cell.bottom - cell.top - grid.bottom), destination.bottom};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            drawPart(graphics, bitmap_, sx[column], sy[row], sx[column + 1] - sx[column],
                     sy[row + 1] - sy[row], dx[column], dy[row], dx[column + 1] - dx[column],
                     dy[row + 1] - dy[row]);
    GdipDeleteGraphics(graphics);
}

void SkinImage::drawCell(HDC dc, int index, int cellWidth, const RECT& destination) const {
    const RECT cell{index * cellWidth, 0, (index + 1) * cellWidth, height_};
    draw(dc, cell, destination);
}

HBITMAP SkinImage::opaqueBitmap() const {
    HBITMAP bitmap = nullptr;
    if (bitmap_ && GdipCreateHBITMAPFromBitmap(bitmap_, &bitmap, 0xFFFFFFFF) != Ok) bitmap = nullptr;
    return bitmap;
}

}  // namespace skin::detail
