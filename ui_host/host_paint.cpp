/*
 * Builds the host's whole picture in its back buffer and shows it. paintAll picks the background
 * image and colour, its own or borrowed from another host's window, and draws the background by
 * frame style. It then calls the owner's paint routine, adds outlines or shadow rings, and copies
 * the result without controls to the background DC. After laying out the caption it draws every
 * visible control tree, then shows the picture at once or starts the fade-in timer. busy is 1
 * while the picture is built and while a fade runs; the other functions are the drawing steps it
 * uses.
 */
#include "ui_host/host_paint.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/memory.h"
#include "platform/runtime/value_array.h"
#include "ui_host/composition.h"
#include "ui_host/control_fields.h"
#include "ui_host/control_args.h"
#include "ui_host/drawing.h"
#include "ui_host/host.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/redraw_queue.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// A colour of -1 given to paintAll keeps the current background colour.
constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;   // -1

// Frame colours (0x00BBGGRR) and alphas.
constexpr std::uint32_t kOutline1 = 0x606060, kOutline2 = 0xFFFFFF;
constexpr int kOutline1Alpha = 204, kOutline2Alpha = 102;

// Toward zero: -2.5 becomes -2 and 2.5 becomes 2.
float truncated(double value) { return static_cast<float>(std::trunc(value)); }

void clearTo(Gdiplus::GpGraphics* graphics, Argb colour) { gp::GdipGraphicsClear(graphics, colour); }

// GDI+ must have put its drawing into the DIB section's bits before GDI reads them.
void flush(Gdiplus::GpGraphics* graphics) {
    // Sync flush: the drawing is finished when this returns, before BitBlt or GetDIBits reads the
    // bitmap.
    if (graphics) gp::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
}

// The host whose background a source window lends, or null when the window is gone or has none.
Ex_Host* sourceHost(HWND source) {
    // IsWindow guards against a source window that was destroyed while its handle was still
    // stored.
    if (!source || !IsWindow(source)) return nullptr;
    return hostOf(findHostOfWindow(source));
}

// GDI+ region of the rounded rectangle (inset, diameter); null when it cannot be made.
Gdiplus::GpRegion* frameRegion(int width, int height, int inset, int diameter) {
    HRGN region = createWindowRegion(nullptr, width, height, inset, diameter);
    if (!region) return nullptr;
    // The HRGN is deleted once converted.
    Gdiplus::GpRegion* result = createRegionFromHrgn(region);
    DeleteObject(region);
    return result;
}

// Background image by placement, on the background colour, with faded edges where asked.
void drawPlacedImage(Ex_Host* host, Gdiplus::GpGraphics* graphics, int width, int height) {
    Gdiplus::GpImage* image = host->backgroundImage;
    const auto imageWidth = static_cast<int>(getImageWidth(image));
    const auto imageHeight = static_cast<int>(getImageHeight(image));
    Ex_RectF imageRect{0, 0, static_cast<float>(imageWidth), static_cast<float>(imageHeight)};
    const std::uint32_t colour = host->backgroundColor;
    // Placement 0: natural size at (5, 5); 1: stretched into the rectangle inset 5 pixels; 2:
    // centred; any other value: only the background colour.
    switch (host->imagePlacement) {
    case 0: {
        const Ex_RectF at{5, 5, 0, 0};
        drawImageUnscaled(graphics, image, &at);
        if (host->edgeGradients) drawEdgeGradients(graphics, imageRect, colour, {false, false, true, true});
        break;
    }
    case 1: {
        const Ex_RectF inner{5, 5, static_cast<float>(width - 10), static_cast<float>(height - 10)};
        drawImageRect(graphics, image, inner);
        break;
    }
    case 2: {
        // Centred and truncated: in a 400 × 300 window an image 101 × 50 is placed at x =
        // trunc(149.5) = 149, y = 125.
        Ex_RectF at{truncated((width - imageWidth) / 2.0), truncated((height - imageHeight) / 2.0),
                    static_cast<float>(imageWidth), static_cast<float>(imageHeight)};
        drawImageUnscaled(graphics, image, &at);
        if (host->edgeGradients) {
            adjustRectF(-1, -1, 1, 1, at);
            drawEdgeGradients(graphics, at, colour, {true, true, true, true});
        }
        break;
    }
    default:
        break;   // no image, only the colour
    }
}

