// The slots every control class shares, the paint state and the members of the record every control
// starts with (the record itself, fields 1-28, with the control types and the event block, is in
// ui_host/control_fields.h: the host reads it too).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/runtime/values.h"
#include "ui_host/class_tables.h"
#include "ui_host/control_fields.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Slots every control class shares: 0 and 1 of the class, 2-39 the base's operations (the same routines
// in every class of a revision), 40 the class's handleMessage; a class's own operations follow.
// (object_model.h names the few of them that the layer's shared routines call by number.)
enum ControlClassSlot : int {
    SlotReleaseMembers,
    SlotClone,
    SlotCreateControl,
    SlotHandle,
    SlotHostWindow,
    SlotParent,
    SlotSetParent,
    SlotDestroy,
    SlotBounds,
    SlotVisible,
    SlotDisabled,
    SlotFocusable,
    SlotHasFocus,
    SlotRequestRedraw,
    SlotInvalidate,
    SlotSetBounds,
    SlotTipText,
    SlotUpdateTooltip,
    SlotSubscribe,
    SlotPassThrough,
    SlotAlpha,
    SlotTransition,
    SlotTransitionPeriod,
    SlotTransitionStep,
    SlotTransitionKind,
    SlotSendEvent,
    SlotPostEvent,
    SlotCursor,
    SlotTag,
    SlotLeft,
    SlotTop,
    SlotWidth,
    SlotHeight,
    SlotSetZOrder,
    SlotUnlink,
    SlotSuspendRedraw,
    SlotResumeRedraw,
    SlotTransitionTick,
    SlotBeforePaint,
    SlotAfterPaint,
    SlotHandleMessage,
};
EX_SLOT_AT(SlotReleaseMembers, 0);
EX_SLOT_AT(SlotClone, 1);
EX_SLOT_AT(SlotCreateControl, 2);
EX_SLOT_AT(SlotHandle, 3);
EX_SLOT_AT(SlotHostWindow, 4);
EX_SLOT_AT(SlotParent, 5);
EX_SLOT_AT(SlotSetParent, 6);
EX_SLOT_AT(SlotDestroy, 7);
EX_SLOT_AT(SlotBounds, 8);
EX_SLOT_AT(SlotVisible, 9);
EX_SLOT_AT(SlotDisabled, 10);
EX_SLOT_AT(SlotFocusable, 11);
EX_SLOT_AT(SlotHasFocus, 12);
EX_SLOT_AT(SlotRequestRedraw, 13);
EX_SLOT_AT(SlotInvalidate, 14);
EX_SLOT_AT(SlotSetBounds, 15);
EX_SLOT_AT(SlotTipText, 16);
EX_SLOT_AT(SlotUpdateTooltip, 17);
EX_SLOT_AT(SlotSubscribe, 18);
EX_SLOT_AT(SlotPassThrough, 19);
EX_SLOT_AT(SlotAlpha, 20);
EX_SLOT_AT(SlotTransition, 21);
EX_SLOT_AT(SlotTransitionPeriod, 22);
EX_SLOT_AT(SlotTransitionStep, 23);
EX_SLOT_AT(SlotTransitionKind, 24);
EX_SLOT_AT(SlotSendEvent, 25);
EX_SLOT_AT(SlotPostEvent, 26);
EX_SLOT_AT(SlotCursor, 27);
EX_SLOT_AT(SlotTag, 28);
EX_SLOT_AT(SlotLeft, 29);
EX_SLOT_AT(SlotTop, 30);
EX_SLOT_AT(SlotWidth, 31);
EX_SLOT_AT(SlotHeight, 32);
EX_SLOT_AT(SlotSetZOrder, 33);
EX_SLOT_AT(SlotUnlink, 34);
EX_SLOT_AT(SlotSuspendRedraw, 35);
EX_SLOT_AT(SlotResumeRedraw, 36);
EX_SLOT_AT(SlotTransitionTick, 37);
EX_SLOT_AT(SlotBeforePaint, 38);
EX_SLOT_AT(SlotAfterPaint, 39);
EX_SLOT_AT(SlotHandleMessage, 40);
// Slot 37 holds the transition's timer procedure, which the system calls.
inline constexpr SystemSlot<TIMERPROC> kTransitionTickSlot{SlotTransitionTick};
static_assert(int{SlotReleaseMembers} == kSlotReleaseMembers && int{SlotClone} == kSlotClone &&
              int{SlotDestroy} == kSlotDestroy && int{SlotHandleMessage} == kSlotHandleMessage);

// One paint call of a control class, filled by beginControlPaint. The rectangle lives in the state, so
// nothing is left to release when the paint ends.
struct Ex_PaintState {
    HWND window;                           // control field 1
    Gdiplus::GpGraphics* graphics;         // control field 20: everything the class paints goes here
    Ex_RectF rect;                         // the area painted, in the control's own coordinates
    Int32Field erase;                      // clear first, may snapshot, tell the host at the end
    Handle host;                           // control field 21
    HDC windowDc;                          // host field 10
    HDC bufferDc;                          // host field 11
    Gdiplus::GpGraphics* bufferGraphics;   // host field 14
    Gdiplus::GpBitmap* bitmap;             // control field 19
};

// Member records of a control built in place: zeroed bounds (field 10) and previous bounds (field 26).
void buildControlMembers(Ex_Control& control);
// Frees what fields 10, 11, 12 and 26 hold and sets them to 0: the base's part of every class's
// releaseMembers. The rectangles go with the control; whatever must outlive it keeps its own copy.
void releaseControlMembers(Ex_Control& control);
// In a word-for-word copy of a control, replaces fields 10, 11, 12 and 26 by copies of their own.
void duplicateControlMembers(Ex_Control& copy);

// A copy of a byte block (null for null).
rt::ByteBlock* copyByteBlock(const rt::ByteBlock* block);
// A copy of a UTF-16 text that surely ends: a block whose last whole unit is not NUL (or that has an
// odd byte at its end) is copied with a NUL unit after its whole units; null for an empty block.
rt::ByteBlock* terminatedUtf16Copy(const rt::ByteBlock* text);

}  // namespace ex
