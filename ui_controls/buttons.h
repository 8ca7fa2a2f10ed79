// The two concrete buttons of revision 1, both on Ex_ButtonBase (button_base.h), which does their
// painting and message handling:
// - Ex_PlainButton answers the base's hooks so that the base look is drawn unchanged;
// - Ex_SkinButton draws its background from a cell of the revision's skin-button image stretched as a
//   nine-grid, moves icon and text to suit the skin, never shows the dashed focus cue, and while it
//   has the keyboard focus runs a glow: a bright spot travelling clockwise round a one-pixel ring
//   inside its outline, 6 px every 100 ms (a window timer of the host whose id is the handle).
// Both are built in place (buildPlainButton / buildSkinButton) and become usable through
// button::create; a skinned button turns its type into CtlSkinButton on its create message.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

#include "ui_controls/button_base.h"

namespace ex {

struct Ex_PlainButton {
    Ex_ButtonBase button;   // 1-42
};
static_assert(sizeof(Ex_PlainButton) == sizeof(Ex_ButtonBase));

// The glow's centre in the button's own coordinates.
struct Ex_GlowPosition {
    float x, y;
};
static_assert(sizeof(Ex_GlowPosition) == 8);

struct Ex_SkinButton {
    Ex_ButtonBase button;                 // 1-42
    Int32Field glowActive;                // 43 1 while focused and the glow timer runs
    Int32Field glowPhase;                 // 44 1 top, 2 right, 3 bottom, 4 left edge
    Ex_GlowPosition* glowPosition;        // 45 member record
};
static_assert(offsetof(Ex_SkinButton, button) == 0);
EX_FIELD_AT(Ex_SkinButton, glowActive, 43);
EX_FIELD_AT(Ex_SkinButton, glowPhase, 44);
EX_FIELD_AT(Ex_SkinButton, glowPosition, 45);
static_assert(sizeof(Ex_SkinButton) == 46 * sizeof(Word));

enum PlainButtonSlot : int { PlainButtonSlotCount = ButtonSlotCount };
enum SkinButtonSlot : int {
    SkinButtonAnimateGlow = ButtonSlotCount,
    SkinButtonSlotCount,
};
EX_SLOT_AT(PlainButtonSlotCount, 64);
EX_SLOT_AT(SkinButtonAnimateGlow, 64);
EX_SLOT_AT(SkinButtonSlotCount, 65);

extern ClassTable<PlainButtonSlotCount> plainButtonClassTables[2];
extern ClassTable<SkinButtonSlotCount> skinButtonClassTables[2];

// New buttons of the revision, built in place (fields 0 but the member records); usable through
// button::create. Release with releaseObject (slot 0, then the block).
void* buildPlainButton(UiModule& module);
void* buildSkinButton(UiModule& module);

// Slots 0 and 1 of both classes.
Word releasePlainButtonMembers(void* button);
void* clonePlainButton(void* button);
Word releaseSkinButtonMembers(void* button);
void* cloneSkinButton(void* button);

namespace skinbutton {

// Slot 61: draws the state's skin cell over the whole button and, while the glow is on, the glow
// on its ring; answers 1.
Word paintBackground(Handle self, Ex_PaintState* state, Word buttonState);
// Slot 62: moves text and icon by the icon placement; answers 1 (no focus cue).
Word offsetText(Handle self, Ex_PaintState* state, Word buttonState, Ex_RectF* text, Ex_RectF* icon);
// Slot 63: create, focus, timer and transition messages (see buttons.cpp); -1 or 0.
Word filterMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
// Slot 64: one step of the glow along its ring.
void animateGlow(Handle self);

}  // namespace skinbutton

// The skin image's cell for a button state: {x, 0, 13, 28} with x 0 normal (and any other state),
// 14 hover and focused, 28 pressed.
Ex_RectF skinCellRect(Word buttonState);
// A new bitmap with that part of the image in the image's own pixel format; 0 on failure.
Gdiplus::GpBitmap* cloneBitmapArea(Gdiplus::GpImage* image, const Ex_RectF& area);
// Fills the circle of radius 18 round the position with a white radial glow (alpha 254 at the centre,
// 50 at the rim).
void drawRadialGlow(Gdiplus::GpGraphics* graphics, Word unused, const Ex_GlowPosition& position);
// Control field 20.
Gdiplus::GpGraphics* getControlGraphics(Handle control);

}  // namespace ex