// The background of frame styles other than 1, inside the background clip.
void drawFramedBackground(Ex_Host* host, Gdiplus::GpGraphics* graphics, int width, int height) {
    // Layered means a window alpha other than -1. Without an image the colour is cleared in at
    // that alpha directly.
    const bool layered = host->windowAlpha != -1;
    if (!host->backgroundImage) {
        clearTo(graphics, argbFromColour(host->backgroundColor, layered ? host->windowAlpha : 255));
        return;
    }
    clearTo(graphics, argbFromColour(host->backgroundColor, 255));
    drawPlacedImage(host, graphics, width, height);
    if (!layered) return;
    // The finished background goes back in at the window's alpha.
    flush(graphics);
    Gdiplus::GpBitmap* picture = nullptr;
    gp::GdipCreateBitmapFromHBITMAP(host->bufferBitmap, nullptr, &picture);
    clearTo(graphics, 0);
    const Ex_RectF whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (picture) {
        drawImageWithAlpha(graphics, picture, whole, host->windowAlpha);
        gp::GdipDisposeImage(picture);
    }
}

void drawOutlines(Ex_Host* host, Gdiplus::GpGraphics* graphics, int width, int height) {
    // Two one-pixel outlines, a dark one 6 pixels in and a light one 7 in; square for frame style
    // 0, rounded (7 and 6) for the others.
    const Ex_RectF outline1{6, 6, static_cast<float>(width - 12), static_cast<float>(height - 12)};
    const Ex_RectF outline2{7, 7, static_cast<float>(width - 14), static_cast<float>(height - 14)};
    const Argb colour1 = argbFromColour(kOutline1, kOutline1Alpha);
    const Argb colour2 = argbFromColour(kOutline2, kOutline2Alpha);
    if (host->frameStyle == 0) {
        drawBorder(graphics, outline1, colour1);
        drawBorder(graphics, outline2, colour2);
    } else {
        drawRoundRect(graphics, outline1, 7, colour1, Gdiplus::DashStyleSolid, 1.0f);
        drawRoundRect(graphics, outline2, 6, colour2, Gdiplus::DashStyleSolid, 1.0f);
    }
}

// The fade-in's timer routine (slot 5 of the host's class), when the class has one.
TIMERPROC fadeInRoutine(Handle handle) {
    // Null when the host's class has no routine in that slot, and then paintAll never fades.
    return systemRoutine(handle, kHostFadeInStepSlot);
}

}  // namespace

Word frameStyle(Handle handle, Word value, Word given) {
    Ex_Host* host = hostOf(handle);
    if (!host) return 0;
    // Stored only when given; paintAll treats 1 as an image-only frame with no clip, 0 as square
    // and other values as rounded.
    if (given) host->frameStyle = static_cast<std::int32_t>(value);
    return host->frameStyle;
}

void setFrameColor(Handle handle, Word colour) {
    // Read only for the shadow rings of a layered window with StyleFrame; -1 draws them in colour
    // 0.
    if (Ex_Host* host = hostOf(handle)) host->frameColor = static_cast<std::int32_t>(colour);
}

