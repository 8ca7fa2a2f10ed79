/*
 * Draws and measures control captions through the GDI+ flat API. drawText first truncates the
 * rectangle. For effects 3 and 4 it then has drawTextHalo blur a halo through two scratch
 * surfaces, which makeSurface creates and releaseSurface frees, before drawing the text with a
 * solid brush. When no halo colour is given, defaultHaloColour picks one from the text colour's
 * darkness; that test, like isAreaDark, rests on isDarkColour and splitArgb, and isAreaDark reads
 * the host background through getPixel. layoutImageAndText and measureCharRange only compute
 * rectangles, and registerMnemonic passes a caption's hot key to the host by message. Nothing is
 * kept between calls.
 */
#include "ui_controls/text_drawing.h"

#include <cstring>

#include "platform/runtime/text.h"
#include "ui_controls/control_record.h"
#include "ui_host/host_record.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// Texts go to GDI+ with length -1, so a block's data must end in a UTF-16 NUL; a block without
// data becomes the empty string rather than a null pointer.
const WCHAR* wideText(const rt::ByteBlock* text) {
    const void* data = byteBlockData(text);
    return data ? static_cast<const WCHAR*>(data) : L"";
}

// Truncates toward zero: 2.9 gives 2 and -2.7 gives -2.
int truncated(double value) { return static_cast<int>(value); }

// Each component passes through an int, so x 10.6 and width 40.4 become 10 and 40, and positions
// land on whole pixels.
Ex_RectF truncatedRect(double x, double y, double width, double height) {
    return {static_cast<float>(truncated(x)), static_cast<float>(truncated(y)),
            static_cast<float>(truncated(width)), static_cast<float>(truncated(height))};
}

Gdiplus::RectF gdiRect(const Ex_RectF& r) { return {r.x, r.y, r.width, r.height}; }

// A 32-bit ARGB bitmap and a graphics on it with anti-aliased drawing; false (nothing left over) when
// either cannot be made.
bool makeSurface(int width, int height, Gdiplus::GpBitmap*& bitmap, Gdiplus::GpGraphics*& graphics) {
    bitmap = nullptr;
    graphics = nullptr;
    // A zero or negative size fails before GDI+ is asked, with both outputs already null.
    if (width <= 0 || height <= 0) return false;
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) !=
            Gdiplus::Ok ||
        gp::GdipGetImageGraphicsContext(bitmap, &graphics) != Gdiplus::Ok) {
        // A bitmap made without its graphics is disposed here, so a failed call leaves the caller
        // nothing to release.
        if (bitmap) gp::GdipDisposeImage(bitmap);
        bitmap = nullptr;
        graphics = nullptr;
        return false;
    }
    gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    return true;
}

// Accepts the null pair a failed makeSurface leaves, so callers release without checking.
void releaseSurface(Gdiplus::GpBitmap* bitmap, Gdiplus::GpGraphics* graphics) {
    if (graphics) gp::GdipDeleteGraphics(graphics);
    if (bitmap) gp::GdipDisposeImage(bitmap);
}

}  // namespace

bool measureCharRange(Gdiplus::GpGraphics* graphics, const rt::ByteBlock* text,
                      Gdiplus::GpFont* font, Gdiplus::GpStringFormat* format, int first, int count,
                      const Ex_RectF& layout, Ex_RectF& bounds, Gdiplus::GpRegion** region,
                      bool keepRegion) {
    const Gdiplus::CharacterRange range(first, count);
    gp::GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range);
    // An earlier kept region is deleted even when keepRegion is false, so *region is null
    // afterwards unless this call stores the new one.
    if (region && *region) {
        gp::GdipDeleteRegion(*region);
        *region = nullptr;
    }
    Gdiplus::GpRegion* measured = nullptr;
    if (gp::GdipCreateRegion(&measured) != Gdiplus::Ok) return false;
    const Gdiplus::RectF box = gdiRect(layout);
    const bool ok = gp::GdipMeasureCharacterRanges(graphics, wideText(text), -1, font, box, format, 1,
                                                   &measured) == Gdiplus::Ok;
    // result starts from the old bounds and bounds is written only when GDI+ returns the region's
    // bounds, so a failure keeps the caller's values.
    Gdiplus::RectF result = gdiRect(bounds);
    if (gp::GdipGetRegionBounds(measured, graphics, &result) == Gdiplus::Ok)
        bounds = {result.X, result.Y, result.Width, result.Height};
    if (keepRegion && region)
        *region = measured;
    else
        gp::GdipDeleteRegion(measured);
    return ok;
}

