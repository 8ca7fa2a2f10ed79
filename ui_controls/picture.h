// The picture control: one image, decoded from image bytes or made from an icon, drawn unscaled at the
// corner, stretched, centred or as a nine-grid, over an optional back colour and under an optional
// border, with the keyboard-focus cue when the host says so. An animated image (GIF) plays its frames
// along the time dimension, each with its own delay: the frame timer is a window timer on the host
// window whose id is the picture's handle, re-armed by every paint with the delay of the frame that
// the next paint shows.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"
#include "ui_controls/control_base.h"
#include "ui_controls/control_record.h"

namespace ex {

struct Ex_Picture {
    Ex_Control base;                             // 1-28
    rt::ByteBlock* imageBytes;                   // 29 copy of the bytes the image came from
    Gdiplus::GpImage* image;                     // 30
    Int32Field animating;                        // 31
    Int32Field borderStyle;                      // 32 drawBorder style or ARGB
    Int32Field frameNumber;                      // 33 1-based; 0 = no image
    Int32Field frameCount;                       // 34
    Word unused35;                               // 35
    Uint32Field backColor;                       // 36 ARGB; 0 = none
    rt::ValueArray* frameDelays;                 // 37 member array, units of 10 ms
    Int32Field scaleMode;                        // 38
    Int32Field fixZeroDelays;                    // 39
    Word unused40;                               // 40
    Ex_Rect* nineGrid;                           // 41 member record
    HGLOBAL imageMemory;                         // 42
    IStream* imageStream;                        // 43
    Int32Field pendingTransitionKind;            // 44 -1 = none
};
static_assert(offsetof(Ex_Picture, base) == 0);
EX_FIELD_AT(Ex_Picture, imageBytes, 29);
EX_FIELD_AT(Ex_Picture, image, 30);
EX_FIELD_AT(Ex_Picture, animating, 31);
EX_FIELD_AT(Ex_Picture, borderStyle, 32);
EX_FIELD_AT(Ex_Picture, frameNumber, 33);
EX_FIELD_AT(Ex_Picture, frameCount, 34);
EX_FIELD_AT(Ex_Picture, unused35, 35);
EX_FIELD_AT(Ex_Picture, backColor, 36);
EX_FIELD_AT(Ex_Picture, frameDelays, 37);
EX_FIELD_AT(Ex_Picture, scaleMode, 38);
EX_FIELD_AT(Ex_Picture, fixZeroDelays, 39);
EX_FIELD_AT(Ex_Picture, unused40, 40);
EX_FIELD_AT(Ex_Picture, nineGrid, 41);
EX_FIELD_AT(Ex_Picture, imageMemory, 42);
EX_FIELD_AT(Ex_Picture, imageStream, 43);
EX_FIELD_AT(Ex_Picture, pendingTransitionKind, 44);
static_assert(sizeof(Ex_Picture) == 45 * sizeof(Word));

// The picture's own slots after the shared ones (control_record.h).
enum PictureSlot : int {
    PictureHandleMessage = SlotHandleMessage,
    PictureCreate,
    PictureCreateFromIcon,
    PictureAnimate,
    PictureImage,
    PictureBackColor,
    PicturePaint,
    PictureSlotCount
};
EX_SLOT_AT(PictureHandleMessage, 40);
EX_SLOT_AT(PictureCreate, 41);
EX_SLOT_AT(PictureCreateFromIcon, 42);
EX_SLOT_AT(PictureAnimate, 43);
EX_SLOT_AT(PictureImage, 44);
EX_SLOT_AT(PictureBackColor, 45);
EX_SLOT_AT(PicturePaint, 46);
EX_SLOT_AT(PictureSlotCount, 47);

extern ClassTable<PictureSlotCount> pictureClassTables[2];

// Slot 0: frees the records, texts and blocks of fields 10, 11, 12, 26, 29, 37 and 41, and an image
// (with its stream and memory) that the destroy message has not released: that of a picture never
// created, or of a copy.
Word releasePictureMembers(void* picture);
// Slot 1: a new picture with fields 10, 11, 12, 26, 29, 37 and 41 duplicated, an image of its own
// (fields 30, 42, 43: decoded again from its bytes, or a copy of an icon's bitmap) and every other
// field copied word for word (the copy shares the links and the surface of the original).
void* clonePicture(void* picture);

// The options of `create`; every member left empty is not given.
struct PictureCreateArgs {
    std::optional<bool> animate;              // default 0
    std::optional<std::uint32_t> backColor;   // ARGB; default 0 = no fill
    std::optional<bool> fixZeroDelays;        // delays of 0 become 10 (100 ms); default 0
    std::optional<std::int32_t> scaleMode;    // 0 corner, 1 stretched (default), 2 centred, 3 nine-grid
    const Ex_Rect* nineGrid = nullptr;        // stretchable middle for scale mode 3; null = empty
    std::optional<std::uint32_t> borderStyle; // drawBorder style or ARGB; default 0 = none
    std::optional<bool> visible;              // default 1
};
// The options of `createFromIcon`.
struct PictureIconArgs {
    std::optional<std::uint32_t> backColor;
    std::optional<std::int32_t> scaleMode;    // default 1
    std::optional<std::uint32_t> borderStyle;
    std::optional<bool> visible;              // default 1
};
// The options of `image`.
struct PictureImageArgs {
    std::optional<std::int32_t> transitionKind;  // default -1: no transition
    std::optional<std::int32_t> steps;           // default 5
    std::optional<std::int32_t> period;          // ms per step, default 60
    std::optional<bool> redraw;                  // default 1
};

namespace picture {

// Slot 40. WM_PAINT and Ex_MsgShown paint; WM_DESTROY stops the frame timer and releases the image,
// its stream and memory, the delays and the bytes; WM_TIMER (the frame timer) paints the next frame
// while animating and no image replacement is in transition, and otherwise stops the timer (ticks
// during a replacement are dropped); Ex_MsgTransitionEnd ends the replacement's transition. Always -1.
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
// Slot 41. Keeps a copy of the bytes and the image decoded from them (on its own memory stream), its
// frame count and frame delays, then createControl (type CtlPicture, focusable). `parent` is a window
// with a host or a created control's handle; `args` may be null. The handle, or 0 when createControl
// refuses (the image is kept and the picture can be created again).
Handle create(Handle self, Word parent, Word x, Word y, Word width, Word height,
              const rt::ByteBlock* bytes, const PictureCreateArgs* args);
// Slot 42. The same with an independent 32-bit copy of the icon (the icon stays the caller's); one
// frame. Callable by number with six arguments (the options then all left out).
Handle createFromIcon(Handle self, Word parent, Word x, Word y, Word width, Word height, HICON icon,
                      const PictureIconArgs* args);
// Slot 43: field 31; given, the animation (re)starts at frame 1, and the picture is repainted.
Word animate(Handle self, Word value = 0, Word given = 0);
// Slot 44: a copy of the bytes the image came from (the caller frees it). With bytes given (null is
// the empty block: no image), the image is replaced and the animation restarts at frame 1; with a
// transition kind and redraw the change animates from the old picture in `steps` steps.
rt::ByteBlock* image(Handle self, const rt::ByteBlock* bytes = nullptr, Word given = 0,
                     const PictureImageArgs* args = nullptr);
// Slot 45: field 36 (ARGB); given, stored and repainted.
Word backColor(Handle self, Word value = 0, Word given = 0);
// Slot 46. Draws the current frame into the surface (see picture.cpp) and, for an image of more than
// one frame, advances the frame number and re-arms the frame timer.
void paint(Handle self);

// Frames along the time dimension; 0 when the call fails.
UINT getFrameCount(Gdiplus::GpImage* image);
// The frame delays (units of 10 ms) of the image's frame-delay property into `delays` (a new array,
// the old one released): empty when the property is missing or not of a 32-bit integer type. 1 when
// delays were read, else 0.
Word getFrameDelays(Gdiplus::GpImage* image, rt::ValueArray*& delays);
// Selects the 0-based frame along the time dimension; 1 on success.
Word selectFrame(Gdiplus::GpImage* image, UINT index);
// CLSIDFromString of the text (a GUID in braces); all zero when it is not one.
GUID guidFromString(const char* text);
// A new 32-bit ARGB GDI+ bitmap with the icon's picture (per-pixel alpha kept when its 32-bit colour
// bitmap has any); null when the icon has no readable colour bitmap. The icon is not changed.
Gdiplus::GpBitmap* imageFromIcon(HICON icon);
// The bitmap itself when it already has pixel memory (a DIB section), else a new top-down DIB section
// copy (at least 24 bits a pixel); 0 when the handle is not a bitmap or the copy cannot be made.
HBITMAP bitmapFromHbitmap(HBITMAP bitmap);
// 1 when the bitmap is a 32-bit DIB section with any pixel whose alpha is not 0.
Word bitmapHasAlpha(HBITMAP bitmap);
// Fills (x, y, width - 1, height - 1) with the ARGB colour.
void fillRect(Gdiplus::GpGraphics* graphics, const Ex_RectF& rect, Gdiplus::ARGB colour);

}  // namespace picture

// A new picture for the revision, built in place: fields 0 except its member records (10, 26, 41) and
// its empty delay array (37). It becomes usable through `create` or `createFromIcon`.
void* buildPicture(UiModule& module);

}  // namespace ex