Word paintAll(Handle handle, const rt::ByteBlock* image, Word imageGiven, Word colourWord,
              Word colourGiven, Word showMode, Word, Word quiet, Word) {
    Ex_Host* host = hostOf(handle);
    if (!host) return 0;
    Gdiplus::GpGraphics* graphics = host->bufferGraphics;
    const int width = host->size->width, height = host->size->height;
    const bool layered = host->windowAlpha != -1;
    const auto colour = static_cast<std::uint32_t>(colourWord);
    // Mouse input is dropped by handleMouse while busy is 1.
    host->busy = 1;

    // Background image and colour: borrowed from the source host, or the host's own.
    if (Ex_Host* source = sourceHost(host->backgroundSource)) {
        host->backgroundImage = source->backgroundImage;
        host->backgroundColor = source->backgroundColor;
    } else {
        if (host->backgroundSource) {
            // The source is gone: what was borrowed from it is no longer there to draw or release.
            host->backgroundSource = nullptr;
            host->backgroundImage = nullptr;
        }
        // A new image replaces and frees the old one, and the background colour becomes the
        // image's average; an explicit colour given with it then overrides that average.
        if (imageGiven) {
            releaseImage(&host->backgroundImage);
            host->backgroundImage = loadImageFromBytes(image, false);
            host->backgroundColor = averageColour(host->bufferDc, host->backgroundImage);
        }
        if (colourGiven && colour != kNoColour) host->backgroundColor = colour;
    }

    // For a fade-in, the picture still in the buffer is copied to the fade buffer before it is
    // overwritten.
    if (showMode == 1 && layered && fadeInRoutine(handle)) {
        createBackBuffer(host->window, host->windowDc, width, height, &host->fadeDc, &host->fadeBitmap,
                         &host->fadeOldBitmap);
        BitBlt(host->fadeDc, 0, 0, width, height, host->bufferDc, 0, 0, SRCCOPY);
    }

    const Ex_RectF inner{5, 5, static_cast<float>(width - 10), static_cast<float>(height - 10)};
    // Everything starts fully transparent, so areas no step draws stay clear in a layered window.
    clearTo(graphics, 0);

    Gdiplus::GpRegion* backgroundClip = nullptr;
    // Frame style 1: the image is the whole frame, unscaled at the origin when the nine-grid
    // rectangle is empty, else stretched over the window by nine-grid with that rectangle as the
    // centre. Without an image nothing is drawn.
    if (host->frameStyle == 1) {
        if (host->backgroundImage) {
            if (IsRectEmpty(reinterpret_cast<const RECT*>(host->nineGrid))) {
                const Ex_RectF at{0, 0, 0, 0};
                drawImageUnscaled(graphics, host->backgroundImage, &at);
            } else {
                Ex_RectF centre;
                rt::release(rectFFromRect(*host->nineGrid, centre));
                const Ex_RectF whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
                drawNineGrid(graphics, host->backgroundImage, whole, centre);
            }
        }
    } else {
        // Other styles clip the background to a region inset 6 pixels: square corners for style 0,
        // diameter 4 for the rest.
        backgroundClip = frameRegion(width, height, 6, host->frameStyle == 0 ? 0 : 4);
        if (backgroundClip) setClipRegion(graphics, backgroundClip, Gdiplus::CombineModeReplace);
        drawFramedBackground(host, graphics, width, height);
    }

    // The owner's routine draws over the background while the background clip is still in force,
    // and before the outlines.
    callAddress(host->paintHandler, reinterpret_cast<Word>(host->window),
                reinterpret_cast<Word>(graphics), width, height);

    if (host->frameStyle != 1) {
        drawOutlines(host, graphics, width, height);
        resetClip(graphics);
        deleteRegion(backgroundClip);
        // A window without alpha is itself cut to a region inset 6, rounded with diameter 5 for
        // styles other than 0; a layered window with StyleFrame gets the shadow rings instead.
        if (!layered) {
            setWindowRoundRegion(host->window, width, height, 6,
                                 host->frameStyle ? std::optional<int>(5) : std::nullopt);
        } else if (host->style & StyleFrame) {
            const std::uint32_t ringColour =
                host->frameColor == -1 ? 0u : static_cast<std::uint32_t>(host->frameColor);
            drawFrameRings(graphics, inner, host->frameStyle != 0, ringColour);
        }
    }

    flush(graphics);
    // The background is copied before caption and controls are drawn, so the background DC holds
    // the picture without them.
    BitBlt(host->backgroundDc, 0, 0, width, height, host->bufferDc, 0, 0, SRCCOPY);

    deleteRegion(host->clipRegion);
    host->clipRegion = nullptr;
    if (host->frameStyle != 1) {
        // Controls are clipped one pixel further in (inset 7, diameter 3 when rounded); the region
        // is kept in clipRegion, and the previous one is freed above.
        host->clipRegion = frameRegion(width, height, 7, host->frameStyle == 0 ? 0 : 3);
        if (host->clipRegion) setClipRegion(graphics, host->clipRegion, Gdiplus::CombineModeReplace);
    }

    // The redraw queue gets the window, the host and the graphics before any control draws.
    callMethod(addressOf(host->redrawQueue), QueueInit, reinterpret_cast<Word>(host->window),
               reinterpret_cast<Word>(handle), reinterpret_cast<Word>(graphics));
    layoutCaption(handle);
    // With quiet 0 each control is told its background changed before it is drawn.
    drawAllControls(host->firstChild, graphics, quiet == 0);
    if (host->frameStyle != 1) resetClip(graphics);
    flush(graphics);
    host->busy = 0;

    if (host->blurBehind && layered)
        enableBlurBehind(*moduleOf(host), host->window, 6, 6, width - 5, height - 5, 6,
                         host->frameStyle, host->windowAlpha);

    const Ex_RectF whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Show mode 1 with a fade routine: busy stays 1, the alpha starts at 0 and the routine runs
    // every 50 ms on a timer whose id is the host's handle. Other modes beyond 0 and 1 show
    // nothing here.
    if (showMode == 1 && fadeInRoutine(handle)) {
        host->busy = 1;
        host->fadeAlpha = 0;
        SetTimer(host->window, reinterpret_cast<UINT_PTR>(handle), 50, fadeInRoutine(handle));
    } else if (showMode == 0 || showMode == 1) {
        // Without a fade-in routine the new picture is shown at once.
        presentRect(host->window, handle, whole, 255);
    }
    return 1;
}

