// The label control: one text in one font and string format, optionally over a gradient background,
// inside a border, with a halo, or drawn black or white by the brightness of the host's background
// behind it. A text change can animate through the control base's transition mechanism. The host
// shows its window title in one and the message box its message.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

#include "platform/runtime/values.h"
#include "ui_controls/control_record.h"
#include "ui_host/control_args.h"
#include "ui_host/geometry.h"

namespace ex {

struct Ex_Label {
    Ex_Control base;                              // 1-28
    Gdiplus::GpFont* fontHandle;                  // 29 the revision's defaultFont, or owned
    rt::ByteBlock* textUtf16;                     // 30 NUL-terminated UTF-16; owned
    Uint32Field textColor;                        // 31 ARGB
    Int32Field backGradient;                      // 32 -1: no background, else the direction
    Uint32Field backColor;                        // 33 ARGB
    Uint32Field backColor2;                       // 34 ARGB
    Int32Field multiLine;                         // 35
    Int32Field verticalAlign;                     // 36 0 top, 1 centre, 2 bottom
    Int32Field textEffect;                        // 37 Ex_TextEffect
    Int32Field borderColor;                       // 38 0 none, 1-4 styles, else ARGB
    Int32Field adaptiveColor;                     // 39
    Uint32Field textEffectColor;                  // 40 ARGB; 0 = drawText's default
    Gdiplus::GpStringFormat* formatHandle;        // 41 owned
    Int32Field textWidth;                         // 42
    Int32Field textHeight;                        // 43
    Int32Field textTransitionPending;             // 44
    Int32Field textTransitionPeriod;              // 45 ms
    Int32Field textTransitionSteps;               // 46
};
static_assert(offsetof(Ex_Label, base) == 0);
EX_FIELD_AT(Ex_Label, fontHandle, 29);
EX_FIELD_AT(Ex_Label, textUtf16, 30);
EX_FIELD_AT(Ex_Label, textColor, 31);
EX_FIELD_AT(Ex_Label, backGradient, 32);
EX_FIELD_AT(Ex_Label, backColor, 33);
EX_FIELD_AT(Ex_Label, backColor2, 34);
EX_FIELD_AT(Ex_Label, multiLine, 35);
EX_FIELD_AT(Ex_Label, verticalAlign, 36);
EX_FIELD_AT(Ex_Label, textEffect, 37);
EX_FIELD_AT(Ex_Label, borderColor, 38);
EX_FIELD_AT(Ex_Label, adaptiveColor, 39);
EX_FIELD_AT(Ex_Label, textEffectColor, 40);
EX_FIELD_AT(Ex_Label, formatHandle, 41);
EX_FIELD_AT(Ex_Label, textWidth, 42);
EX_FIELD_AT(Ex_Label, textHeight, 43);
EX_FIELD_AT(Ex_Label, textTransitionPending, 44);
EX_FIELD_AT(Ex_Label, textTransitionPeriod, 45);
EX_FIELD_AT(Ex_Label, textTransitionSteps, 46);
static_assert(sizeof(Ex_Label) == 47 * sizeof(Word));

// The label's own slots after the shared ones (control_record.h).
enum LabelSlot : int {
    LabelHandleMessage = SlotHandleMessage,
    LabelUpdateTextSize,
    LabelCreate,
    LabelText,
    LabelTextW,
    LabelTextColor,
    LabelTextEffectColor,
    LabelBackColor,
    LabelBackColor2,
    LabelBackGradient,
    LabelFontName,
    LabelFontStyle,
    LabelFontSize,
    LabelTrimming,
    LabelFormatFlags,
    LabelFont,
    LabelStringFormat,
    LabelAlignment,
    LabelMultiLine,
    LabelVerticalAlign,
    LabelTextEffect,
    LabelBorderColor,
    LabelAdaptiveColor,
    LabelDeleteFont,
    LabelPaint,
    LabelAdjustTextRect,
    LabelFilterMessage,
    LabelAfterCreate,
    LabelSlotCount
};
EX_SLOT_AT(LabelHandleMessage, 40);
EX_SLOT_AT(LabelUpdateTextSize, 41);
EX_SLOT_AT(LabelCreate, 42);
EX_SLOT_AT(LabelText, 43);
EX_SLOT_AT(LabelTextW, 44);
EX_SLOT_AT(LabelTextColor, 45);
EX_SLOT_AT(LabelTextEffectColor, 46);
EX_SLOT_AT(LabelBackColor, 47);
EX_SLOT_AT(LabelBackColor2, 48);
EX_SLOT_AT(LabelBackGradient, 49);
EX_SLOT_AT(LabelFontName, 50);
EX_SLOT_AT(LabelFontStyle, 51);
EX_SLOT_AT(LabelFontSize, 52);
EX_SLOT_AT(LabelTrimming, 53);
EX_SLOT_AT(LabelFormatFlags, 54);
EX_SLOT_AT(LabelFont, 55);
EX_SLOT_AT(LabelStringFormat, 56);
EX_SLOT_AT(LabelAlignment, 57);
EX_SLOT_AT(LabelMultiLine, 58);
EX_SLOT_AT(LabelVerticalAlign, 59);
EX_SLOT_AT(LabelTextEffect, 60);
EX_SLOT_AT(LabelBorderColor, 61);
EX_SLOT_AT(LabelAdaptiveColor, 62);
EX_SLOT_AT(LabelDeleteFont, 63);
EX_SLOT_AT(LabelPaint, 64);
EX_SLOT_AT(LabelAdjustTextRect, 65);
EX_SLOT_AT(LabelFilterMessage, 66);
EX_SLOT_AT(LabelAfterCreate, 67);
EX_SLOT_AT(LabelSlotCount, 68);

extern ClassTable<LabelSlotCount> labelClassTables[2];

// The options of `create` are a LabelCreateArgs record (ui_host/control_args.h): the host creates its
// title label by slot number with one.

namespace label {

// Every operation takes the label's handle first and can be called by its slot number; an optional
// argument is a pair (value, given). Setters store, then repaint (requestRedraw) unless said otherwise.

// Slot 40. Offers the message to filterMessage (slot 66) first; otherwise WM_CREATE measures the text
// and calls afterCreate (slot 67); WM_DESTROY empties the text and deletes the font (unless it is the
// revision's default font) and the string format; WM_PAINT paints; focus in/out paint a focusable
// label; Ex_MsgResized measures again; Ex_MsgBackgroundChanged repaints an adaptive-colour label;
// Ex_MsgTransitionEnd ends a text transition. -1 unless the filter answered.
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
// Slot 41: measures the text with the label's font and format on its own graphics into fields 42
// and 43 (whole pixels, halves away from zero): without a limit when multi-line, else in the bounds
// with the height of one line. 0 x 0 when it cannot be measured (no surface, font or format yet).
void updateTextSize(Handle self);
// Slot 42. Makes the font (the revision's default font unless face, size or style is given), the
// string format (no wrap, or the multi-line flags; alignment and trimming as given; "&" drawn as it
// is), stores the text and the colours and creates the control (type CtlLabel, not focusable, visible
// unless told otherwise) on `parent`: a window with a host, or a created control's handle passed as
// a window. Returns the handle, or 0 when the control cannot be created; the label then keeps its
// settings and can be created again. `args` may be null: every option left out.
Handle create(Handle self, HWND parent, Word x, Word y, Word width, Word height, const char* text,
              const LabelCreateArgs* args);
// Slot 43: a new GBK copy of the text (the caller frees it). With a text given it is stored and
// measured again; without a transition kind an unchanged text is left alone (nothing is measured or
// repainted); with a kind the next paint animates from the old look in `steps` steps (5 when not
// given) of `period` ms (60 when not given).
rt::TextValue text(Handle self, const char* value = nullptr, Word given = 0, Word kind = 0,
                   Word kindGiven = 0, Word steps = 0, Word stepsGiven = 0, Word period = 0,
                   Word periodGiven = 0);
// Slot 44: the same with the text as a NUL-terminated UTF-16 block (null: the empty text; a block
// that does not end in a NUL unit is stored with one added); returns a copy of the label's block (the
// caller frees it).
rt::ByteBlock* textW(Handle self, const rt::ByteBlock* value = nullptr, Word given = 0, Word kind = 0,
                     Word kindGiven = 0, Word steps = 0, Word stepsGiven = 0, Word period = 0,
                     Word periodGiven = 0);
Word textColor(Handle self, Word argb = 0, Word given = 0);         // slot 45: field 31
Word textEffectColor(Handle self, Word argb = 0, Word given = 0);   // slot 46: field 40
Word backColor(Handle self, Word argb = 0, Word given = 0);         // slot 47: field 33
Word backColor2(Handle self, Word argb = 0, Word given = 0);        // slot 48: field 34
Word backGradient(Handle self, Word value = 0, Word given = 0);     // slot 49: field 32
// Slot 50: a new text with the current font's face name (the caller frees it). Given a face, the
// label changes to a font of that face with the current size and style (the old font deleted unless
// it is the default font) and measures again.
rt::TextValue fontName(Handle self, const char* face = nullptr, Word given = 0);
// Slot 51: the current font's style flags; given, a font of the current face and size in that style.
Word fontStyle(Handle self, Word style = 0, Word given = 0);
// Slot 52: the current font's size in whole pixels (truncated); given, a font of the current face and
// style at that size.
Word fontSize(Handle self, Word size = 0, Word given = 0);
Word trimming(Handle self, Word value = 0, Word given = 0);      // slot 53: the format's trimming
Word formatFlags(Handle self, Word value = 0, Word given = 0);   // slot 54: the format's flags (all)
// Slot 55: field 29. Given a font, the current one is deleted first (unless it is the given one or
// the default font) and the label owns the given font from then on; measures again.
Gdiplus::GpFont* font(Handle self, Gdiplus::GpFont* value = nullptr, Word given = 0);
// Slot 56: field 41. Given a format, the current one is deleted unless it is the given one, and the
// label owns the given format from then on; measures again.
Gdiplus::GpStringFormat* stringFormat(Handle self, Gdiplus::GpStringFormat* value = nullptr,
                                      Word given = 0);
Word alignment(Handle self, Word value = 0, Word given = 0);   // slot 57: the format's alignment
// Slot 58: field 35. Given, the format's flags become 0x6C00 (multi-line) or 0x1000 (single line),
// replacing every flag set before; the text is not measured again.
Word multiLine(Handle self, Word value = 0, Word given = 0);
Word verticalAlign(Handle self, Word value = 0, Word given = 0);   // slot 59: field 36
Word textEffect(Handle self, Word value = 0, Word given = 0);      // slot 60: field 37
Word borderColor(Handle self, Word value = 0, Word given = 0);     // slot 61: field 38
Word adaptiveColor(Handle self, Word value = 0, Word given = 0);   // slot 62: field 39
// Slot 63: deletes the label's own font (never the revision's default font) and clears field 29, so
// no deleted font is used again.
void deleteFont(Handle self);
// Slot 64: paints border, background and text into the control's surface (see label.cpp); runs as a
// transition when a text change asked for one. `control` is the handle the paint is made for (the
// label's own when null).
void paint(Handle self, Handle control = nullptr);
// Slots 65-67: hooks for derived classes; the label's own do nothing (filterMessage answers -1).
void adjustTextRect(Handle self, Ex_RectF* rect, Word given);
Word filterMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
void afterCreate(Handle self, Handle control);

}  // namespace label

// The font's line spacing on the graphics in pixels (GdipGetFontHeight); 0 when GDI+ cannot tell.
float getFontHeight(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font);
// Combined accessors on a bare GDI+ string format: given, the value is set and returned; not given,
// the current value is read (0 without a format) and nothing changes.
Word formatAlignment(Gdiplus::GpStringFormat* format, Word value, Word given);
Word setFormatTrimming(Gdiplus::GpStringFormat* format, Word value, Word given);
Word setFormatFlags(Gdiplus::GpStringFormat* format, Word value, Word given);

// Slot 0: frees fields 10, 11, 12 and 26 of the base and the text (field 30); a font or string format
// still held (a label whose creation was refused, or one released without its destroy message) is
// deleted too, never the revision's default font.
Word releaseLabelMembers(void* label);
// Slot 1: a new label with fields 10, 11, 12, 26 and 30 duplicated and the other fields copied as
// values, except the font and string format: the copy gets its own clones of them (the default font
// stays shared), so each label deletes only its own.
void* cloneLabel(void* label);

// A new label for the revision, built in place: fields 0 except its member records (10, 26). It
// becomes usable through `create`.
void* buildLabel(UiModule& module);

}  // namespace ex
