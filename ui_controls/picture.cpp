/*
 * Implements a picture control that draws a still or animated GDI+ image, optionally made from an
 * icon. create, createFromIcon and image keep a private copy of the image bytes and decode it on a
 * stream of its own, then read the frame count and per-frame delays. paint fills the back colour,
 * draws the current frame by scale mode, adds a border and the focus cue, and, for an image of
 * several frames, advances the frame number and arms a window timer keyed by the control's handle.
 * handleMessage repaints on each tick, holds ticks back while a transition runs and frees the
 * image on WM_DESTROY. The release and clone routines give every copy its own bytes, delays,
 * nine-grid rectangle and decoded image.
 */
#include "picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/memory.h"
#include "ui_host/composition.h"
#include "ui_host/drawing.h"
#include "ui_host/host_paint.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// The time frame dimension passed to the GDI+ frame calls; guidFromString turns it into a GUID on
// each call.
constexpr char kFrameDimensionTime[] = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
// The GDI+ frame-delay property and the two property types whose values are read as 4-byte delays.
constexpr PROPID kPropertyTagFrameDelay = 0x5100;
constexpr WORD kPropertyTypeLong = 4;
constexpr WORD kPropertyTypeSLong = 9;
// Delays are counted in units of 10 ms, as frameDelayMs multiplies them by 10.
constexpr std::intptr_t kDefaultDelay = 10;   // 100 ms

// Null when either the handle or the object it names is missing; every entry point then does
// nothing.
Ex_Picture* pictureOf(Handle self) { return self && *self ? static_cast<Ex_Picture*>(*self) : nullptr; }

ControlParent parentFrom(Word value) {
    ControlParent parent;
    parent.value = value;
    return parent;
}

// Frame count and frame number of a new image: an image without a time dimension is one frame, and
// the animation starts at frame 1.
void resetFrames(Ex_Picture* p) {
    // A decoded still image reports 0 frames and becomes 1 frame. No image stays at 0 frames and
    // frame 0, which revision 1's paint treats as nothing to draw.
    p->frameCount = static_cast<std::int32_t>(picture::getFrameCount(p->image));
    if (p->frameCount == 0 && p->image) p->frameCount = 1;
    p->frameNumber = p->frameCount > 0 ? 1 : 0;
}

// Only when asked for: each zero delay becomes 100 ms, so a frame without a delay does not re-arm
// the timer at 0.
void fixZeroDelays(Ex_Picture* p) {
    if (!p->fixZeroDelays) return;
    std::intptr_t* delays = rt::arrayItems(p->frameDelays);
    for (std::size_t i = 0, n = rt::arrayCount(p->frameDelays); i < n; ++i)
        if (delays[i] == 0) delays[i] = kDefaultDelay;
}

// Replaces the delays with a single 100 ms entry.
void setDefaultDelay(Ex_Picture* p) {
    rt::release(p->frameDelays);
    p->frameDelays = rt::makeArray(1);
    rt::arrayItems(p->frameDelays)[0] = kDefaultDelay;
}

// Drops the decoded image with its stream and memory, and keeps a copy of the new bytes decoded on a
// stream of their own.
void loadImage(Ex_Picture* p, const rt::ByteBlock* bytes) {
    releaseImage(&p->image, &p->imageMemory, &p->imageStream);
    // The copy is taken before the old bytes are released, so passing the picture's own bytes
    // still works.
    rt::ByteBlock* copy = copyByteBlock(bytes);
    rt::release(p->imageBytes);
    p->imageBytes = copy;
    p->image = loadImageFromBytes(p->imageBytes, false, &p->imageMemory, &p->imageStream);
}

Handle createPictureControl(Handle self, Word parent, Word x, Word y, Word width, Word height,
                            bool visible) {
    // Each coordinate is taken from the low 32 bits of its word as a signed number.
    const Ex_RectF rect{static_cast<float>(static_cast<std::int32_t>(x)),
                        static_cast<float>(static_cast<std::int32_t>(y)),
                        static_cast<float>(static_cast<std::int32_t>(width)),
                        static_cast<float>(static_cast<std::int32_t>(height))};
    control::ControlOptions options;
    options.visible = visible;
    options.focusable = true;
    return control::createControl(self, parentFrom(parent), &rect, CtlPicture, &options);
}

