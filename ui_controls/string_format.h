// Ex_StringFormat: a small wrapper around one GDI+ string format, used as a builder while a text
// control is created. The control lets the wrapper create a format it does not own, sets alignment,
// trimming, hot-key prefix (and flags) through it, takes the bare handle out into a field of its own
// and releases the wrapper; from then on the control deletes the format itself.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

#include "ui_host/class_tables.h"
#include "ui_host/object_model.h"

namespace ex {

struct Ex_StringFormat {
    Operation* table;                          // 0
    Gdiplus::GpStringFormat* formatHandle;     // 1 0 until create
    Int32Field ownsHandle;                     // 2 1: the wrapper deletes the format
};
EX_FIELD_AT(Ex_StringFormat, formatHandle, 1);
EX_FIELD_AT(Ex_StringFormat, ownsHandle, 2);
static_assert(sizeof(Ex_StringFormat) == 3 * sizeof(Word));

enum StringFormatSlot : int {
    StringFormatReleaseMembers,
    StringFormatClone,
    StringFormatDeleteHandle,
    StringFormatCreate,
    StringFormatAlignment,
    StringFormatTrimming,
    StringFormatHotkeyPrefix,
    StringFormatFlags,
    StringFormatHandle,
    StringFormatSlotCount
};
EX_SLOT_AT(StringFormatDeleteHandle, 2);
EX_SLOT_AT(StringFormatCreate, 3);
EX_SLOT_AT(StringFormatAlignment, 4);
EX_SLOT_AT(StringFormatTrimming, 5);
EX_SLOT_AT(StringFormatHotkeyPrefix, 6);
EX_SLOT_AT(StringFormatFlags, 7);
EX_SLOT_AT(StringFormatHandle, 8);
EX_SLOT_AT(StringFormatSlotCount, 9);

extern ClassTable<StringFormatSlotCount> stringFormatClassTables[2];

// The flag sets the text controls use.
inline constexpr Word kFormatNoWrap = 0x1000;      // single line: every user's creation flags
inline constexpr Word kFormatMultiLine = 0x6C00;   // no font fallback, trailing spaces, line limit, no clip

// Slot 0: deletes the format when the wrapper owns it; otherwise leaves it alone.
Word releaseStringFormatMembers(void* object);
// Slot 1: a new wrapper of the same revision. A wrapper that owns its format gets a copy of it
// (GdipCloneStringFormat) that the new wrapper owns, so no format has two owners; a wrapper that does
// not own its format is copied as it is and refers to the same format.
void* cloneStringFormat(void* object);
// Slot 2: deletes the format when there is one and clears field 1.
Word deleteFormatHandle(Handle self);
// Slot 3: `ownsHandle` = owns (1 when not given); an owning wrapper first deletes the format it held;
// then a new format with the flags and language. True when GDI+ made it; otherwise field 1 is 0 (or
// keeps a format that another owner took out).
Word createFormat(Handle self, Word flags, Word language, Word owns, Word ownsGiven);
// Slots 4-7: combined accessors. Given: the setting is made and the given value returned; not given:
// the value read from GDI+ (0 when there is no format).
Word formatAlignment(Handle self, Word value, Word given);
Word formatTrimming(Handle self, Word value, Word given);
Word formatHotkeyPrefix(Handle self, Word value, Word given);
Word formatFlags(Handle self, Word value, Word given);
// Slot 8: the GDI+ format (field 1).
Gdiplus::GpStringFormat* formatHandleOf(Handle self);

// A new, zeroed wrapper of the revision (no format, not owning).
void* buildStringFormat(UiModule& module);

// The users' sequence in one call: a wrapper makes a format it does not own with the flags (language
// neutral), sets alignment, trimming and hot-key prefix, and is released; the caller owns the result
// (null when GDI+ refused the format).
Gdiplus::GpStringFormat* createControlFormat(UiModule& module, Word flags, Word alignment,
                                             Word trimming, Word hotkeyPrefix);

}  // namespace ex