void layoutImageAndText(Gdiplus::GpImage* image, int placement, const Ex_RectF& b,
                        const Ex_RectF& t, int ox, int oy, int g, Ex_RectF& x, Ex_RectF& i) {
    const double iw = image ? getImageWidth(image) : 0;
    const double ih = image ? getImageHeight(image) : 0;
    const double tw = t.width, th = t.height;
    const double centredY = b.y + (b.height - th) / 2 + oy;   // the text's row in placements 0, 1, 4, 5
    const double imageY = b.y + (b.height - ih) / 2 + oy;      // the icon's row in placements 0, 1, 3-5
    switch (placement) {
    case PlaceIconLeft:
        // Icon, gap and text are centred as one row: bounds x 0 width 100, icon 16, gap 4 and text
        // 40 make a 60-wide row, so the icon goes to x 20 and the text to 40.
        i = truncatedRect(b.x + (b.width - (iw + g + tw)) / 2 + ox, imageY, iw, ih);
        // Text rectangles get 2 units more than the measured width and height (5 more width at the
        // top-edge placement).
        x = truncatedRect(i.x + iw + g, centredY, tw + 2, th + 2);
        break;
    case PlaceIconRight:
        x = truncatedRect(b.x + (b.width - (iw + g + tw)) / 2 + ox, centredY, tw + 2, th + 2);
        i = truncatedRect(x.x + tw + g, imageY, iw, ih);
        break;
    case PlaceIconAbove:
        i = truncatedRect(b.x + (b.width - iw) / 2 + ox, b.y + (b.height - ih - g - th) / 2 + oy, iw,
                          ih);
        x = truncatedRect(b.x + (b.width - tw) / 2 + ox, i.y + ih + g, tw + 2, th + 2);
        break;
    case PlaceIconCentred:
        i = truncatedRect(b.x + (b.width - iw) / 2 + ox, imageY, iw, ih);
        x = truncatedRect(b.x + (b.width - tw) / 2 + ox, b.y + (b.height - th) / 2 + oy, tw + 2,
                          th + 2);
        break;
    case PlaceIconAtLeftEdge:
        i = truncatedRect(b.x + ox, imageY, iw, ih);
        // The text width is what the bounds leave after offset, icon and gap: width 100, offset 2,
        // icon 16, gap 4 leave 78.
        x = truncatedRect(i.x + iw + g, centredY, b.width - iw - g - ox, th + 2);
        break;
    case PlaceIconAtRightEdge:
        x = truncatedRect(b.x + ox, centredY, b.width - iw - g - ox, th + 2);
        i = truncatedRect(x.x + x.width + g, imageY, iw, ih);
        break;
    case PlaceIconAtTopEdge:
        i = truncatedRect(b.x + (b.width - iw) / 2 + ox, b.y + oy, iw, ih);
        x = truncatedRect(b.x + (b.width - tw) / 2 + ox, i.y + ih + g, tw + 5, th + 2);
        break;
    default:
        break;
    }
}