// The delay of the 1-based frame in milliseconds; 100 ms for a frame without an entry.
UINT frameDelayMs(const Ex_Picture* p, std::int32_t frame) {
    std::intptr_t delay = kDefaultDelay;
    if (frame >= 1 && static_cast<std::size_t>(frame) <= rt::arrayCount(p->frameDelays))
        delay = rt::arrayItems(p->frameDelays)[frame - 1];
    // For example a delay of 5 gives 50 ms; a negative delay gives 0, and a frame past the end of
    // the list gets 100 ms.
    return static_cast<UINT>(std::max<std::intptr_t>(delay, 0) * 10);
}

void drawImage(Ex_Picture* p, Gdiplus::GpGraphics* graphics, const Ex_RectF& rect) {
    // Only an image of several frames has a frame to select; frame numbers are 1-based and GDI+
    // indices 0-based.
    if (p->frameCount > 1) picture::selectFrame(p->image, static_cast<UINT>(p->frameNumber - 1));
    // Scale modes: 0 unscaled, 1 stretched to the control's rectangle, 2 unscaled with the
    // rectangle given, 3 nine-grid. Any other mode draws no image.
    switch (p->scaleMode) {
    case 0:
        drawImageUnscaled(graphics, p->image);
        break;
    case 1:
        drawImageRect(graphics, p->image, rect);
        break;
    case 2:
        drawImageUnscaled(graphics, p->image, &rect, true);
        break;
    case 3:
        // An empty or missing nine-grid rectangle falls back to unscaled drawing.
        if (!p->nineGrid || IsRectEmpty(reinterpret_cast<const RECT*>(p->nineGrid))) {
            drawImageUnscaled(graphics, p->image);
        } else {
            Ex_RectF centre{};
            // rectFFromRect fills centre and returns a value that is released at once.
            rt::release(rectFFromRect(*p->nineGrid, centre));
            drawNineGrid(graphics, p->image, rect, centre);
        }
        break;
    default:
        break;
    }
}

}  // namespace

namespace {

// The control class table of one module, with the picture's release, clone and message routines
// and its six method slots.
ClassTable<PictureSlotCount> pictureTable(UiModule& module) {
    auto table = controlClassTable<PictureSlotCount>(module, "Ex_Picture", op(&releasePictureMembers),
                                                     op(&clonePicture), &picture::handleMessage);
    table.slots[PictureCreate] = op(&picture::create);
    table.slots[PictureCreateFromIcon] = op(&picture::createFromIcon);
    table.slots[PictureAnimate] = op(&picture::animate);
    table.slots[PictureImage] = op(&picture::image);
    table.slots[PictureBackColor] = op(&picture::backColor);
    table.slots[PicturePaint] = op(&picture::paint);
    return table;
}

}  // namespace

// One table per revision, built when the program starts; tableFor picks the table of an object's
// module.
ClassTable<PictureSlotCount> pictureClassTables[2] = {pictureTable(uiRevision1),
                                                      pictureTable(uiRevision2)};

namespace picture {

// Returns -1 in every case, including when there is no picture.
Word handleMessage(Handle self, Handle, Word message, Word, Word) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return -1;
    switch (message) {
    case WM_PAINT:
    case Ex_MsgShown:
        paint(self);
        break;
    case WM_DESTROY:
        // The frame timer is keyed by the control's handle, so destroying the control stops it.
        KillTimer(p->base.window, reinterpret_cast<UINT_PTR>(self));
        if (p->animating) {
            p->frameNumber = p->frameCount = p->animating = 0;
            p->unused35 = 0;
            p->fixZeroDelays = 0;
        }
        releaseImage(&p->image, &p->imageMemory, &p->imageStream);
        rt::release(p->frameDelays);
        // Left as an empty array rather than null, so later counts of the delays still work.
        p->frameDelays = rt::makeArray();
        rt::release(p->imageBytes);
        p->imageBytes = nullptr;
        break;
    case WM_TIMER:
        // While a transition is pending the tick is ignored and the timer left running; frames go
        // on after the transition ends.
        if (p->pendingTransitionKind != -1) break;
        // Only an image of several frames has frames to play: a still image that replaced an
        // animated one stops the timer instead of repainting at every tick.
        if (p->animating && p->frameCount > 1)
            paint(self);
        else
            KillTimer(p->base.window, reinterpret_cast<UINT_PTR>(self));
        break;
    case Ex_MsgTransitionEnd:
        // Ends the control's transition and stops holding back frame ticks.
        control::transition(self, 0, 1);
        p->pendingTransitionKind = -1;
        break;
    default:
        break;
    }
    return -1;
}

