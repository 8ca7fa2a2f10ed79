/*
 * Composes a host's back buffer from its controls' bitmaps and copies the result to the window.
 * blitDirtyRect clips to the dirty area and to the host's clip region, restores the background
 * there, and hands the top-level controls to composeControls. composeControls walks each sibling
 * list through composeOne, which draws the control's bitmap at its alpha, a dimmed bitmap when
 * disabled, or a transition frame through drawControlTransition, then recurses into the children
 * with the clip narrowed to the control. One Ex_TransitionFrame per list carries the buffer and
 * the module's scratch DC and graphics. GDI+ is flushed before each GDI copy or blend, and clip
 * changes are undone from a saved region.
 */
#include "ui_host/composition.h"

#include <cmath>

#include "platform/runtime/memory.h"
#include "platform/runtime/values.h"
#include "ui_host/control_fields.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

int truncated(float value) { return static_cast<int>(value); }

// The whole pixels a rectangle touches: floor of its left and top edge to ceil of its right and bottom
// edge; an empty or inverted rectangle covers nothing.
Ex_Rect pixelCover(const Ex_RectF& rect) {
    // x 1.5 with width 2 gives left 1 and right ceil(3.5) = 4, so partly covered pixels are
    // included.
    Ex_Rect cover{static_cast<std::int32_t>(std::floor(rect.x)),
                  static_cast<std::int32_t>(std::floor(rect.y)),
                  static_cast<std::int32_t>(std::ceil(rect.x + rect.width)),
                  static_cast<std::int32_t>(std::ceil(rect.y + rect.height))};
    // For x 5 with width -3 the right edge would be 2; it is raised to 5, so the width is 0 and
    // BitBlt copies nothing.
    if (cover.right < cover.left) cover.right = cover.left;
    if (cover.bottom < cover.top) cover.bottom = cover.top;
    return cover;
}

Ex_RectF rectFFrom(const Ex_Rect& r) {
    return {static_cast<float>(r.left), static_cast<float>(r.top),
            static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
}

// GDI+ draws on the back buffer's DC through its own path; what it drew must be in the bits before
// GDI reads or writes them.
void flushGraphics(Gdiplus::GpGraphics* graphics) {
    if (graphics) gp::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
}

// The colour matrix that keeps colours and scales alpha.
Gdiplus::ColorMatrix alphaMatrix(int alpha) {
    Gdiplus::ColorMatrix matrix{};
    matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = matrix.m[4][4] = 1.0f;
    // Only the alpha diagonal is scaled: alpha 128 multiplies each pixel's alpha by about 0.502.
    matrix.m[3][3] = static_cast<float>(alpha / 255.0);
    return matrix;
}

// Cross-fade: below + old picture and below + new picture, blended at step / steps. The new picture
// is drawn on the scratch copy under the same clip as the back buffer, so nothing of it reaches
// pixels that the clip keeps out (the host's rounded corners).
void drawCrossFade(Handle control, const Ex_TransitionFrame& frame) {
    const Ex_RectF& clip = *frame.clip;
    const int cx = truncated(clip.x), cy = truncated(clip.y);
    const int cw = truncated(clip.width), ch = truncated(clip.height);
    flushGraphics(frame.graphics);
    // The buffer's pixels under the clip, which show what lies below the control, are copied to
    // the scratch DC before the old picture covers them; the old picture then goes onto the buffer
    // and the new one onto the scratch copy.
    BitBlt(frame.scratchDc, cx, cy, cw, ch, frame.bufferDc, cx, cy, SRCCOPY);

    const int alpha = getControlAlpha(control);
    drawImageWithAlpha(frame.graphics, frame.snapshot, *frame.rect, alpha);

    Gdiplus::GpRegion* clipRegion = copyClip(frame.graphics);
    if (clipRegion) setClipRegion(frame.scratchGraphics, clipRegion);
    drawImageWithAlpha(frame.scratchGraphics, frame.bitmap, *frame.rect, alpha);
    resetClip(frame.scratchGraphics);
    if (clipRegion) gp::GdipDeleteRegion(clipRegion);

    // The blend weight for alpha 255 at step 3 of 10 is 76.5, truncated to 76, and grows toward
    // the control's alpha as the step nears the step count.
    double constant = std::trunc(static_cast<double>(alpha) * frame.step / frame.steps);
    if (constant < 0) constant = 0;
    if (constant > 255) constant = 255;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(constant), 0};
    flushGraphics(frame.graphics);
    flushGraphics(frame.scratchGraphics);
    GdiAlphaBlend(frame.bufferDc, cx, cy, cw, ch, frame.scratchDc, cx, cy, cw, ch, blend);
}

