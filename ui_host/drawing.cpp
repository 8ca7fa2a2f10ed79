/*
 * Drawing helpers over the flat GDI+ API: pens, brushes, rounded-rectangle paths, gradient fills,
 * built-in borders and nine-grid image stretching. Most helpers create the GDI+ objects they need,
 * draw, and delete them again. Those that return a pen, brush, path or region leave deleting it to
 * the caller. Frames and fills span width − 1 and height − 1, so a one-pixel outline of an
 * Ex_RectF lands on its own last column and row. The nine-grid cuts an image into nine cells
 * around a centre rectangle and, under source-over compositing, skips cells that are wholly
 * transparent.
 */
#include "ui_host/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpPath;
using Gdiplus::GpPen;

namespace {

// Built-in border colours.
constexpr Argb kSunkenDark = 0xA0000000;   // black at alpha 160
constexpr Argb kRaisedDark = 0xA8000000;   // black at alpha 168
constexpr Argb kLightEdge = 0xF5FFFFFF;    // white at alpha 245
constexpr Argb kSolidDefault = 0xFE646464; // grey 0x646464 at alpha 255 (254 after conversion)
constexpr Argb kDashedDefault = 0x78000000; // black at alpha 120

// v truncated toward zero, kept as a float.
float t(double v) { return static_cast<float>(std::trunc(v)); }

Gdiplus::RectF toRectF(const Ex_RectF& r) { return Gdiplus::RectF(r.x, r.y, r.width, r.height); }

// True when every pixel of the image within `margin` pixels around the source rectangle is fully
// transparent: drawn over the back buffer (source-over) such a cell changes nothing, however it is
// stretched, so the nine-grid leaves it out. An empty or inverted cell, or one that cannot be read,
// counts as not transparent and is handed on as it is.
bool isTransparentCell(GpImage* image, const Ex_RectF& source, double imageWidth, double imageHeight) {
    constexpr double margin = 2;   // what bilinear and bicubic stretching read beyond the cell
    // The negated test also rejects NaN sizes, since NaN fails every comparison.
    if (!(source.width > 0 && source.height > 0)) return false;
    // The area is the cell widened by the margin and clamped to the image. For example, x 10.5 and
    // width 4 give left floor(8.5) = 8 and right ceil(16.5) = 17, or imageWidth if that is
    // smaller.
    const int left = static_cast<int>(std::max(0.0, std::floor(source.x - margin)));
    const int top = static_cast<int>(std::max(0.0, std::floor(source.y - margin)));
    const int right =
        static_cast<int>(std::min(imageWidth, std::ceil(double(source.x) + source.width + margin)));
    const int bottom =
        static_cast<int>(std::min(imageHeight, std::ceil(double(source.y) + source.height + margin)));
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    // Only a bitmap can be locked; a metafile or an unknown image type counts as not transparent.
    if (right <= left || bottom <= top || gp::GdipGetImageType(image, &type) != Gdiplus::Ok ||
        type != Gdiplus::ImageTypeBitmap)
        return false;
    auto* bitmap = reinterpret_cast<Gdiplus::GpBitmap*>(image);
    const Gdiplus::GpRect area(left, top, right - left, bottom - top);
    Gdiplus::BitmapData data{};
    // Locking with conversion to 32bppARGB puts alpha in the top byte whatever the stored pixel
    // format.
    if (gp::GdipBitmapLockBits(bitmap, &area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok)
        return false;
    bool transparent = true;
    for (UINT y = 0; y < data.Height && transparent; ++y) {
        // Stride is in bytes and may be negative, so the offset is formed as a signed ptrdiff_t
        // before it is divided into 32-bit pixels.
        const auto* row =
            static_cast<const std::uint32_t*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride / 4;
        // The scan stops at the first pixel whose alpha is not zero.
        for (UINT x = 0; x < data.Width && transparent; ++x) transparent = (row[x] >> 24) == 0;
    }
    gp::GdipBitmapUnlockBits(bitmap, &data);
    return transparent;
}

void drawLineWith(GpGraphics* graphics, GpPen* pen, double x1, double y1, double x2, double y2) {
    gp::GdipDrawLine(graphics, pen, static_cast<float>(x1), static_cast<float>(y1),
                     static_cast<float>(x2), static_cast<float>(y2));
}

// The frame (x, y, width − 1, height − 1).
void drawFrameWith(GpGraphics* graphics, GpPen* pen, const Ex_RectF& r) {
    // With a one-pixel pen, width 10 at x 0 puts the right edge on column 9, the rectangle's last
    // column.
    gp::GdipDrawRectangle(graphics, pen, r.x, r.y, r.width - 1.0f, r.height - 1.0f);
}

void deletePen(GpPen* pen) {
    // Creating a pen can fail and leave it null, so a null pen is skipped.
    if (pen) gp::GdipDeletePen(pen);
}

}  // namespace

void adjustRectF(std::optional<std::int32_t> dx, std::optional<std::int32_t> dy,
                 std::optional<std::int32_t> dwidth, std::optional<std::int32_t> dheight,
                 Ex_RectF& rect) {
    // A missing delta counts as 0. For example, dx 5 and dwidth −2 move x right by 5 and shrink
    // the width by 2, leaving y and height as they are.
    rect.x += static_cast<float>(dx.value_or(0));
    rect.y += static_cast<float>(dy.value_or(0));
    rect.width += static_cast<float>(dwidth.value_or(0));
    rect.height += static_cast<float>(dheight.value_or(0));
}

GpPath* createRoundRectPath(const Ex_RectF& rect, std::int32_t diameter, Gdiplus::FillMode fillMode) {
    GpPath* path = nullptr;
    gp::GdipCreatePath(fillMode, &path);
    // A failed path creation returns null; the fill and draw helpers below pass such a null on
    // unchanged.
    if (!path) return nullptr;
    const float x = rect.x, y = rect.y;
    if (diameter <= 0) {
        // GDI+ refuses arcs of no size; without corners the shape is the plain rectangle over the
        // same pixels the rounded one would cover.
        gp::GdipAddPathRectangle(path, x, y, rect.width - 1.0f, rect.height - 1.0f);
        return path;
    }
    const float d = static_cast<float>(diameter);
    // The right-hand arcs start at x + width − d − 1 so they end on the last column. For example,
    // x 0, width 20 and d 6 give a start of 13, so the arc box covers 13 to 19.
    const float right = static_cast<float>(double(rect.x) + rect.width - diameter - 1);
    const float bottom = static_cast<float>(double(rect.y) + rect.height - diameter - 1);
    // The four corner arcs run clockwise from the top-left. GDI+ joins consecutive arcs with
    // straight edges, and closing the figure adds the left edge.
    gp::GdipAddPathArc(path, x, y, d, d, 180.0f, 90.0f);
    gp::GdipAddPathArc(path, right, y, d, d, 270.0f, 90.0f);
    gp::GdipAddPathArc(path, right, bottom, d, d, 0.0f, 90.0f);
    gp::GdipAddPathArc(path, x, bottom, d, d, 90.0f, 90.0f);
    gp::GdipClosePathFigure(path);
    return path;
}

void setClipPath(GpGraphics* graphics, GpPath* path, Gdiplus::CombineMode combineMode) {
    gp::GdipSetClipPath(graphics, path, combineMode);
}

void fillRoundRect(GpGraphics* graphics, const Ex_RectF& rect, float diameter, Argb colour) {
    // The diameter is truncated toward zero, so 4.9 becomes 4, and anything below 1 gives a plain
    // rectangle.
    GpPath* path = createRoundRectPath(rect, static_cast<std::int32_t>(std::trunc(diameter)),
                                       Gdiplus::FillModeAlternate);
    Gdiplus::GpSolidFill* brush = createSolidBrush(colour);
    gp::GdipFillPath(graphics, brush, path);
    if (brush) gp::GdipDeleteBrush(brush);
    if (path) gp::GdipDeletePath(path);
}

Gdiplus::GpSolidFill* createSolidBrush(Argb colour) {
    Gdiplus::GpSolidFill* brush = nullptr;
    gp::GdipCreateSolidFill(colour, &brush);
    return brush;
}

void fillGradientRect(GpGraphics* graphics, const Ex_RectF& rect, Argb start, Argb end,
                      std::optional<Gdiplus::LinearGradientMode> direction) {
    const Gdiplus::RectF span = toRectF(rect);
    Gdiplus::GpLineGradient* brush = nullptr;
    // Without a direction the gradient runs vertically, start colour at the top. TileFlipXY
    // mirrors it beyond the rectangle instead of repeating it.
    gp::GdipCreateLineBrushFromRect(&span, start, end,
                                    direction.value_or(Gdiplus::LinearGradientModeVertical),
                                    Gdiplus::WrapModeTileFlipXY, &brush);
    // The fill stops one short in width and height, matching the frames drawn by drawBorder.
    gp::GdipFillRectangle(graphics, brush, rect.x, rect.y, rect.width - 1.0f, rect.height - 1.0f);
    if (brush) gp::GdipDeleteBrush(brush);
}

void drawBorder(GpGraphics* graphics, const Ex_RectF& rect, std::uint32_t style,
                std::optional<Argb> colour, std::optional<float> width) {
    // Style 0 means no border.
    if (style == 0) return;
    const float full = width.value_or(1.0f);
    const float half = full / 2.0f;
    const double x = rect.x, y = rect.y;
    const double r = x + rect.width - 1, b = y + rect.height - 1;  // last column and row
    switch (style) {
    // Sunken: the top and left edges are dark at full pen width, and the bottom and right edges
    // are light at half width.
    case 1: {
        GpPen* dark = createPen(kSunkenDark, full);
        drawLineWith(graphics, dark, x, y, r, y);
        drawLineWith(graphics, dark, x, y, x, b);
        GpPen* light = createPen(kLightEdge, half);
        drawLineWith(graphics, light, x, b, r, b);
        drawLineWith(graphics, light, r, y, r, b);
        deletePen(dark);
        deletePen(light);
        break;
    }
    // Raised: the light top and left edges stop one pixel short, so the dark bottom and right
    // edges own the corners they share.
    case 2: {
        GpPen* light = createPen(kLightEdge, half);
        drawLineWith(graphics, light, x, y, r - 1, y);
        drawLineWith(graphics, light, x, y, x, b - 1);
        GpPen* dark = createPen(kRaisedDark, full);
        drawLineWith(graphics, dark, x, b, r, b);
        drawLineWith(graphics, dark, r, y, r, b - 1);
        deletePen(light);
        deletePen(dark);
        break;
    }
    case 3:
    case 4: {
        // A given colour overrides the default of style 3 (solid grey) or style 4 (dashed black).
        // Style 4 only gets its dash when the pen was created.
        GpPen* pen = createPen(colour.value_or(style == 3 ? kSolidDefault : kDashedDefault), full);
        if (style == 4 && pen) gp::GdipSetPenDashStyle(pen, Gdiplus::DashStyleDash);
        drawFrameWith(graphics, pen, rect);
        deletePen(pen);
        break;
    }
    default: {
        // Any other style value is taken as the ARGB colour of a solid frame; for example,
        // 0xFFFF0000 draws an opaque red frame.
        GpPen* pen = createPen(static_cast<Argb>(style), full);
        drawFrameWith(graphics, pen, rect);
        deletePen(pen);
        break;
    }
    }
}

GpPen* createPen(Argb colour, std::optional<float> width, std::optional<Gdiplus::Unit> unit) {
    GpPen* pen = nullptr;
    // The defaults are width 1 in world units.
    gp::GdipCreatePen1(colour, width.value_or(1.0f), unit.value_or(Gdiplus::UnitWorld), &pen);
    return pen;
}

void drawRoundRect(GpGraphics* graphics, const Ex_RectF& rect, std::int32_t diameter, Argb colour,
                   Gdiplus::DashStyle dashStyle, std::optional<float> width) {
    GpPath* path = createRoundRectPath(rect, diameter, Gdiplus::FillModeAlternate);
    GpPen* pen = createPen(colour, width);
    if (pen) gp::GdipSetPenDashStyle(pen, dashStyle);
    gp::GdipDrawPath(graphics, pen, path);
    deletePen(pen);
    if (path) gp::GdipDeletePath(path);
}

void drawLine(GpGraphics* graphics, Argb colour, float x1, float y1, float x2, float y2,
              std::optional<float> width) {
    GpPen* pen = createPen(colour, width);
    gp::GdipDrawLine(graphics, pen, x1, y1, x2, y2);
    deletePen(pen);
}

void drawNineGrid(GpGraphics* graphics, GpImage* image, const Ex_RectF& destination,
                  const Ex_RectF& centre, std::optional<std::int32_t> alpha) {
    if (!graphics || !image) return;
    const double W = getImageWidth(image), H = getImageHeight(image);
    const double dx = destination.x, dy = destination.y;
    const double dw = destination.width, dh = destination.height;
    const double cx = centre.x, cy = centre.y, cw = centre.width, ch = centre.height;
    // R and B are the image's right and bottom margins outside the centre. For example, a 30 × 30
    // image with centre (10, 10, 10, 10) gives R = 10 and B = 10.
    const float R = static_cast<float>(W - cx - cw);  // right margin
    const float B = static_cast<float>(H - cy - ch);  // bottom margin

    // Cells 1-9 row by row: top-left, top, top-right, left, centre, right, bottom-left, bottom,
    // bottom-right. Each cell uses the stored (truncated) sizes of the cells computed before it.
    Ex_RectF dst[9], src[9];
    // The corners keep their image size, and the edges and centre take the rest. With the image
    // above and destination (0, 0, 100, 50): dst[0] is (0, 0, 10, 10), dst[2] is (90, 0, 10, 10),
    // dst[1] is (10, 0, 80, 10), M is 50 − 10 − 10 = 30, and dst[4] is (10, 10, 80, 30).
    dst[0] = {t(dx), t(dy), t(cx), t(cy)};
    src[0] = {0.0f, 0.0f, t(cx), t(cy)};
    dst[2] = {t(dx + dw - R), t(dy), t(R), t(cy)};
    src[2] = {t(W - R), 0.0f, t(R), t(cy)};
    dst[1] = {t(dx + cx), t(dy), t(dw - dst[0].width - dst[2].width), t(cy)};
    src[1] = {t(cx), 0.0f, t(W - src[0].width - src[2].width), t(cy)};
    dst[6] = {t(dx), t(dy + dh - B), t(cx), t(B)};
    src[6] = {0.0f, t(H - B), t(cx), t(B)};
    dst[8] = {t(dx + dw - R), t(dy + dh - B), t(R), t(B)};
    src[8] = {t(W - R), t(H - B), t(R), t(B)};
    dst[7] = {t(dx + cx), t(dy + dh - B), t(dw - dst[6].width - dst[8].width), t(B)};
    src[7] = {t(cx), t(H - B), t(W - src[6].width - src[8].width), t(B)};
    const float M = static_cast<float>(dh - dst[0].height - dst[6].height);  // middle row height
    dst[3] = {t(dx), t(dy + cy), t(cx), t(M)};
    src[3] = {0.0f, t(cy), t(cx), t(ch)};
    dst[5] = {t(dx + dw - R), t(dy + cy), t(R), t(M)};
    src[5] = {t(W - R), t(cy), t(R), t(ch)};
    dst[4] = {t(dx + cx), t(dy + cy), t(dw - dst[3].width - dst[5].width), t(M)};
    // The centre's source is taken as given, untruncated.
    src[4] = centre;

    Gdiplus::GpImageAttributes* attributes = nullptr;
    // Only alpha 0-254 builds a colour matrix that scales the image's alpha by alpha / 255. Alpha
    // 255, an absent alpha or an out-of-range value draws the image as it is.
    if (alpha && *alpha >= 0 && *alpha <= 254) {
        gp::GdipCreateImageAttributes(&attributes);
        if (attributes) {
            Gdiplus::ColorMatrix matrix{};
            matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = matrix.m[4][4] = 1.0f;
            matrix.m[3][3] = static_cast<float>(*alpha) / 255.0f;
            gp::GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeBitmap, TRUE,
                                                  &matrix, nullptr, Gdiplus::ColorMatrixFlagsDefault);
        }
    }
    // Stretching a cell is the costly part; a wholly transparent one (a shadow's centre) adds nothing
    // when drawn over what is there, and is left out then.
    Gdiplus::CompositingMode compositing = Gdiplus::CompositingModeSourceCopy;
    // If the query fails, the mode stays SourceCopy and no cell is skipped. Under SourceCopy even
    // a transparent cell overwrites what is beneath it, so it must be drawn.
    gp::GdipGetCompositingMode(graphics, &compositing);
    for (int i = 0; i < 9; ++i) {
        if (compositing == Gdiplus::CompositingModeSourceOver && isTransparentCell(image, src[i], W, H))
            continue;
        gp::GdipDrawImageRectRect(graphics, image, dst[i].x, dst[i].y, dst[i].width, dst[i].height,
                                  src[i].x, src[i].y, src[i].width, src[i].height,
                                  Gdiplus::UnitPixel, attributes, nullptr, nullptr);
    }
    // The attributes are disposed only after all nine cells have been drawn with them.
    if (attributes) gp::GdipDisposeImageAttributes(attributes);
}