Handle create(Handle self, Word parent, Word x, Word y, Word width, Word height,
              const rt::ByteBlock* bytes, const PictureCreateArgs* args) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return nullptr;
    const PictureCreateArgs none;
    const PictureCreateArgs& a = args ? *args : none;
    loadImage(p, bytes);
    // The animation flag is set before resetFrames runs; the frame count comes from the newly
    // decoded image.
    p->animating = a.animate.value_or(false) ? 1 : 0;
    p->borderStyle = static_cast<std::int32_t>(a.borderStyle.value_or(0));
    resetFrames(p);
    p->scaleMode = a.scaleMode.value_or(1);
    p->backColor = a.backColor.value_or(0);
    getFrameDelays(p->image, p->frameDelays);
    // A still image without a delay property gets one 100 ms entry; no image keeps an empty list.
    if (rt::arrayCount(p->frameDelays) == 0 && p->image) setDefaultDelay(p);
    p->fixZeroDelays = a.fixZeroDelays.value_or(false) ? 1 : 0;
    fixZeroDelays(p);
    // The nine-grid rectangle is allocated only when missing, then overwritten with the given
    // rectangle or zeros.
    if (!p->nineGrid) p->nineGrid = static_cast<Ex_Rect*>(rt::allocate(sizeof(Ex_Rect)));
    *p->nineGrid = a.nineGrid ? *a.nineGrid : Ex_Rect{};
    p->pendingTransitionKind = -1;
    // The control itself is made last, after every member the paint reads is set.
    return createPictureControl(self, parent, x, y, width, height, a.visible.value_or(true));
}

Handle createFromIcon(Handle self, Word parent, Word x, Word y, Word width, Word height, HICON icon,
                      const PictureIconArgs* args) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return nullptr;
    const PictureIconArgs none;
    const PictureIconArgs& a = args ? *args : none;
    // A picture made from an icon keeps no bytes, so image() then returns a copy of nothing.
    releaseImage(&p->image, &p->imageMemory, &p->imageStream);
    rt::release(p->imageBytes);
    p->imageBytes = nullptr;
    p->image = imageFromIcon(icon);
    // An icon image is never animated and gets the single 100 ms delay.
    p->animating = 0;
    p->borderStyle = static_cast<std::int32_t>(a.borderStyle.value_or(0));
    resetFrames(p);
    p->scaleMode = a.scaleMode.value_or(1);
    p->backColor = a.backColor.value_or(0);
    setDefaultDelay(p);
    p->pendingTransitionKind = -1;
    return createPictureControl(self, parent, x, y, width, height, a.visible.value_or(true));
}

Word animate(Handle self, Word value, Word given) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return 0;
    if (given) {
        // Setting the flag, on or off, restarts at frame 1 (frame 0 without frames) and asks for a
        // redraw; the flag is returned either way.
        p->frameNumber = p->frameCount > 0 ? 1 : 0;
        p->animating = static_cast<std::int32_t>(value);
        if (!value) p->unused35 = 0;
        control::requestRedraw(self);
    }
    return p->animating;
}