// Slides: the old picture moves out by offset = (whole part of the size / steps) × step and the new one
// follows it, both at their own size, within the control's rectangle.
void drawSlide(int kind, const Ex_TransitionFrame& frame) {
    const Ex_RectF& rect = *frame.rect;
    const bool vertical = kind == 1 || kind == 2;
    // The move per step is the whole part of size / steps: height 100 in 7 steps moves 14, so step
    // 3 is at 42.
    const double move = std::trunc((vertical ? rect.height : rect.width) / frame.steps);
    const float offset = static_cast<float>(move * frame.step);
    Ex_RectF r = rect;
    Ex_RectF next = rect;
    switch (kind) {
    // Kinds 1 and 2 slide down and up, 3 right, and 4 (the default) left; the new picture sits one
    // size away on the side the old one leaves.
    case 1: r.y += offset; next.y = r.y - r.height; break;
    case 2: r.y -= offset; next.y = r.y + r.height; break;
    case 3: r.x += offset; next.x = r.x - r.width; break;
    default: r.x -= offset; next.x = r.x + r.width; break;
    }
    Gdiplus::GpRegion* saved = copyClip(frame.graphics);
    setClipRect(frame.graphics, rect, Gdiplus::CombineModeIntersect);
    drawImageUnscaled(frame.graphics, frame.snapshot, &r);
    drawImageUnscaled(frame.graphics, frame.bitmap, &next);
    restoreClip(frame.graphics, saved);
}

// The graphics' visible clip bounds, as getVisibleClipBounds gives them, without a block.
Ex_RectF visibleClipBounds(Gdiplus::GpGraphics* graphics) {
    // Ex_RectF is passed as a GpRectF, which needs both to hold x, y, width and height as floats
    // in that order; a null graphics gives all zeros.
    Ex_RectF bounds{};
    if (graphics) gp::GdipGetVisibleClipBounds(graphics, reinterpret_cast<Gdiplus::GpRectF*>(&bounds));
    return bounds;
}

void composeOne(Handle host, Handle control, const Ex_RectF& dirty, Gdiplus::GpGraphics* graphics,
                Ex_TransitionFrame& frame) {
    const Ex_Control* c = controlOf(control);
    // Only a control whose visible field is exactly 1 and which has bounds is drawn; one missing
    // the dirty area is skipped together with its children.
    if (!c || c->visible != 1 || !c->bounds) return;
    Ex_RectF rect = *c->bounds;
    if (!rectsIntersect(dirty, rect)) return;
    Ex_RectF clip = visibleClipBounds(graphics);
    frame.bitmap = c->bitmap;
    frame.snapshot = c->snapshot;
    frame.rect = &rect;
    frame.clip = &clip;
    frame.step = c->transitionStep;
    frame.steps = c->transitionSteps;

    if (c->disabled != 0) {
        // Answers are 32-bit values.
        const auto answer =
            static_cast<std::int32_t>(dispatchControlEvent(control, Ex_MsgDisabledAlpha, 0, 1));
        const double factor = answer == -1 ? 0.5 : 1.0;
        // The control is looked up again because the handler ran and may have changed or removed
        // it; a control gone by then is not drawn.
        if ((c = controlOf(control)))
            drawImageWithAlpha(graphics, c->bitmap, rect, static_cast<int>(c->alpha * factor));
    } else if (c->transitionPeriod != 0 && frame.steps != 0 && frame.step != frame.steps) {
        const Ex_DrawTransitionBlock data{frame.bufferDc, frame.graphics, frame.scratchDc,
                                          frame.scratchGraphics, frame.bitmap, frame.snapshot,
                                          rect.x, rect.y, rect.width, rect.height,
                                          clip.x, clip.y};
        rt::ByteBlock* block = rt::makeByteBlock(&data, sizeof data);
        const auto answer = static_cast<std::int32_t>(dispatchControlEvent(
            control, Ex_MsgDrawTransition, 0, reinterpret_cast<Word>(byteBlockData(block))));
        rt::release(block);
        // An answer above 0 means the handler drew the frame itself; 0 or less uses the built-in
        // transition.
        if ((c = controlOf(control)) && answer <= 0) {
            // The control may have repainted while it answered: draw what it holds now.
            frame.bitmap = c->bitmap;
            frame.snapshot = c->snapshot;
            drawControlTransition(control, frame);
        }
    } else {
        drawImageWithAlpha(graphics, c->bitmap, rect, c->alpha);
    }

    // c is null here when the control went away during an event, and then no children are drawn;
    // otherwise the clip is narrowed to the control so children cannot draw outside it.
    if (Handle child = c ? c->firstChild : nullptr) {
        Gdiplus::GpRegion* saved = copyClip(graphics);
        setClipRect(graphics, rect, Gdiplus::CombineModeIntersect);
        composeControls(host, child, dirty, graphics);
        // Without a saved copy the clip becomes the visible bounds read before drawing.
        if (saved)
            restoreClip(graphics, saved);
        else
            setClipRect(graphics, clip);
    }
    // The frame is shared by all siblings and rect and clip point at this call's locals, so they
    // are cleared before it returns.
    frame.rect = nullptr;
    frame.clip = nullptr;
}

}  // namespace

