// Skin images: embedded PNGs decoded once by GDI+ into premultiplied 32-bit bitmaps, and the ways the
// kit draws them into a device context.
#pragma once
#include <windows.h>

namespace Gdiplus {
class GpBitmap;
}

namespace skin::detail {

class SkinImage {
public:
    SkinImage() = default;
    ~SkinImage();
    SkinImage(const SkinImage&) = delete;
    SkinImage& operator=(const SkinImage&) = delete;

    // Decodes the embedded image `resourceId`; false (and no image) when it is missing or no image.
    bool load(int resourceId);
    explicit operator bool() const { return bitmap_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the part `source` of the image over `destination` of `dc`, stretched, blended by alpha.
    void draw(HDC dc, const RECT& source, const RECT& destination) const;
    // Draws the part `cell` as a nine-grid over `destination`: the corners unscaled, the edges
    // stretched along them and the middle (`grid`, in cell pixels) both ways.
    void drawNineGrid(HDC dc, const RECT& cell, const RECT& grid, const RECT& destination) const;
    // Draws cell `index` of a strip of cells `cellWidth` wide over `destination`.
    void drawCell(HDC dc, int index, int cellWidth, const RECT& destination) const;
    // The image composed over white as a device-dependent bitmap; null on failure. The caller deletes it.
    HBITMAP opaqueBitmap() const;

private:
    Gdiplus::GpBitmap* bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace skin::detail
