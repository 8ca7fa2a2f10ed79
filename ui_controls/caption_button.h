// The caption buttons of a host window: close, maximise/restore, minimise (and four further kinds that
// only draw a glyph). A button draws its cell of the revision's caption sprite in one of three looks
// (normal, hover, pressed) and, when clicked, posts the matching window command to its host window.
// The host builds one per caption-button bit of its style when it attaches and lays them out.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui_controls/control_record.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

struct Ex_CaptionButton {
    Ex_Control base;                  // 1-28
    Int32Field kind;                  // 29 host style bit: 4 close, 8 maximise/restore, 16 minimise, 32-256 glyph only
    Int32Field lastState;             // 30 the look last painted: 0 normal, 1 hover, 2 pressed
};
static_assert(offsetof(Ex_CaptionButton, base) == 0);
EX_FIELD_AT(Ex_CaptionButton, kind, 29);
EX_FIELD_AT(Ex_CaptionButton, lastState, 30);
static_assert(sizeof(Ex_CaptionButton) == 31 * sizeof(Word));

// The caption button's own slots after the shared ones (control_record.h).
enum CaptionButtonSlot : int {
    CaptionButtonHandleMessage = SlotHandleMessage,
    CaptionButtonPaint,
    CaptionButtonCreate,
    CaptionButtonKind,
    CaptionButtonSlotCount,
};
EX_SLOT_AT(CaptionButtonHandleMessage, 40);
EX_SLOT_AT(CaptionButtonPaint, 41);
EX_SLOT_AT(CaptionButtonCreate, 42);
EX_SLOT_AT(CaptionButtonKind, 43);
EX_SLOT_AT(CaptionButtonSlotCount, 44);

extern ClassTable<CaptionButtonSlotCount> captionButtonClassTables[2];

// Looks of a caption button; 3 and -1 draw like normal, any other value draws nothing.
enum CaptionButtonState : std::int32_t { CaptionNormal = 0, CaptionHover = 1, CaptionPressed = 2 };

namespace caption {

// Slot 40: the button's answers to the host's events: -1, except 0 for Ex_MsgWantCapture (the button
// takes the mouse capture on a press although it is not focusable).
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
// Slot 41: paints the look of `state` unless it is already shown (force given and not 0 paints
// anyway); `steps` (given) becomes the control's transition step count first, so the change fades
// over that many steps (0: at once).
void paint(Handle self, Word state, Word force = 0, Word forceGiven = 0, Word steps = 0,
           Word stepsGiven = 0);
// Slot 42: creates the button on the host window at (x, y, width, height): not focusable, no cursor,
// transition period 60 ms; visible unless `visible` is given as 0. Returns the handle, or 0 when the
// control cannot be created (createControl).
Handle create(Handle self, HWND parent, Word x, Word y, Word width, Word height, Word kind,
              Word visible = 0, Word visibleGiven = 0);
Word kind(Handle self);   // slot 43: field 29

}  // namespace caption

// The sprite cell of a kind in a look: {x, 2, width, 19}; the maximise kind takes its restore cells
// while the window is maximised. A kind or state outside the table gives {0, 0, 0, 0}.
Ex_RectF captionSpriteRect(HWND window, Word kind, Word state);

// Slot 0: frees the base's fields 10, 11, 12 and 26.
Word releaseCaptionButtonMembers(void* button);
// Slot 1: a new button with fields 10, 11, 12 and 26 duplicated and every other field copied.
void* cloneCaptionButton(void* button);
// A new caption button for the revision, built in place; usable through `create`.
void* buildCaptionButton(UiModule& module);

}  // namespace ex