rt::ByteBlock* image(Handle self, const rt::ByteBlock* bytes, Word given, const PictureImageArgs* args) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return nullptr;
    if (given) {
        const PictureImageArgs none;
        const PictureImageArgs& a = args ? *args : none;
        // Transition kind -1 means no transition.
        const std::int32_t kind = a.transitionKind.value_or(-1);
        const bool redraw = a.redraw.value_or(true);
        // Without a redraw no transition starts, so none can end: frame ticks are not held back.
        p->pendingTransitionKind = redraw ? kind : -1;
        // The kind is set on the control even when no redraw follows.
        control::transitionKind(self, static_cast<Word>(kind), 1);
        loadImage(p, bytes);
        resetFrames(p);
        // Unlike create, an image without a delay property keeps an empty list; frameDelayMs then
        // falls back to 100 ms per frame.
        getFrameDelays(p->image, p->frameDelays);
        fixZeroDelays(p);
        if (redraw) {
            // The transition runs in 5 steps of 60 ms unless given otherwise.
            if (kind != -1) control::transition(self, a.steps.value_or(5), 1, a.period.value_or(60), 1);
            control::requestRedraw(self);
        }
    }
    // The caller owns the returned copy of the current bytes.
    return copyByteBlock(p->imageBytes);
}

Word backColor(Handle self, Word value, Word given) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return 0;
    if (given) {
        // The low 32 bits of value become the ARGB back colour; 0 means no fill.
        p->backColor = static_cast<std::uint32_t>(value);
        control::requestRedraw(self);
    }
    return static_cast<Word>(p->backColor);
}

void paint(Handle self) {
    Ex_Picture* p = pictureOf(self);
    if (!p) return;
    Ex_PaintState state{};
    const bool revision1 = moduleOf(p) == &uiRevision1;
    // In revision 1, frame 0 (no image) draws nothing.
    if (revision1 && p->frameNumber == 0) return;
    if (control::disabled(self)) {
        // A disabled picture draws nothing and moves on one frame, but arms no timer.
        ++p->frameNumber;
        return;
    }
    // Wraps to frame 1. For example, with 3 frames frame 4 becomes 1; when not animating the frame
    // is always 1.
    if (p->frameNumber != 0 && (p->frameNumber > p->frameCount || !p->animating)) p->frameNumber = 1;
    const Handle me = p->base.self;   // the timer id: the handle the host knows the picture by
    beginControlPaint(self, state, nullptr, true);
    if (p->backColor) fillRect(state.graphics, state.rect, p->backColor);
    if (p->image) drawImage(p, state.graphics, state.rect);
    if (p->borderStyle) drawBorder(state.graphics, state.rect, static_cast<std::uint32_t>(p->borderStyle));
    if (state.host && getFocusCueControl(state.host) == me) drawBorder(state.graphics, state.rect, 4);
    endControlPaint(self, state);
    // The frame timer waits the delay of the frame that the next paint shows. A picture without a
    // window has no timer to arm, and neither has one that user code destroyed while the end of the
    // paint called out (a subscriber, the host's message hook).
    if (p->frameCount > 1 && state.window && me && p->base.self == me && p->base.window == state.window) {
        // The timer is killed before it is set again, so each paint leaves one timer with the next
        // frame's delay. For example, with 3 frames, after drawing frame 3 the next is 1 and the
        // timer waits frame 1's delay.
        KillTimer(state.window, reinterpret_cast<UINT_PTR>(me));
        ++p->frameNumber;
        if (p->frameNumber > p->frameCount || !p->animating) p->frameNumber = 1;
        setTimer(state.window, reinterpret_cast<UINT_PTR>(me), frameDelayMs(p, p->frameNumber));
    }
}

// Counts frames along the time dimension; no image or a failed call gives 0.
UINT getFrameCount(Gdiplus::GpImage* image) {
    if (!image) return 0;
    const GUID dimension = guidFromString(kFrameDimensionTime);
    UINT count = 0;
    return gp::GdipImageGetFrameCount(image, &dimension, &count) == Gdiplus::Ok ? count : 0;
}

