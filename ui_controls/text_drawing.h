// Stateless routines that the text-bearing controls share: measuring a caption, placing an icon and a
// text block inside a control, deciding whether text should be light or dark on what lies behind it,
// drawing text with an optional halo, reading a font's size and style, and registering a caption's
// "&" mnemonic with the host. Both revisions of the layer use the same routines.
//
// Colours are GDI+ ARGB values; texts to draw are UTF-16 byte blocks (a null block is the empty
// text); every float-to-integer conversion truncates toward zero.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/text.h"
#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// The effect number drawText takes; any other value draws the text alone.
enum Ex_TextEffect : int {
    EffectSoftHalo = 3,    // blurred halo (shrink factor 3)
    EffectSharpHalo = 4,   // one-pixel outline (shrink factor 1)
};

// Where layoutImageAndText puts the icon relative to the text.
enum Ex_IconPlacement : int {
    PlaceIconLeft = 0,         // icon, gap, text, centred as one row
    PlaceIconRight = 1,        // text, gap, icon, centred as one row
    PlaceIconAbove = 2,        // icon, gap, text, centred as one column
    PlaceIconCentred = 3,      // both centred on the bounds, on top of each other
    PlaceIconAtLeftEdge = 4,   // icon at the left edge, text filling the width to its right
    PlaceIconAtRightEdge = 5,  // text from the left edge, icon after it
    PlaceIconAtTopEdge = 6,    // icon at the top edge, centred; text centred below it
};

// The number of UTF-16 units of the GBK text (without the NUL); 0 for a null text.
using rt::utf16Length;

// Measures the character range (first, count) of the text laid out in `layout` with the format; the
// format keeps that range as its measurable range afterwards. The range's bounds go to `bounds` (left
// as they were when GDI+ fails). With keepRegion the measured region is stored in `*region` for the
// caller to delete; a region that variable held from an earlier call is deleted first. True when
// GDI+ measured.
bool measureCharRange(Gdiplus::GpGraphics* graphics, const rt::ByteBlock* text,
                      Gdiplus::GpFont* font, Gdiplus::GpStringFormat* format, int first, int count,
                      const Ex_RectF& layout, Ex_RectF& bounds, Gdiplus::GpRegion** region = nullptr,
                      bool keepRegion = false);

// Places an image (0: none, 0 × 0) and a text block of textSize's width and height in `bounds` by
// the placement, with the offsets and the gap; fills both out rectangles (truncated). An unknown
// placement leaves both as they were.
void layoutImageAndText(Gdiplus::GpImage* image, int placement, const Ex_RectF& bounds,
                        const Ex_RectF& textSize, int offsetX, int offsetY, int gap,
                        Ex_RectF& textRect, Ex_RectF& imageRect);

// True when the host background under the rectangle of the window is dark: with a background image,
// more than 4 of 9 samples (columns and rows at 0.2, 0.5 and 0.8 of the rectangle, read at the
// rectangle's own coordinates; samples outside the image count as dark); without one, the background
// colour. False for a window without a host.
bool isAreaDark(HWND window, const Ex_RectF& rect);
// 0.299·red + 0.587·green + 0.114·blue below 192; alpha plays no part.
bool isDarkColour(std::uint32_t argb);
// The alpha; each byte through the out-arguments that are given.
int splitArgb(std::uint32_t argb, int* alpha = nullptr, int* red = nullptr, int* green = nullptr,
              int* blue = nullptr);
// The bitmap's pixel as ARGB; 0 when GDI+ cannot read it.
std::uint32_t getPixel(Gdiplus::GpBitmap* bitmap, int x, int y);

// The halo colours drawText uses when none is given: white at alpha 85 behind dark text, black at
// alpha 75 behind light text.
std::uint32_t defaultHaloColour(std::uint32_t textArgb);

// Draws the text in the rectangle (truncated in place first) with a solid brush of the colour, after
// a halo for effects 3 and 4 in the halo colour (the default halo when not given or 0).
void drawText(Gdiplus::GpGraphics* graphics, Ex_RectF& rect, const rt::ByteBlock* text,
              Gdiplus::GpFont* font, std::uint32_t argb, Gdiplus::GpStringFormat* format, int effect,
              std::uint32_t halo = 0, bool haloGiven = false);
// Draws the text five times into a scratch bitmap around its own position, shrinks it by the factor
// (3 when not given) and stretches it back over the rectangle: a glow (3) or a one-pixel outline (1).
void drawTextHalo(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, const rt::ByteBlock* text,
                  Gdiplus::GpFont* font, Gdiplus::GpStringFormat* format, std::uint32_t halo,
                  std::optional<float> factor = std::nullopt);

// The font's em size; 0 when GDI+ cannot tell.
float getFontSize(Gdiplus::GpFont* font);
// The font's style flags; 0 when GDI+ cannot tell.
int getFontStyle(Gdiplus::GpFont* font);

// Sends Ex_MsgSetHotKey (the control, the byte after the caption's first "&"; 0 when there is none or
// it is the last character, which removes the control's hot key) to the control's window. True when
// the host answered 1; false without sending for a control that has no window.
bool registerMnemonic(Handle control, const char* caption);

}  // namespace ex