Gdiplus::GpStatus drawImageRectRect(GpGraphics* graphics, GpImage* image, const Ex_RectF& destination,
                                    const Ex_RectF& source, bool sourceGiven,
                                    Gdiplus::GpImageAttributes* attributes) {
    Ex_RectF from = source;  // the caller's rectangle stays as it is
    // Without a given source, the image's full width and height are used, while x and y still come
    // from the passed rectangle.
    if (!sourceGiven) {
        from.width = static_cast<float>(getImageWidth(image));
        from.height = static_cast<float>(getImageHeight(image));
    }
    return gp::GdipDrawImageRectRect(graphics, image, destination.x, destination.y, destination.width,
                                     destination.height, from.x, from.y, from.width, from.height,
                                     Gdiplus::UnitPixel, attributes, nullptr, nullptr);
}

Gdiplus::GpRegion* createRegionFromHrgn(HRGN region) {
    Gdiplus::GpRegion* result = nullptr;
    gp::GdipCreateRegionHrgn(region, &result);
    return result;
}

GpPath* createPath(Gdiplus::FillMode fillMode) {
    GpPath* path = nullptr;
    gp::GdipCreatePath(fillMode, &path);
    return path;
}

bool addPathEllipse(GpPath* path, float x, float y, float width, float height) {
    return gp::GdipAddPathEllipse(path, x, y, width, height) == Gdiplus::Ok;
}

void deletePath(GpPath* path) { gp::GdipDeletePath(path); }

void deleteRegion(Gdiplus::GpRegion* region) { gp::GdipDeleteRegion(region); }

}  // namespace ex
