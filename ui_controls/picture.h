// The picture control: the record (the control's fields 1-28, then the picture's own) and its class
// tables.
#pragma once
#include <objidl.h>
#include <windows.h>

#include <cstdint>

#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"
#include "ui_controls/control_record.h"

namespace ex {

struct Ex_Picture {
    Ex_Control base;                             // 1-28
    rt::ByteBlock* imageBytes;                   // 29 copy of the bytes the image came from
    Gdiplus::GpImage* image;                     // 30
    EX_WORD std::int32_t animating;              // 31
    EX_WORD std::int32_t borderStyle;            // 32 drawBorder style or ARGB
    EX_WORD std::int32_t frameNumber;            // 33 1-based; 0 = no image
    EX_WORD std::int32_t frameCount;             // 34
    Word unused35;                               // 35
    EX_WORD std::uint32_t backColor;             // 36 ARGB; 0 = none
    rt::ValueArray* frameDelays;                 // 37 member array, units of 10 ms
    EX_WORD std::int32_t scaleMode;              // 38
    EX_WORD std::int32_t fixZeroDelays;          // 39
    Word unused40;                               // 40
    Ex_Rect* nineGrid;                           // 41 member record
    HGLOBAL imageMemory;                         // 42
    IStream* imageStream;                        // 43
    EX_WORD std::int32_t pendingTransitionKind;  // 44 -1 = none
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

// Slot 0: frees the records, texts and blocks of fields 10, 11, 12, 26, 29, 37 and 41. GDI+ objects
// are released by the destroy message, not here.
Word releasePictureMembers(void* picture);
// Slot 1: a new picture with fields 10, 11, 12, 26, 29, 37 and 41 duplicated and every other field
// copied word for word (the copy shares the image, its stream and the links).
void* clonePicture(void* picture);

// A new picture for the revision, built in place: fields 0 except its member records (10, 26, 41) and
// its empty delay array (37). It becomes usable through `create` or `createFromIcon`.
void* buildPicture(UiModule& module);

}  // namespace ex
