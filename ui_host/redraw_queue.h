// The host's queue of dirty rectangles (host field 50): the record, its entries, its class table and
// its operations.
//
// Requests to redraw a rectangle of the host window land here and become calls of blitDirtyRect, in
// order. A layered host is presented once per flush instead of once per rectangle; a non-layered host
// gets each rectangle copied to its window as it is composed. A request made while a flush runs (a
// control repainting itself during composition) is queued and handled by the same flush: the flush
// takes each entry off the queue before composing it, so an entry put in front meanwhile is the next
// one handled and nothing is composed twice or lost.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/runtime/value_array.h"
#include "ui_host/class_tables.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// How `add` handles a rectangle.
enum RedrawMode : std::int32_t { RedrawAppend = 0, RedrawAtOnce = 1, RedrawInFront = 2 };

// One queued rectangle; the queue owns the entry and its rectangle.
struct Ex_RedrawEntry {
    Ex_RectF* rect;
    Int32Field mode;
};
static_assert(offsetof(Ex_RedrawEntry, mode) == sizeof(Word));

struct Ex_RedrawQueue {
    Operation* table;
    HWND window;                          // 1
    Handle host;                          // 2
    Gdiplus::GpGraphics* graphics;        // 3  the host's back-buffer graphics
    rt::ValueArray* entries;              // 4  Ex_RedrawEntry*, front first; member array
    Int32Field flushing;                  // 5
};
EX_FIELD_AT(Ex_RedrawQueue, window, 1);
EX_FIELD_AT(Ex_RedrawQueue, host, 2);
EX_FIELD_AT(Ex_RedrawQueue, graphics, 3);
EX_FIELD_AT(Ex_RedrawQueue, entries, 4);
EX_FIELD_AT(Ex_RedrawQueue, flushing, 5);

enum RedrawQueueSlot : int {
    QueueReleaseMembers,
    QueueClone,
    QueueInit,
    QueueClear,
    QueueAdd,
    QueueIsIdle,
    QueueFlush,
    QueueSlotCount
};
EX_SLOT_AT(QueueReleaseMembers, 0);
EX_SLOT_AT(QueueClone, 1);
EX_SLOT_AT(QueueInit, 2);
EX_SLOT_AT(QueueClear, 3);
EX_SLOT_AT(QueueAdd, 4);
EX_SLOT_AT(QueueIsIdle, 5);
EX_SLOT_AT(QueueFlush, 6);
EX_SLOT_AT(QueueSlotCount, 7);

extern ClassTable<QueueSlotCount> redrawQueueClassTables[2];

// Slot 0: frees every entry's rectangle, every entry, then the array.
Word releaseRedrawQueueMembers(void* queue);
// Slot 1: a new queue with the same window, host, graphics and flushing flag, and a copy of every
// entry and its rectangle in the same order.
void* cloneRedrawQueue(void* queue);

// Slot 2: stores the window, the host's handle and the graphics on the host's back buffer.
Word initRedrawQueue(Handle queue, HWND window, Handle host, Gdiplus::GpGraphics* graphics);
// Slot 3: frees every entry and its rectangle and leaves the queue empty. Safe during a flush: the
// running flush finishes the entry it is composing, finds nothing more and ends as usual.
Word clearRedrawQueue(Handle queue);
// Slot 4: a copy of the rectangle is appended (RedrawAppend), put in front (RedrawInFront) or composed
// and presented at once (RedrawAtOnce); any other mode, or no rectangle, queues nothing. Then, unless a
// flush is already running, the queue is flushed.
Word addToRedrawQueue(Handle queue, const Ex_RectF* rect, std::int32_t mode = RedrawAppend);
// Slot 5: 1 when no flush is running, else 0.
Word isRedrawQueueIdle(Handle queue);
// Slot 6: composes every queued rectangle, front first, including those queued meanwhile; a
// non-layered host is presented per rectangle, a layered one once at the end unless it is busy or
// nothing was composed.
Word flushRedrawQueue(Handle queue);

// A new, idle queue for the revision (built in place: fields 0, an empty entry array).
void* buildRedrawQueue(UiModule& module);

}  // namespace ex
