// The host's full repaint: background (colour, image placed one of three ways, or a nine-grid image),
// frame (outlines, window region, soft outer rings of a layered window), caption layout and every
// control, and the background layer that the composition restores dirty rectangles from.
//
// W and H are the window's size (host field 34). The frame geometry by frame style (host field 26):
// 1 is a nine-grid background without frame, clip or region; 0 a square frame; any other value a
// rounded one. Square / rounded:
//   background clip            region (6, 0) / region (6, 4)
//   outline 1 (0x606060 @ 204) {6, 6, W-12, H-12}, square / corner diameter 7
//   outline 2 (0xFFFFFF @ 102) {7, 7, W-14, H-14}, square / corner diameter 6
//   window region (ordinary)   region (6, 0) / region (6, 5), inset 5 when maximised
//   rings (layered, StyleFrame) diameters 1, 4, 7, 11 / 10, 12, 15, 18, alphas 45, 25, 10, 5,
//                              on {5, 5, W-10, H-10} growing by a pixel on every side
//   control clip (field 35)    region (7, 0) / region (7, 3)
// where region (i, d) is the rounded rectangle from (i, i) to (W - i + 1, H - i + 1), diameter d.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Slot 15: (value, given) -> field 26. Stores only; the next full repaint uses it.
Word frameStyle(Handle host, Word value, Word given);

// Slot 16: repaints the whole back buffer and the background layer. Image bytes (given: replace the
// background image, null for none, and take its average colour as the background colour); colour
// 0x00BBGGRR (given and not -1: the background colour); show mode 0 presents the whole window at the
// end, 1 starts the fade-in, anything else presents nothing; quiet non-zero: the controls are not
// told that the background changed. The given flags of show mode and quiet are not looked at.
// A background source window (field 16) that is gone or has no host is dropped, together with the
// image borrowed from it (which is never drawn or released here). Returns 1.
Word paintAll(Handle host, const rt::ByteBlock* image, Word imageGiven, Word colour, Word colourGiven,
              Word showMode, Word showGiven, Word quiet, Word quietGiven);

// Slot 17: places the caption buttons right to left from the window's right edge and the title
// label between the icon and the leftmost button. Nothing for style 0.
void layoutCaption(Handle host);

// Slot 18: field 29 = the colour of the outer rings (-1: black). Stores only.
void setFrameColor(Handle host, Word colour);

// 0x00BBGGRR of the image's average pixel (per-channel sums over all pixels, truncated averages,
// alpha ignored); 0 for no image or when its pixels cannot be read.
std::uint32_t averageColour(HDC reference, Gdiplus::GpImage* image);

// Fills `target` with {left, top, right - left, bottom - top} and returns a new copy of it (the caller
// frees it with rt::release).
Ex_RectF* rectFFromRect(const Ex_Rect& rect, Ex_RectF& target);

// CreateRoundRectRgn(inset, inset, width - inset + 1, height - inset + 1, d, d), d = the diameter or
// 0 when none is given. The caller owns the region (null when it cannot be made).
HRGN createWindowRegion(HWND window, int width, int height, int inset,
                        std::optional<int> diameter = std::nullopt);
// The same region, one pixel less inset when the window is maximised, given to the window
// (SetWindowRgn, redraw). The system owns it from then on; it is deleted only when refused.
void setWindowRoundRegion(HWND window, int width, int height, int inset,
                          std::optional<int> diameter = std::nullopt);

// Which edges drawEdgeGradients fades.
struct EdgeSet {
    bool top = false, left = false, bottom = false, right = false;
};
// Fades the chosen edges of `rect` into `colour` (0x00BBGGRR): strips of `length` (default 100, at
// most half the rectangle) running from the colour at the edge to transparent inside. The rectangle
// is moved by the inset (default 6) first, in place.
void drawEdgeGradients(Gdiplus::GpGraphics* graphics, Ex_RectF& rect, std::uint32_t colour,
                       EdgeSet edges, std::optional<int> length = std::nullopt,
                       std::optional<int> inset = std::nullopt);

// Four 1-pixel outlines, the first on the rectangle and each next one grown by a pixel on every
// side, at alphas 45, 25, 10 and 5 of the colour (0x00BBGGRR); corner diameters 1, 4, 7, 11, or 10,
// 12, 15, 18 when `rounded`.
void drawFrameRings(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, bool rounded,
                    std::uint32_t colour);

// Draws a sibling chain of visible controls from their bitmaps (disabled ones at half alpha when
// they answer Ex_MsgDisabledAlpha with -1), each one's children clipped to it; with `notify` each
// control is first sent Ex_MsgBackgroundChanged.
void drawAllControls(Handle first, Gdiplus::GpGraphics* graphics, bool notify);

}  // namespace ex