void blitDirtyRect(HWND window, const Ex_RectF& dirty, Handle host, Gdiplus::GpGraphics* graphics,
                   bool present) {
    Ex_Host* h = hostOf(host);
    if (!h || h->busy != 0) return;
    const Ex_Rect pixels = pixelCover(dirty);
    const Ex_RectF area = rectFFrom(pixels);
    // A redraw at once may run inside another composition (a control that asks for it while it is
    // drawn): that composition gets its clip back at the end.
    Gdiplus::GpRegion* enclosing = copyClip(graphics);
    if (h->clipRegion) {
        setClipRegion(graphics, h->clipRegion, Gdiplus::CombineModeReplace);
        setClipRect(graphics, area, Gdiplus::CombineModeIntersect);
    } else {
        setClipRect(graphics, area, Gdiplus::CombineModeReplace);
    }
    // GDI+ drawing still queued is flushed first, so it cannot land later on top of the restored
    // background.
    flushGraphics(graphics);
    BitBlt(h->bufferDc, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
           h->backgroundDc, pixels.left, pixels.top, SRCCOPY);
    composeControls(host, h->firstChild, area, graphics);
    if (enclosing)
        restoreClip(graphics, enclosing);
    else
        resetClip(graphics);
    flushGraphics(graphics);
    if (present) presentRect(window, host, area, 255);
}

void composeControls(Handle host, Handle first, const Ex_RectF& dirty, Gdiplus::GpGraphics* graphics) {
    const Ex_Host* h = hostOf(host);
    const UiModule* module = moduleOfHandle(host);
    Ex_TransitionFrame frame{};
    frame.bufferDc = h ? h->bufferDc : nullptr;
    frame.graphics = graphics;
    frame.scratchDc = module ? module->scratchDc : nullptr;
    frame.scratchGraphics = module ? module->scratchGraphics : nullptr;
    // next is read before the control is composed, so the walk continues from the sibling that
    // followed it then; it stops at the first handle controlOf rejects.
    for (Handle control = first, next; controlOf(control); control = next) {
        next = nextSiblingOf(control);
        composeOne(host, control, dirty, graphics, frame);
    }
}

bool rectsIntersect(const Ex_RectF& a, const Ex_RectF& b) {
    constexpr double kEpsilon = 1e-7;
    const double ax = a.x, ay = a.y, aw = a.width, ah = a.height;
    const double bx = b.x, by = b.y, bw = b.width, bh = b.height;
    // Strict overlap with a 1e-7 margin: rectangles that only touch do not intersect; with a at x
    // 0 width 10 and b at x 10, (0 + 10) - 10 = 0 is not above the margin.
    return ax - (bx + bw) < -kEpsilon && (ax + aw) - bx > kEpsilon && (ay + ah) - by > kEpsilon &&
           ay - (by + bh) < -kEpsilon;
}

void drawImageWithAlpha(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const Ex_RectF& rect,
                        int alpha) {
    if (!graphics || !image) return;
    // Full alpha stretches the whole image into rect without attributes.
    if (alpha == 255) {
        drawImageRect(graphics, image, rect);
        return;
    }
    Gdiplus::GpImageAttributes* attributes = nullptr;
    if (gp::GdipCreateImageAttributes(&attributes) != Gdiplus::Ok) return;
    const Gdiplus::ColorMatrix matrix = alphaMatrix(alpha);
    gp::GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix,
                                          nullptr, Gdiplus::ColorMatrixFlagsDefault);
    // Other alphas take a rect-sized part of the image from its top-left corner at 1:1, through
    // the colour matrix.
    gp::GdipDrawImageRectRect(graphics, image, rect.x, rect.y, rect.width, rect.height, 0, 0,
                              rect.width, rect.height, Gdiplus::UnitPixel, attributes, nullptr,
                              nullptr);
    gp::GdipDisposeImageAttributes(attributes);
}

void drawImageRect(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const Ex_RectF& rect) {
    if (!graphics || !image) return;
    gp::GdipDrawImageRect(graphics, image, rect.x, rect.y, rect.width, rect.height);
}