void layoutCaption(Handle handle) {
    Ex_Host* host = hostOf(handle);
    // A style of 0 lays out nothing: no caption buttons and no title.
    if (!host || !host->style) return;
    // Buttons are placed right to left, 28 pixels apart. For width 400 with a close button x
    // starts at 383, so the first button sits at 355 and the second at 327.
    int x = host->size->width - 5;
    if (host->style & StyleCloseButton) x -= 12;
    std::intptr_t* buttons = rt::arrayItems(host->captionButtons);
    for (std::size_t i = 0, n = rt::arrayCount(host->captionButtons); i < n; ++i) {
        x -= 28;
        BoundsArgs place;
        place.x = x;
        place.y = 7;
        place.redraw = false;
        // The address of each array item serves as that button's handle.
        callMethod(reinterpret_cast<Handle>(&buttons[i]), kControlSetBoundsSlot,
                   reinterpret_cast<Word>(&place));
    }
    if (host->style & StyleTitle) {
        // The title fills the space from 11 pixels (28 with an icon) up to the leftmost button:
        // with two buttons in a 400-wide window and no icon, width 327 - 11 = 316.
        const int left = (host->style & StyleIcon) ? 28 : 11;
        BoundsArgs place;
        place.x = left;
        place.y = 10;
        place.width = x - left;
        place.height = 20;
        place.redraw = false;
        callMethod(addressOf(host->title), kControlSetBoundsSlot, reinterpret_cast<Word>(&place));
    }
}

std::uint32_t averageColour(HDC reference, Gdiplus::GpImage* image) {
    // 0 for no image, for a failed conversion, and for an image of no pixels.
    if (!image) return 0;
    HBITMAP bitmap = nullptr;
    if (gp::GdipCreateHBITMAPFromBitmap(reinterpret_cast<Gdiplus::GpBitmap*>(image), &bitmap, 0) !=
            Gdiplus::Ok ||
        !bitmap)
        return 0;
    const auto width = static_cast<std::int32_t>(getImageWidth(image));
    const auto height = static_cast<std::int32_t>(getImageHeight(image));
    HDC memory = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAPINFO info = dibInfo32(width, height);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* bits = static_cast<unsigned char*>(rt::allocate(static_cast<std::size_t>(pixels * 4)));
    std::uint32_t result = 0;
    // 32-bit rows read back as blue, green, red and a fourth byte per pixel; the fourth is not
    // summed.
    if (pixels && GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bits, &info, DIB_RGB_COLORS)) {
        // 64-bit sums: 32 bits would overflow above 8,421,504 pixels.
        std::uint64_t blue = 0, green = 0, red = 0;
        for (std::uint64_t i = 0; i < pixels; ++i) {
            blue += bits[i * 4];
            green += bits[i * 4 + 1];
            red += bits[i * 4 + 2];
        }
        // The result is 0x00BBGGRR with red in the low byte: pixels of red 255 and red 1 average
        // to 128, giving 0x80.
        result = static_cast<std::uint32_t>(red / pixels) |
                 static_cast<std::uint32_t>(green / pixels) << 8 |
                 static_cast<std::uint32_t>(blue / pixels) << 16;
    }
    rt::release(bits);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return result;
}

Ex_RectF* rectFFromRect(const Ex_Rect& rect, Ex_RectF& target) {
    // Edges to size: left 10, right 30 gives x 10, width 20.
    return makeRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, &target);
}

HRGN createWindowRegion(HWND, int width, int height, int inset, std::optional<int> diameter) {
    const int d = diameter.value_or(0);
    // CreateRoundRectRgn leaves out the right and bottom edges, hence + 1: for width 400 and inset
    // 6 the region covers x 6 to 394. A missing diameter gives square corners; the window argument
    // is not read.
    return CreateRoundRectRgn(inset, inset, width - inset + 1, height - inset + 1, d, d);
}

void setWindowRoundRegion(HWND window, int width, int height, int inset, std::optional<int> diameter) {
    // A maximised window is cut one pixel less deep.
    if (IsZoomed(window)) --inset;
    HRGN region = createWindowRegion(window, width, height, inset, diameter);
    if (!region) return;
    // On success the system owns the region; only on failure is it deleted here.
    if (!SetWindowRgn(window, region, TRUE)) DeleteObject(region);
}

