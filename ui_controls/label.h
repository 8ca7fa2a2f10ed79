// The label control: the record (the control's fields 1-28, then the label's own) and its class
// tables.
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/runtime/values.h"
#include "ui_controls/control_record.h"

namespace ex {

struct Ex_Label {
    Ex_Control base;                              // 1-28
    Gdiplus::GpFont* fontHandle;                  // 29 the revision's defaultFont, or owned
    rt::ByteBlock* textUtf16;                     // 30 NUL-terminated UTF-16; owned
    EX_WORD std::uint32_t textColor;              // 31 ARGB
    EX_WORD std::int32_t backGradient;            // 32 -1: no background, else the direction
    EX_WORD std::uint32_t backColor;              // 33 ARGB
    EX_WORD std::uint32_t backColor2;             // 34 ARGB
    EX_WORD std::int32_t multiLine;               // 35
    EX_WORD std::int32_t verticalAlign;           // 36 0 top, 1 centre, 2 bottom
    EX_WORD std::int32_t textEffect;              // 37 Ex_TextEffect
    EX_WORD std::int32_t borderColor;             // 38 0 none, 1-4 styles, else ARGB
    EX_WORD std::int32_t adaptiveColor;           // 39
    EX_WORD std::uint32_t textEffectColor;        // 40 ARGB; 0 = drawText's default
    Gdiplus::GpStringFormat* formatHandle;        // 41 owned
    EX_WORD std::int32_t textWidth;               // 42
    EX_WORD std::int32_t textHeight;              // 43
    EX_WORD std::int32_t textTransitionPending;   // 44
    EX_WORD std::int32_t textTransitionPeriod;    // 45 ms
    EX_WORD std::int32_t textTransitionSteps;     // 46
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

// Slot 0: frees fields 10, 11, 12 and 26 of the base and the text (field 30). The font and string
// format are released by the destroy message, not here.
Word releaseLabelMembers(void* label);
// Slot 1: a new label with fields 10, 11, 12, 26 and 30 duplicated and the other fields copied as
// values, except the font and string format: the copy gets its own clones of them, so each label
// deletes only its own on its destroy message.
void* cloneLabel(void* label);

// A new label for the revision, built in place: fields 0 except its member records (10, 26). It
// becomes usable through `create`.
void* buildLabel(UiModule& module);

}  // namespace ex