void drawImageUnscaled(Gdiplus::GpGraphics* graphics, Gdiplus::GpImage* image, const Ex_RectF* rect,
                       bool centre) {
    if (!graphics || !image) return;
    const Ex_RectF at = rect ? *rect : Ex_RectF{0, 0, 0, 0};
    const float w = static_cast<float>(getImageWidth(image));
    const float h = static_cast<float>(getImageHeight(image));
    float x, y;
    if (centre) {
        // An image 20 wide centred in x 0 width 100 goes to round(0 - (20 - 100) / 2) = 40;
        // without centring the position is truncated; the image keeps its own size either way.
        x = std::round(at.x - (w - at.width) / 2);
        y = std::round(at.y - (h - at.height) / 2);
    } else {
        x = std::trunc(at.x);
        y = std::trunc(at.y);
    }
    gp::GdipDrawImageRect(graphics, image, x, y, w, h);
}

void drawControlTransition(Handle control, const Ex_TransitionFrame& frame) {
    // Nothing is drawn before composeOne has set rect and clip, or when the step count that the
    // slide divides by is zero.
    if (!frame.rect || !frame.clip || frame.steps == 0) return;
    const Ex_Control* c = controlOf(control);
    if (!c) return;
    const std::int32_t kind = c->transitionKind;
    // Kind 0 cross-fades and 1 to 4 slide; any other kind draws nothing for this frame.
    if (kind == 0)
        drawCrossFade(control, frame);
    else if (kind >= 1 && kind <= 4)
        drawSlide(kind, frame);
}

void presentRect(HWND window, Handle host, const Ex_RectF& rect, int /*alpha*/) {
    Ex_Host* h = hostOf(host);
    if (!h || h->busy != 0) return;
    flushGraphics(h->bufferGraphics);
    // windowAlpha -1 copies only the dirty pixels to the window DC; any other value updates the
    // layered window from the whole buffer, which needs the host's size.
    if (h->windowAlpha == -1) {
        const Ex_Rect pixels = pixelCover(rect);
        BitBlt(h->windowDc, pixels.left, pixels.top, pixels.right - pixels.left,
               pixels.bottom - pixels.top, h->bufferDc, pixels.left, pixels.top, SRCCOPY);
    } else if (h->size) {
        presentLayered(window, h->bufferDc, *h->size);
    }
}

void presentLayered(HWND window, HDC memoryDc, const Ex_Size& size) {
    SIZE extent{size.width, size.height};
    POINT source{0, 0};
    // With constant alpha 255 and AC_SRC_ALPHA, the buffer's per-pixel alpha alone sets the
    // window's transparency.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, nullptr, &extent, memoryDc, &source, 0, &blend, ULW_ALPHA);
}

void setClipRegion(Gdiplus::GpGraphics* graphics, Gdiplus::GpRegion* region, Gdiplus::CombineMode mode) {
    if (graphics && region) gp::GdipSetClipRegion(graphics, region, mode);
}

void setClipRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, Gdiplus::CombineMode mode) {
    if (graphics) gp::GdipSetClipRect(graphics, rect.x, rect.y, rect.width, rect.height, mode);
}

void resetClip(Gdiplus::GpGraphics* graphics) {
    if (graphics) gp::GdipResetClip(graphics);
}

// The caller owns the returned region, and restoreClip deletes it; the result is null when the
// clip cannot be read.
Gdiplus::GpRegion* copyClip(Gdiplus::GpGraphics* graphics) {
    Gdiplus::GpRegion* region = nullptr;
    if (!graphics || gp::GdipCreateRegion(&region) != Gdiplus::Ok) return nullptr;
    if (gp::GdipGetClip(graphics, region) != Gdiplus::Ok) {
        gp::GdipDeleteRegion(region);
        return nullptr;
    }
    return region;
}

void restoreClip(Gdiplus::GpGraphics* graphics, Gdiplus::GpRegion* saved) {
    // restoreClip takes ownership and deletes the region after use; null leaves the clip as it is.
    if (!saved) return;
    setClipRegion(graphics, saved, Gdiplus::CombineModeReplace);
    gp::GdipDeleteRegion(saved);
}

Ex_RectF* getVisibleClipBounds(Gdiplus::GpGraphics* graphics) {
    auto* bounds = static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF)));
    *bounds = visibleClipBounds(graphics);
    return bounds;
}

int getControlAlpha(Handle control) {
    const Ex_Control* c = controlOf(control);
    return c ? c->alpha : 0;
}

HDC getHostWindowDc(Handle host) {
    const Ex_Host* h = hostOf(host);
    return h ? h->windowDc : nullptr;
}

HDC getHostMemoryDc(Handle host) {
    const Ex_Host* h = hostOf(host);
    return h ? h->bufferDc : nullptr;
}

}  // namespace ex
