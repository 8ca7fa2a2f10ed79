// The push button base of revision 1 (Ex_ButtonBase): a windowless control with a caption whose "&"
// marks the mnemonic, a font, a text colour and effect, an optional icon, painted in one of five looks
// by its state. It owns the whole paint of a button and asks the derived class (buttons.h) through
// three hook slots whether the class draws the background itself (61), whether it moves icon and text
// (62) and whether it consumes a message first (63). The click itself is the host's business: the
// button only changes its look.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/values.h"
#include "ui_controls/control_base.h"
#include "ui_controls/control_record.h"

namespace ex {

struct Ex_ButtonBase {
    Ex_Control base;                          // 1-28
    Int32Field state;                         // 29 Ex_ButtonState last painted
    rt::ByteBlock* caption;                   // 30 NUL-terminated UTF-16; owned
    Gdiplus::GpFont* font;                    // 31 owned unless it is the revision's defaultFont
    Int32Field textEffect;                    // 32 Ex_TextEffect
    Uint32Field textColor;                    // 33 ARGB
    Int32Field rounded;                       // 34 nonzero: rounded look
    Gdiplus::GpStringFormat* stringFormat;    // 35 owned
    Uint32Field textEffectColor;              // 36 ARGB; 0 = drawText's default halo
    Int32Field adaptiveColor;                 // 37 nonzero: black or white by the background
    rt::ByteBlock* iconBytes;                 // 38 encoded image; owned; null = no icon
    Int32Field iconPlacement;                 // 39 Ex_IconPlacement
    Int32Field iconOffsetX;                   // 40
    Int32Field iconOffsetY;                   // 41
    Int32Field iconGap;                       // 42
};
static_assert(offsetof(Ex_ButtonBase, base) == 0);
EX_FIELD_AT(Ex_ButtonBase, state, 29);
EX_FIELD_AT(Ex_ButtonBase, caption, 30);
EX_FIELD_AT(Ex_ButtonBase, font, 31);
EX_FIELD_AT(Ex_ButtonBase, textEffect, 32);
EX_FIELD_AT(Ex_ButtonBase, textColor, 33);
EX_FIELD_AT(Ex_ButtonBase, rounded, 34);
EX_FIELD_AT(Ex_ButtonBase, stringFormat, 35);
EX_FIELD_AT(Ex_ButtonBase, textEffectColor, 36);
EX_FIELD_AT(Ex_ButtonBase, adaptiveColor, 37);
EX_FIELD_AT(Ex_ButtonBase, iconBytes, 38);
EX_FIELD_AT(Ex_ButtonBase, iconPlacement, 39);
EX_FIELD_AT(Ex_ButtonBase, iconOffsetX, 40);
EX_FIELD_AT(Ex_ButtonBase, iconOffsetY, 41);
EX_FIELD_AT(Ex_ButtonBase, iconGap, 42);
inline constexpr int kButtonBaseFieldCount = 42;
static_assert(sizeof(Ex_ButtonBase) == (kButtonBaseFieldCount + 1) * sizeof(Word));

// Field 29 and the state argument of paint.
enum Ex_ButtonState : std::int32_t {
    StateFaded = -1,     // a faint look; nothing in the layer asks for it
    StateNormal = 0,
    StateHover = 1,
    StatePressed = 2,
    StateFocused = 3,
};

// The button base's slots after the shared ones (control_record.h); every derived class repeats them.
enum ButtonSlot : int {
    ButtonHandleMessage = SlotHandleMessage,
    ButtonCreate,
    ButtonCaption,
    ButtonCaptionW,
    ButtonTextColor,
    ButtonTextEffect,
    ButtonFontName,
    ButtonFontStyle,
    ButtonFontSize,
    ButtonFont,
    ButtonStringFormat,
    ButtonTextEffectColor,
    ButtonRounded,
    ButtonAdaptiveColor,
    ButtonIconBytes,
    ButtonIconPlacement,
    ButtonIconOffsetX,
    ButtonIconOffsetY,
    ButtonIconGap,
    ButtonDeleteFont,
    ButtonPaint,
    ButtonPaintBackground,   // hook: (self, Ex_PaintState*, state) -> nonzero: background drawn
    ButtonOffsetText,        // hook: (self, Ex_PaintState*, state, Ex_RectF* text, Ex_RectF* icon)
    ButtonFilterMessage,     // hook: (self, control, message, wParam, lParam) -> -1 or the answer
    ButtonSlotCount,
};
EX_SLOT_AT(ButtonHandleMessage, 40);
EX_SLOT_AT(ButtonCreate, 41);
EX_SLOT_AT(ButtonCaption, 42);
EX_SLOT_AT(ButtonCaptionW, 43);
EX_SLOT_AT(ButtonTextColor, 44);
EX_SLOT_AT(ButtonTextEffect, 45);
EX_SLOT_AT(ButtonFontName, 46);
EX_SLOT_AT(ButtonFontStyle, 47);
EX_SLOT_AT(ButtonFontSize, 48);
EX_SLOT_AT(ButtonFont, 49);
EX_SLOT_AT(ButtonStringFormat, 50);
EX_SLOT_AT(ButtonTextEffectColor, 51);
EX_SLOT_AT(ButtonRounded, 52);
EX_SLOT_AT(ButtonAdaptiveColor, 53);
EX_SLOT_AT(ButtonIconBytes, 54);
EX_SLOT_AT(ButtonIconPlacement, 55);
EX_SLOT_AT(ButtonIconOffsetX, 56);
EX_SLOT_AT(ButtonIconOffsetY, 57);
EX_SLOT_AT(ButtonIconGap, 58);
EX_SLOT_AT(ButtonDeleteFont, 59);
EX_SLOT_AT(ButtonPaint, 60);
EX_SLOT_AT(ButtonPaintBackground, 61);
EX_SLOT_AT(ButtonOffsetText, 62);
EX_SLOT_AT(ButtonFilterMessage, 63);
EX_SLOT_AT(ButtonSlotCount, 64);

// What `create` is given beside parent, rectangle and caption; every member left empty is "not
// given" (the record itself may be null: nothing given).
struct ButtonCreateArgs {
    std::optional<std::uint32_t> textColor;   // ARGB; default black at alpha 210
    const char* fontFace = nullptr;           // GBK; null: not given
    std::optional<std::int32_t> fontSize;     // pixels
    std::optional<std::int32_t> fontStyle;    // Gdiplus::FontStyle flags
    std::int32_t textEffect = 0;              // Ex_TextEffect
    std::uint32_t textEffectColor = 0;        // ARGB; 0 = the default halo
    std::optional<bool> rounded;              // default: the host's frame style is not 0
    std::optional<bool> visible;              // default true
};

namespace button {

// Slot 40: the hook (63) first, then the base's answers to the control events; -1 unless the hook
// consumed the message.
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
// Slot 41: builds the string format and font, stores caption and colours and creates the control
// (type CtlButton, focusable, transition period 60 ms) on a host window or a created parent control.
// Returns the handle, or 0 when the control cannot be created (createControl); the format, font and
// caption are kept then and released with the object as usual.
Handle create(Handle self, ControlParent parent, Word x, Word y, Word width, Word height,
              const char* caption, const ButtonCreateArgs* args);

// Slots 42-58: combined accessors (value, given); every set ends with a repaint (requestRedraw).
// Slot 42: the caption as a new GBK text (caller frees); a different caption is stored, its mnemonic
// registered and the button repainted; an equal one changes nothing.
rt::TextValue caption(Handle self, const char* text = nullptr, Word given = 0);
// Slot 43: the same with a UTF-16 block (a copy is stored, with a NUL unit added when the block does
// not end in one; the answer is a new copy).
rt::ByteBlock* captionW(Handle self, const rt::ByteBlock* text = nullptr, Word given = 0);
Word textColor(Handle self, Word value = 0, Word given = 0);         // 44: field 33
Word textEffect(Handle self, Word value = 0, Word given = 0);        // 45: field 32
// Slot 46: the face of the font as a new text; a given face makes a new font of the current size
// and style.
rt::TextValue fontName(Handle self, const char* face = nullptr, Word given = 0);
Word fontStyle(Handle self, Word value = 0, Word given = 0);         // 47
Word fontSize(Handle self, Word value = 0, Word given = 0);          // 48: truncated
// Slot 49: a given font is taken over (the old one deleted unless it is the same handle).
Gdiplus::GpFont* font(Handle self, Gdiplus::GpFont* value = nullptr, Word given = 0);
// Slot 50: a given string format is taken over (the old one deleted unless it is the same handle).
Gdiplus::GpStringFormat* stringFormat(Handle self, Gdiplus::GpStringFormat* value = nullptr,
                                      Word given = 0);
Word textEffectColor(Handle self, Word value = 0, Word given = 0);   // 51: field 36
Word rounded(Handle self, Word value = 0, Word given = 0);           // 52: field 34
Word adaptiveColor(Handle self, Word value = 0, Word given = 0);     // 53: field 37
// Slot 54: a new copy of the icon bytes (caller frees); a given block is copied in, the old freed.
rt::ByteBlock* iconBytes(Handle self, const rt::ByteBlock* value = nullptr, Word given = 0);
Word iconPlacement(Handle self, Word value = 0, Word given = 0);     // 55: field 39
Word iconOffsetX(Handle self, Word value = 0, Word given = 0);       // 56: field 40
Word iconOffsetY(Handle self, Word value = 0, Word given = 0);       // 57: field 41
Word iconGap(Handle self, Word value = 0, Word given = 0);           // 58: field 42
// Slot 59: deletes the font unless it is the revision's defaultFont; field 31 becomes 0.
void deleteFont(Handle self);
// Slot 60: paints the look of the state (field 29 when not given); erase defaults to 1.
void paint(Handle self, Word state = 0, Word stateGiven = 0, Word erase = 0, Word eraseGiven = 0);

}  // namespace button

// The base's part of every derived class's slot 0: the control's records and texts (fields 10, 11,
// 12, 26), the caption and the icon bytes (30, 38), and the string format and own font (35, 31) when
// the destroy message has not released them (a refused create, a copy never created).
void releaseButtonBaseMembers(Ex_ButtonBase& button);
// In a word-for-word copy: own copies of what releaseButtonBaseMembers frees, and own clones of the
// font (unless it is the revision's defaultFont) and of the string format.
void duplicateButtonBaseMembers(Ex_ButtonBase& copy);

// Slots 2-60 of the base in a derived class's table (its 0, 1 and 61 onward are its own).
void fillButtonBaseSlots(Operation* slots);

}  // namespace ex