void drawEdgeGradients(Gdiplus::GpGraphics* graphics, Ex_RectF& rect, std::uint32_t colour,
                       EdgeSet edges, std::optional<int> length, std::optional<int> inset) {
    // The strip is 100 pixels, or half the side when the side is not longer: height 150 gives 100,
    // height 80 gives 40.
    const double strip = length.value_or(100);
    const double in = inset.value_or(6);
    // The rectangle is moved by the inset in place, so the caller's rectangle changes; the top and
    // left strips still start at the old corner.
    rect.x = static_cast<float>(rect.x + in);
    rect.y = static_cast<float>(rect.y + in);
    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const double v = std::trunc(h - strip > 1e-7 ? strip : h / 2);
    const double hs = std::trunc(w - strip > 1e-7 ? strip : w / 2);
    const Argb solid = argbFromColour(colour, 255), clear = argbFromColour(colour, 0);
    auto fill = [&](double sx, double sy, double sw, double sh, Argb from, Argb to,
                    Gdiplus::LinearGradientMode mode) {
        const Ex_RectF area{truncated(sx), truncated(sy), truncated(sw), truncated(sh)};
        fillGradientRect(graphics, area, from, to, mode);
    };
    using Gdiplus::LinearGradientModeHorizontal;
    using Gdiplus::LinearGradientModeVertical;
    // Top and left fade from the solid colour to clear going inward; bottom and right fade from
    // clear to solid toward the edge.
    if (edges.top) fill(x - in, y - in, w, v, solid, clear, LinearGradientModeVertical);
    if (edges.left) fill(x - in, y - in, hs, h, solid, clear, LinearGradientModeHorizontal);
    if (edges.bottom) fill(x, y + h - v, w, v + 1, clear, solid, LinearGradientModeVertical);
    if (edges.right) fill(x + w - hs, y, hs + 1, h, clear, solid, LinearGradientModeHorizontal);
}

void drawFrameRings(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, bool rounded,
                    std::uint32_t colour) {
    // Four rings, each fainter (alpha 45, 25, 10, then 5) with larger corners, moved by
    // adjustRectF between rings.
    static constexpr int kSquare[] = {1, 4, 7, 11}, kRounded[] = {10, 12, 15, 18};
    static constexpr int kAlphas[] = {45, 25, 10, 5};
    const int* diameters = rounded ? kRounded : kSquare;
    Ex_RectF ring = rect;
    for (int i = 0; i < 4; ++i) {
        drawRoundRect(graphics, ring, diameters[i], argbFromColour(colour, kAlphas[i]),
                      Gdiplus::DashStyleSolid, 1.0f);
        if (i < 3) adjustRectF(-1, -1, 2, 2, ring);
    }
}

void drawAllControls(Handle first, Gdiplus::GpGraphics* graphics, bool notify) {
    // The next sibling is read before any event, since a handler may unlink or free this control.
    for (Handle control = first, next; controlOf(control); control = next) {
        next = nextSiblingOf(control);
        if (controlOf(control)->visible != 1) continue;
        if (notify) dispatchControlEvent(control, Ex_MsgBackgroundChanged, 0, 0);
        const Ex_Control* c = controlOf(control);
        if (!c) continue;
        int alpha = c->alpha;
        // A disabled control that answers -1 to Ex_MsgDisabledAlpha is drawn at half its alpha,
        // truncated: 255 becomes 127.
        if (c->disabled == 1 && dispatchControlEvent(control, Ex_MsgDisabledAlpha, 0, 1) == -1)
            alpha = static_cast<int>(alpha * 0.5);
        // Read again: the events above may have freed the control or changed its bounds.
        c = controlOf(control);
        if (!c || !c->bounds) continue;
        const Ex_RectF rect = *c->bounds;
        // Each control is drawn from its own cached bitmap; the layer does not ask it to paint
        // here.
        if (c->bitmap) drawImageWithAlpha(graphics, c->bitmap, rect, alpha);
        if (Handle child = getFirstChild(control)) {
            // The clip comes back as the region it was, so that the host's rounded region stays in
            // force for the later siblings.
            Gdiplus::GpRegion* saved = copyClip(graphics);
            // Children are clipped to their parent's rectangle intersected with the current clip,
            // one level at a time.
            setClipRect(graphics, rect, Gdiplus::CombineModeIntersect);
            drawAllControls(child, graphics, notify);
            restoreClip(graphics, saved);
        }
    }
}

}  // namespace ex