Word getFrameDelays(Gdiplus::GpImage* image, rt::ValueArray*& delays) {
    // The list is always replaced, first by an empty array; 1 is returned only when at least one
    // delay was read.
    rt::release(delays);
    delays = rt::makeArray();
    if (!image) return 0;
    UINT size = 0;
    // A property smaller than its header has no value to read.
    if (gp::GdipGetPropertyItemSize(image, kPropertyTagFrameDelay, &size) != Gdiplus::Ok ||
        size < sizeof(Gdiplus::PropertyItem))
        return 0;
    void* buffer = rt::allocate(size);
    auto* item = static_cast<Gdiplus::PropertyItem*>(buffer);
    Word answer = 0;
    if (gp::GdipGetPropertyItem(image, kPropertyTagFrameDelay, size, item) == Gdiplus::Ok &&
        (item->type == kPropertyTypeLong || item->type == kPropertyTypeSLong) && item->length > 0 &&
        item->value) {
        // The value lies in the same buffer; never read past its end.
        const auto* start = static_cast<const unsigned char*>(buffer);
        const auto* value = static_cast<const unsigned char*>(item->value);
        std::size_t length = item->length;
        // A value pointer outside the buffer reads nothing; otherwise the length is cut to what
        // lies before the buffer's end.
        if (value < start || value > start + size) length = 0;
        else length = std::min<std::size_t>(length, static_cast<std::size_t>(start + size - value));
        // Each delay is a 4-byte entry; trailing bytes short of 4 are ignored.
        const std::size_t count = length / 4;
        if (count > 0) {
            rt::release(delays);
            delays = rt::makeArray(count);
            std::intptr_t* items = rt::arrayItems(delays);
            for (std::size_t i = 0; i < count; ++i) {
                std::int32_t delay = 0;
                // Copied byte-wise, since the value need not be 4-byte aligned.
                std::memcpy(&delay, value + 4 * i, 4);
                items[i] = delay;
            }
            answer = 1;
        }
    }
    rt::release(buffer);
    return answer;
}

Word selectFrame(Gdiplus::GpImage* image, UINT index) {
    if (!image) return 0;
    const GUID dimension = guidFromString(kFrameDimensionTime);
    // Returns 1 only when GDI+ selected the frame.
    return gp::GdipImageSelectActiveFrame(image, &dimension, index) == Gdiplus::Ok ? 1 : 0;
}

// The text is converted to UTF-16 for CLSIDFromString; on failure the GUID is reset to its
// value-initialised form.
GUID guidFromString(const char* text) {
    GUID guid{};
    rt::ByteBlock* wide = utf16FromText(text);
    if (wide && CLSIDFromString(static_cast<LPCOLESTR>(byteBlockData(wide)), &guid) != NOERROR)
        guid = GUID{};
    rt::release(wide);
    return guid;
}

// A bitmap that already is a DIB section is returned as it is. Any other bitmap is copied into a
// new top-down section of at least 24 bits per pixel, which the caller deletes when it differs
// from the input.
HBITMAP bitmapFromHbitmap(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) != sizeof info) return nullptr;
    if (info.bmBits) return bitmap;
    HDC screen = GetDC(nullptr);
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height makes the copy top-down.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = static_cast<WORD>(std::max<int>(info.bmBitsPixel, 24));
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(screen, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy)
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bits, &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return copy;
}

// Only a 32-bit section with pixels can have alpha; it has alpha when any pixel's fourth byte is
// non-zero.
Word bitmapHasAlpha(HBITMAP bitmap) {
    DIBSECTION section{};
    if (!bitmap || GetObjectW(bitmap, sizeof section, &section) != sizeof section) return 0;
    if (section.dsBmih.biBitCount != 32 || !section.dsBm.bmBits) return 0;
    const auto* pixels = static_cast<const unsigned char*>(section.dsBm.bmBits);
    // The pixels are counted as packed because 32-bit rows carry no padding.
    const std::size_t count =
        static_cast<std::size_t>(section.dsBm.bmWidth) * static_cast<std::size_t>(std::abs(section.dsBm.bmHeight));
    for (std::size_t i = 0; i < count; ++i)
        if (pixels[4 * i + 3] != 0) return 1;
    return 0;
}

