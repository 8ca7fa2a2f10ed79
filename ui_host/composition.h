// Composition and presentation: a dirty rectangle of a host window becomes pixels on the screen.
//
// A host keeps three surfaces: the background layer (host field 15, background and frame without
// controls), the back buffer (host field 11, a 32-bit DIB section with the GDI+ graphics of field 14
// on it) and the window itself (its DC, field 10). Every control keeps its finished picture in its own
// GDI+ bitmap (control field 19). `blitDirtyRect` restores a rectangle of the back buffer from the
// background layer, draws over it every visible control that meets it, in z-order, and presents it:
// with UpdateLayeredWindow for a layered host (field 27 not -1), with BitBlt otherwise.
//
// Alpha model: GDI+ drawing on the back buffer's memory DC writes premultiplied ARGB into the DIB
// section, which is what UpdateLayeredWindow takes (AC_SRC_ALPHA). The background layer holds
// premultiplied pixels too, and BitBlt and GdiAlphaBlend (without AC_SRC_ALPHA) move them unchanged or
// blend all four channels alike, so the buffer stays premultiplied throughout.
//
// Nothing here paints a control; controls are only drawn from their cached bitmaps. While a host is
// busy (field 9) neither composition nor presentation does anything.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>

#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// What one control's transition frame is drawn with; refilled for every control composed.
struct Ex_TransitionFrame {
    HDC bufferDc;                          // 1  the host's back-buffer DC (host field 11)
    Gdiplus::GpGraphics* graphics;         // 2  the graphics composed into
    HDC scratchDc;                         // 3  the revision's scratch surface
    Gdiplus::GpGraphics* scratchGraphics;  // 4
    Gdiplus::GpBitmap* bitmap;             // 5  control field 19: the new picture
    Gdiplus::GpImage* snapshot;            // 6  control field 23: the picture before the change
    Ex_RectF* rect;                        // 7  a copy of the control's bounds
    Ex_RectF* clip;                        // 8  the graphics' visible clip bounds
    Int32Field step;                       // 9  control field 18
    Int32Field steps;                      // 10 control field 27
};
static_assert(offsetof(Ex_TransitionFrame, rect) == 6 * sizeof(Word) &&
              offsetof(Ex_TransitionFrame, steps) == 9 * sizeof(Word) &&
              sizeof(Ex_TransitionFrame) == 10 * sizeof(Word));

// The data of the block that Ex_MsgDrawTransition carries as lParam (wParam 0): the frame's first
// values laid out flat. The clip's width and height, the step and the steps are not in it. The block
// belongs to the composition and is freed as soon as the control has answered.
struct Ex_DrawTransitionBlock {
    HDC bufferDc;
    Gdiplus::GpGraphics* graphics;
    HDC scratchDc;
    Gdiplus::GpGraphics* scratchGraphics;
    Gdiplus::GpBitmap* bitmap;
    Gdiplus::GpImage* snapshot;
    float x, y, width, height;   // the control's rectangle
    float clipX, clipY;
};
static_assert(sizeof(void*) != 4 || sizeof(Ex_DrawTransitionBlock) == 48);

// Restores, composes and (with `present`) presents one rectangle of the host's window. The rectangle
// is taken over the whole pixels it touches (from floor(x) to ceil(x + width), likewise in y), so a
// rectangle at fractional coordinates is restored, composed and presented over the same pixels. The
// graphics is clipped to the host's clip region (field 35) and that rectangle while the controls are
// drawn; at the end the graphics gets back the clip it had before (none outside a composition), so a
// redraw at once inside another composition leaves that one its clip. Nothing happens while the host
// is busy.
void blitDirtyRect(HWND window, const Ex_RectF& dirty, Handle host, Gdiplus::GpGraphics* graphics,
                   bool present);

// Draws a sibling chain from `first` along the next-sibling links, then each control's children
// clipped to that control's rectangle. A control is drawn when its visible field is exactly 1 and its
// bounds intersect the dirty rectangle: disabled at its alpha (half of it when it answers
// Ex_MsgDisabledAlpha with -1), in a transition as one frame of it (unless it answers
// Ex_MsgDrawTransition with 1 or more: then it drew the frame itself), otherwise at its alpha. The
// graphics' clip (a region) is the same after the children as before them.
void composeControls(Handle host, Handle first, const Ex_RectF& dirty, Gdiplus::GpGraphics* graphics);

// True when the rectangles overlap by more than 1e-7 in both directions; touching ones do not.
bool rectsIntersect(const Ex_RectF& a, const Ex_RectF& b);

// Draws the image stretched into the rectangle; at alpha 255 plainly, otherwise through a colour
// matrix that scales the image's alpha by alpha / 255 (source 0, 0, the rectangle's width and height).
void drawImageWithAlpha(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const Ex_RectF& rect,
                        int alpha);
// GdipDrawImageRect into the rectangle.
void drawImageRect(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const Ex_RectF& rect);
// Draws the image at its own size: at the rectangle's x and y truncated toward zero, or with `centre`
// centred on the rectangle, the position rounded half away from zero. Without a rectangle, (0, 0, 0, 0).
void drawImageUnscaled(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image,
                       const Ex_RectF* rect = nullptr, bool centre = false);

// One frame of the control's transition, by its kind (control field 28): 0 cross-fade of the snapshot
// into the bitmap at step / steps; 1 old slides down, new follows from above; 2 old up, new from below;
// 3 old right, new from the left; 4 old left, new from the right; any other kind draws nothing. The
// slides stay within the control's rectangle and the current clip.
void drawControlTransition(Handle control, const Ex_TransitionFrame& frame);

// Shows the back buffer: nothing while the host is busy; a non-layered host (field 27 = -1) gets the
// rectangle's pixels (whole pixels it touches) copied to its window DC; a layered host is updated
// whole with presentLayered. The alpha is not used.
void presentRect(HWND window, Handle host, const Ex_RectF& rect, int alpha = 255);
// UpdateLayeredWindow of the window with the memory DC's pixels from (0, 0), the size given, per-pixel
// alpha (blend AC_SRC_OVER, 0, 255, AC_SRC_ALPHA; flag ULW_ALPHA), no new position.
void presentLayered(HWND window, HDC memoryDc, const Ex_Size& size);

void setClipRegion(Gdiplus::GpGraphics* graphics, Gdiplus::GpRegion* region,
                   Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void setClipRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect,
                 Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
void resetClip(Gdiplus::GpGraphics* graphics);
// New record of the graphics' visible clip bounds; the caller frees it (rt::release).
Ex_RectF* getVisibleClipBounds(Gdiplus::GpGraphics* graphics);
// The graphics' current clip as a new region (null when GDI+ gives none), for restoreClip: unlike the
// visible clip bounds it keeps a rounded host region as it is.
Gdiplus::GpRegion* copyClip(Gdiplus::GpGraphics* graphics);
// Puts a clip saved with copyClip back and deletes the copy; nothing for a null copy.
void restoreClip(Gdiplus::GpGraphics* graphics, Gdiplus::GpRegion* saved);

// Control field 22 (0-255).
int getControlAlpha(Handle control);
// Host field 10 (the window's DC) and host field 11 (the back buffer's memory DC).
HDC getHostWindowDc(Handle host);
HDC getHostMemoryDc(Handle host);

}  // namespace ex
