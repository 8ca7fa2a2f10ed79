// Small stateless drawing routines over the GDI+ flat interface, shared by the host's frame painting
// and every control.
//
// Ownership: a routine whose name begins with `create` returns a new GDI+ object that the caller
// deletes (deletePath, deleteRegion, or GdipDeletePen / GdipDeleteBrush). Every other routine makes
// and deletes its own pens, brushes, paths and image attributes within the call and never deletes
// or keeps what it is given. No routine reports a GDI+ failure: a failed step is left undone and the
// routine goes on; a creating routine then returns null.
//
// Rectangles are Ex_RectF records (x, y, width, height in pixels). Colours are GDI+ ARGB values
// (0xAARRGGBB). Optional arguments are std::optional: an empty one takes the stated default.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "ui_host/geometry.h"

namespace ex {

using Argb = Gdiplus::ARGB;

// Adds the offsets to x, y, width and height of the rectangle, in place; an empty offset counts as 0.
void adjustRectF(std::optional<std::int32_t> dx, std::optional<std::int32_t> dy,
                 std::optional<std::int32_t> dwidth, std::optional<std::int32_t> dheight,
                 Ex_RectF& rect);

// New closed path of a rounded rectangle: four 90-degree arcs in diameter × diameter boxes whose
// right and bottom ones end one pixel inside the rectangle (an outline drawn with a 1-pixel pen stays
// inside width × height). A diameter of 0 or less gives the plain rectangle (x, y, width − 1,
// height − 1) instead, the same area without corners.
Gdiplus::GpPath* createRoundRectPath(const Ex_RectF& rect, std::int32_t diameter,
                                     Gdiplus::FillMode fillMode);

// GdipSetClipPath on the graphics.
void setClipPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path,
                 Gdiplus::CombineMode combineMode);

// Fills the rounded rectangle (fill mode alternate) in a solid colour; the diameter is truncated
// toward zero to an integer.
void fillRoundRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, float diameter, Argb colour);

// New solid brush of the colour.
Gdiplus::GpSolidFill* createSolidBrush(Argb colour);

// Fills (x, y, width − 1, height − 1) with a linear gradient from start to end that spans the whole
// rectangle; direction is a LinearGradientMode (vertical when empty), the brush tiles flipped.
void fillGradientRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, Argb start, Argb end,
                      std::optional<Gdiplus::LinearGradientMode> direction = std::nullopt);

// Border styles: 0 none; 1 dark top and left with light bottom and right edges; 2 light top and left
// with dark bottom and right edges; 3 solid (colour, default 0xFE646464); 4 dashed (colour, default
// 0x78000000, the keyboard-focus cue). Any other style value is itself the ARGB colour of a solid
// frame, and the colour argument is then ignored. Lines are `width` wide (1.0 when empty); the light
// edges of styles 1 and 2 are half as wide. Frames cover (x, y, width − 1, height − 1).
void drawBorder(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, std::uint32_t style,
                std::optional<Argb> colour = std::nullopt, std::optional<float> width = std::nullopt);

// New pen of the colour; width 1.0 and unit 0 (world) when empty.
Gdiplus::GpPen* createPen(Argb colour, std::optional<float> width = std::nullopt,
                          std::optional<Gdiplus::Unit> unit = std::nullopt);

// Outlines the rounded rectangle (fill mode alternate) with a pen of the colour, dash style and
// width (1.0 when empty).
void drawRoundRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, std::int32_t diameter,
                   Argb colour, Gdiplus::DashStyle dashStyle,
                   std::optional<float> width = std::nullopt);

// One straight line with a pen of the colour and width (1.0 when empty).
void drawLine(Gdiplus::GpGraphics* graphics, Argb colour, float x1, float y1, float x2, float y2,
              std::optional<float> width = std::nullopt);

// Draws the image stretched into the destination as nine cells around the centre rectangle (x, y,
// width, height of the image's stretchable middle, in image pixels): corners at their natural size,
// top and bottom edges stretched across, left and right edges down, the centre both ways. Every
// destination value is truncated toward zero. An alpha in 0-254 draws at alpha/255 of the image's
// own opacity; any other alpha, or none, draws the image as it is. Nothing happens for a null
// graphics or image. Cells are not clamped: a destination smaller than the margins gives cells of
// zero or negative size, which GDI+ is handed as they are.
void drawNineGrid(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image,
                  const Ex_RectF& destination, const Ex_RectF& centre,
                  std::optional<std::int32_t> alpha = std::nullopt);

// Draws the source rectangle of the image into the destination (pixel units) with the image
// attributes (null for none) and returns GDI+'s status. Without sourceGiven the source's width and
// height are taken from the image (its x and y are kept). Neither rectangle is changed.
Gdiplus::GpStatus drawImageRectRect(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image,
                                    const Ex_RectF& destination, const Ex_RectF& source,
                                    bool sourceGiven, Gdiplus::GpImageAttributes* attributes);

// New GDI+ region with the area of the GDI region; the GDI region stays the caller's.
Gdiplus::GpRegion* createRegionFromHrgn(HRGN region);

// New empty path.
Gdiplus::GpPath* createPath(Gdiplus::FillMode fillMode);

// Adds the ellipse inscribed in (x, y, width, height) to the path; true when GDI+ accepted it.
bool addPathEllipse(Gdiplus::GpPath* path, float x, float y, float width, float height);

void deletePath(Gdiplus::GpPath* path);
void deleteRegion(Gdiplus::GpRegion* region);

}  // namespace ex