Gdiplus::GpBitmap* imageFromIcon(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return nullptr;
    Gdiplus::GpBitmap* result = nullptr;
    HBITMAP copy = info.hbmColor ? bitmapFromHbitmap(info.hbmColor) : nullptr;
    DIBSECTION section{};
    if (copy && GetObjectW(copy, sizeof section, &section) == sizeof section) {
        const int width = section.dsBm.bmWidth;
        const int height = std::abs(section.dsBm.bmHeight);
        Gdiplus::GpBitmap* source = nullptr;
        // With alpha the pixels are wrapped directly; without it GDI+ builds the bitmap from the
        // icon.
        if (bitmapHasAlpha(copy)) {
            // The first row in memory is the top row, as in the top-down copy of bitmapFromHbitmap.
            // (The system reports a section's height as positive whatever its row order, so the
            // order of a colour bitmap that already is a section cannot be told apart.)
            gp::GdipCreateBitmapFromScan0(width, height, section.dsBm.bmWidthBytes, PixelFormat32bppARGB,
                                          static_cast<BYTE*>(section.dsBm.bmBits), &source);
        } else {
            gp::GdipCreateBitmapFromHICON(icon, &source);
        }
        // The source is drawn into a new 32-bit ARGB bitmap, so the result owns its pixels and
        // stays valid after the copy and the icon's bitmaps are deleted below.
        if (source &&
            gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &result) ==
                Gdiplus::Ok &&
            result) {
            Gdiplus::GpGraphics* graphics = nullptr;
            if (gp::GdipGetImageGraphicsContext(result, &graphics) == Gdiplus::Ok && graphics) {
                gp::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBilinear);
                gp::GdipDrawImageRectI(graphics, source, 0, 0, width, height);
                gp::GdipDeleteGraphics(graphics);
            }
        }
        if (source) gp::GdipDisposeImage(source);
    }
    // GetIconInfo hands over its bitmaps, so both are deleted, and so is the copy when it is a
    // separate bitmap.
    if (copy && copy != info.hbmColor) DeleteObject(copy);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return result;
}

void fillRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, Gdiplus::ARGB colour) {
    Gdiplus::GpSolidFill* brush = createSolidBrush(colour);
    if (!brush) return;
    // The rectangle is filled one pixel short in width and height.
    gp::GdipFillRectangle(graphics, brush, rect.x, rect.y, rect.width - 1, rect.height - 1);
    gp::GdipDeleteBrush(brush);
}

}  // namespace picture

Word releasePictureMembers(void* object) {
    auto* picture = static_cast<Ex_Picture*>(object);
    // The control's own members are released first, then whatever image and memory the destroy
    // message did not free.
    releaseControlMembers(picture->base);
    // An image the destroy message has not released: a picture never created (or refused), or a
    // copy that was never created.
    releaseImage(&picture->image, &picture->imageMemory, &picture->imageStream);
    rt::release(picture->imageBytes);
    picture->imageBytes = nullptr;
    rt::release(picture->frameDelays);
    picture->frameDelays = nullptr;
    // The nine-grid rectangle is released and cleared along with the bytes and delays.
    rt::release(picture->nineGrid);
    picture->nineGrid = nullptr;
    return 0;
}

void* clonePicture(void* object) {
    const auto* source = static_cast<const Ex_Picture*>(object);
    auto* copy = static_cast<Ex_Picture*>(rt::allocate(sizeof(Ex_Picture)));
    *copy = *source;
    duplicateControlMembers(copy->base);
    copy->imageBytes = copyByteBlock(copy->imageBytes);
    copy->frameDelays = rt::copyArray(copy->frameDelays);
    if (copy->nineGrid) copy->nineGrid = static_cast<Ex_Rect*>(copyRectFromAddress(copy->nineGrid));
    // The copy releases its image when it is created, given another image, destroyed or released,
    // so it holds one of its own: decoded again from its own bytes (frames and all) on a stream of
    // its own, or, made from an icon, a copy of the bitmap.
    copy->image = nullptr;
    copy->imageMemory = nullptr;
    copy->imageStream = nullptr;
    if (source->image) {
        // Re-decoding the copied bytes gives the copy every frame on its own stream; an icon
        // image, having no bytes, is cloned.
        if (copy->imageBytes)
            copy->image = loadImageFromBytes(copy->imageBytes, false, &copy->imageMemory, &copy->imageStream);
        else
            gp::GdipCloneImage(source->image, &copy->image);
    }
    return copy;
}

// A new picture starts with an empty delay list and a nine-grid rectangle that create overwrites.
void* buildPicture(UiModule& module) {
    auto* picture = buildObject<Ex_Picture>(tableFor(pictureClassTables, module));
    buildControlMembers(picture->base);
    picture->frameDelays = rt::makeArray();
    picture->nineGrid = static_cast<Ex_Rect*>(rt::allocate(sizeof(Ex_Rect)));
    return picture;
}

}  // namespace ex