bool isAreaDark(HWND window, const Ex_RectF& r) {
    Handle handle = findHostOfWindow(window);
    const auto* host = handle ? static_cast<const Ex_Host*>(*handle) : nullptr;
    if (!host) return false;
    if (!host->backgroundImage) return isDarkColour(argbFromColour(host->backgroundColor));
    auto* bitmap = static_cast<Gdiplus::GpBitmap*>(host->backgroundImage);
    static constexpr double kSpots[3] = {0.2, 0.5, 0.8};
    int dark = 0;
    // Samples use the rectangle's coordinates directly as image pixels: a rectangle at (100, 50)
    // of 200 × 40 has its centre sample at pixel (200, 70).
    for (double fy : kSpots)
        for (double fx : kSpots)
            dark += isDarkColour(getPixel(bitmap, truncated(r.x + fx * r.width),
                                          truncated(r.y + fy * r.height)));
    return dark > 4;
}

bool isDarkColour(std::uint32_t argb) {
    int red = 0, green = 0, blue = 0;
    splitArgb(argb, nullptr, &red, &green, &blue);
    // Pure red 255,0,0 gives 76.2 and is dark; white gives 255 and is light; grey 192 gives
    // exactly 192, which the epsilon keeps light.
    const double luminance = 0.299 * red + 0.587 * green + 0.114 * blue;
    return luminance - 192 < -1e-7;
}

int splitArgb(std::uint32_t argb, int* alpha, int* red, int* green, int* blue) {
    // Alpha is the top byte, then red, green, blue: 0x80FF4020 gives 128, 255, 64 and 32.
    const int a = static_cast<int>((argb >> 24) & 255);
    if (alpha) *alpha = a;
    if (red) *red = static_cast<int>((argb >> 16) & 255);
    if (green) *green = static_cast<int>((argb >> 8) & 255);
    if (blue) *blue = static_cast<int>(argb & 255);
    return a;
}

std::uint32_t getPixel(Gdiplus::GpBitmap* bitmap, int x, int y) {
    Gdiplus::ARGB colour = 0;
    // A null bitmap or a point outside it gives 0, transparent black, which isDarkColour counts as
    // dark.
    if (!bitmap || gp::GdipBitmapGetPixel(bitmap, x, y, &colour) != Gdiplus::Ok) return 0;
    return colour;
}

std::uint32_t defaultHaloColour(std::uint32_t textArgb) {
    return isDarkColour(textArgb) ? argbFromColour(0xFFFFFF, 85) : argbFromColour(0x000000, 75);
}

void drawText(Gdiplus::GpGraphics* graphics, Ex_RectF& rect, const rt::ByteBlock* text,
              Gdiplus::GpFont* font, std::uint32_t argb, Gdiplus::GpStringFormat* format, int effect,
              std::uint32_t halo, bool haloGiven) {
    // A halo of 0 counts as not given, so the default colour, which follows the text colour's
    // darkness, is used then.
    if (!haloGiven || halo == 0) halo = defaultHaloColour(argb);
    // The truncated rectangle is written back to the caller, and halo and text both use it, so
    // they line up.
    rect = truncatedRect(rect.x, rect.y, rect.width, rect.height);
    if (effect == EffectSoftHalo)
        drawTextHalo(graphics, rect, text, font, format, halo);
    else if (effect == EffectSharpHalo)
        drawTextHalo(graphics, rect, text, font, format, halo, 1.0f);
    Gdiplus::GpSolidFill* brush = nullptr;
    // When the brush cannot be made, a halo may already be drawn but the text is not.
    if (gp::GdipCreateSolidFill(argb, &brush) != Gdiplus::Ok) return;
    const Gdiplus::RectF box = gdiRect(rect);
    gp::GdipDrawString(graphics, wideText(text), -1, font, &box, format, brush);
    gp::GdipDeleteBrush(brush);
}

