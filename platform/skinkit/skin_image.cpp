/*
 * Holds one GDI+ bitmap decoded from an embedded image and draws parts of it through the GDI+ flat
 * API. Each draw creates a graphics object over the target DC, sets nearest-neighbour
 * interpolation with a half-pixel offset, draws, and deletes it again, so no GDI+ state is kept
 * between calls. drawNineGrid cuts a cell into nine parts at the grid's edges, and drawCell picks
 * one cell of a strip.
 */
#include "skin_image.h"

#include <objidl.h>
#include <gdiplus.h>

#include "platform/runtime/images.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace skin::detail {

namespace {
// A graphics over `dc` that copies cells pixel for pixel and stretches without blurring edges.
GpGraphics* graphicsFor(HDC dc) {
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(dc, &graphics) != Ok) return nullptr;
    GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
    // The half-pixel offset keeps each source pixel on whole destination pixels, so
    // nearest-neighbour copies stay sharp and unshifted.
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    return graphics;
}

void drawPart(GpGraphics* graphics, GpBitmap* bitmap, int sx, int sy, int sw, int sh, int dx, int dy,
              int dw, int dh) {
    // Empty or inverted parts are skipped, such as a corner of zero width when the grid starts at
    // the cell's edge.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    GdipDrawImageRectRectI(graphics, bitmap, dx, dy, dw, dh, sx, sy, sw, sh, UnitPixel, nullptr, nullptr,
                           nullptr);
}
}  // namespace

SkinImage::~SkinImage() {
    if (bitmap_) GdipDisposeImage(bitmap_);
}

bool SkinImage::load(int resourceId) {
    // A reload first frees the old bitmap. After a failed load the object holds no image and
    // reports width and height 0.
    if (bitmap_) GdipDisposeImage(bitmap_);
    // Resource numbers of 0 or below count as no image, without any decoding.
    bitmap_ = resourceId > 0 ? rt::decodeEmbeddedImage(resourceId) : nullptr;
    UINT width = 0, height = 0;
    if (bitmap_) {
        GdipGetImageWidth(bitmap_, &width);
        GdipGetImageHeight(bitmap_, &height);
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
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
    // Example: a 40-pixel cell with grid left 5 and right 35, drawn over 0..100, gives sx = 0, 5,
    // 35, 40 and dx = 0, 5, 95, 100. The 5-pixel side columns stay unscaled and the 30-pixel
    // middle stretches to 90.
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
    // Index 2 with cellWidth 30 takes x 60..90, always at the full image height.
    const RECT cell{index * cellWidth, 0, (index + 1) * cellWidth, height_};
    draw(dc, cell, destination);
}

HBITMAP SkinImage::opaqueBitmap() const {
    HBITMAP bitmap = nullptr;
    // A failed conversion returns null rather than whatever the call may have written.
    if (bitmap_ && GdipCreateHBITMAPFromBitmap(bitmap_, &bitmap, 0xFFFFFFFF) != Ok) bitmap = nullptr;
    return bitmap;
}

}  // namespace skin::detail