void drawTextHalo(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, const rt::ByteBlock* text,
                  Gdiplus::GpFont* font, Gdiplus::GpStringFormat* format, std::uint32_t halo,
                  std::optional<float> factor) {
    const float shrink = factor.value_or(3.0f);
    // The negated comparison also rejects NaN, so zero, negative or NaN factors draw no halo.
    if (!(shrink > 0)) return;   // no scale to shrink by: no halo
    // The scratch bitmap is 7 larger each way: 100 × 20 gives 107 × 27, room for the text at (4,
    // 4) shifted one pixel in every direction.
    const int width = truncated(rect.width + 7);
    const int height = truncated(rect.height + 7);
    Gdiplus::GpBitmap* first = nullptr;
    Gdiplus::GpGraphics* firstGraphics = nullptr;
    if (!makeSurface(width, height, first, firstGraphics)) return;
    gp::GdipSetTextRenderingHint(firstGraphics, Gdiplus::TextRenderingHintAntiAliasGridFit);

    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(halo, &brush) == Gdiplus::Ok) {
        // Four copies one pixel off (4, 4) and one at (4, 4) itself thicken the glyphs into an
        // outline.
        static constexpr float kOffsets[5][2] = {{5, 4}, {3, 4}, {4, 3}, {4, 5}, {4, 4}};
        for (const auto& offset : kOffsets) {
            const Gdiplus::RectF box{offset[0], offset[1], rect.width, rect.height};
            gp::GdipDrawString(firstGraphics, wideText(text), -1, font, &box, format, brush);
        }
        gp::GdipDeleteBrush(brush);
    }

    // Shrinking and stretching back blurs: at factor 3, 107 × 27 becomes 35 × 9; at factor 1 the
    // size stays, so only the thickened outline remains.
    const int smallWidth = truncated(width / shrink);
    const int smallHeight = truncated(height / shrink);
    Gdiplus::GpBitmap* second = nullptr;
    Gdiplus::GpGraphics* secondGraphics = nullptr;
    if (makeSurface(smallWidth, smallHeight, second, secondGraphics)) {
        gp::GdipSetCompositingQuality(secondGraphics, Gdiplus::CompositingQualityGammaCorrected);
        gp::GdipSetInterpolationMode(secondGraphics, Gdiplus::InterpolationModeHighQualityBilinear);
        gp::GdipDrawImageRectRect(secondGraphics, first, 0, 0, static_cast<float>(smallWidth),
                                  static_cast<float>(smallHeight), 0, 0, static_cast<float>(width),
                                  static_cast<float>(height), Gdiplus::UnitPixel, nullptr, nullptr,
                                  nullptr);
        // Drawn from rect minus 4 so the scratch position (4, 4) falls back onto the text's own
        // position.
        gp::GdipDrawImageRectRect(graphics, second, rect.x - 4, rect.y - 4, rect.width + 7,
                                  rect.height + 7, 0, 0, static_cast<float>(smallWidth),
                                  static_cast<float>(smallHeight), Gdiplus::UnitPixel, nullptr,
                                  nullptr, nullptr);
    }
    releaseSurface(second, secondGraphics);
    releaseSurface(first, firstGraphics);
}

float getFontSize(Gdiplus::GpFont* font) {
    Gdiplus::REAL size = 0;
    if (!font || gp::GdipGetFontSize(font, &size) != Gdiplus::Ok) return 0;
    return size;
}

int getFontStyle(Gdiplus::GpFont* font) {
    INT style = 0;
    if (!font || gp::GdipGetFontStyle(font, &style) != Gdiplus::Ok) return 0;
    return style;
}

bool registerMnemonic(Handle control, const char* caption) {
    const auto* c = control ? static_cast<const Ex_Control*>(*control) : nullptr;
    if (!c || !c->window) return false;
    Word key = 0;
    if (caption) {
        // Only the first & counts and the byte after it goes as a signed char: "&File" sends 70, a
        // trailing & sends the NUL (0), and a byte of 0x80 or above goes as a negative number.
        if (const char* amp = std::strchr(caption, '&')) key = static_cast<signed char>(amp[1]);
    }
    return SendMessageW(c->window, Ex_MsgSetHotKey, reinterpret_cast<WPARAM>(control),
                        static_cast<LPARAM>(key)) == 1;
}

}  // namespace ex
