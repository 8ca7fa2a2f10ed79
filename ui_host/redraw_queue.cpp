/*
 * Implements the redraw queue's operations. Requests arrive through addToRedrawQueue and are kept
 * as heap-allocated entries in a runtime value array; flushRedrawQueue drains them front first
 * into blitDirtyRect. The flushing field guards against reentry: while it is set, add only queues,
 * and the running flush picks the new entry up because its loop rereads the array on every turn.
 * The queue owns each entry and its rectangle, and freeEntry releases them once they are composed,
 * cleared or released. One class table per revision is built at static initialisation, and
 * buildRedrawQueue chooses between them.
 */
#include "redraw_queue.h"

#include "platform/runtime/memory.h"
#include "ui_host/composition.h"
#include "ui_host/host_record.h"

namespace ex {

namespace {
Ex_RedrawEntry* newEntry(const Ex_RectF& rect, std::int32_t mode) {
    auto* entry = static_cast<Ex_RedrawEntry*>(rt::allocate(sizeof(Ex_RedrawEntry)));
    // The rectangle is copied, so the caller's record may change or go away after the call;
    // freeEntry releases the copy.
    entry->rect = static_cast<Ex_RectF*>(copyRectFromAddress(&rect));
    entry->mode = mode;
    return entry;
}

// The plain copy takes the mode. The rectangle is then duplicated so that the original and the
// copy never share one; an entry without a rectangle keeps its null.
Ex_RedrawEntry* copyEntry(const Ex_RedrawEntry* entry) {
    auto* copy = static_cast<Ex_RedrawEntry*>(rt::allocate(sizeof(Ex_RedrawEntry)));
    *copy = *entry;
    if (entry->rect) copy->rect = static_cast<Ex_RectF*>(copyRectFromAddress(entry->rect));
    return copy;
}

void freeEntry(Ex_RedrawEntry* entry) {
    // The rectangle is released before the entry that points to it; a null entry skips this step.
    if (entry) rt::release(entry->rect);
    rt::release(entry);
}

// Frees every entry of the array and the array itself.
void freeEntries(rt::ValueArray* entries) {
    std::intptr_t* items = rt::arrayItems(entries);
    for (std::size_t i = 0, n = rt::arrayCount(entries); i < n; ++i)
        freeEntry(reinterpret_cast<Ex_RedrawEntry*>(items[i]));
    rt::release(entries);
}

Ex_RedrawQueue* queueOf(Handle handle) {
    // Null for a zero handle, and also for a handle whose variable is empty, since *handle is then
    // null.
    return handle ? static_cast<Ex_RedrawQueue*>(*handle) : nullptr;
}

template <std::size_t N>
ClassTable<N> queueTable(UiModule& module) {
    ClassTable<N> table = classTable<N>(module, "Ex_RedrawQueue", op(&releaseRedrawQueueMembers),
                                        op(&cloneRedrawQueue));
    table.slots[QueueInit] = op(&initRedrawQueue);
    table.slots[QueueClear] = op(&clearRedrawQueue);
    table.slots[QueueAdd] = op(&addToRedrawQueue);
    table.slots[QueueIsIdle] = op(&isRedrawQueueIdle);
    table.slots[QueueFlush] = op(&flushRedrawQueue);
    return table;
}
}  // namespace

// Index 0 serves revision 1 and index 1 serves revision 2; buildRedrawQueue hands its module to
// tableFor to choose between them.
ClassTable<QueueSlotCount> redrawQueueClassTables[2] = {queueTable<QueueSlotCount>(uiRevision1),
                                                        queueTable<QueueSlotCount>(uiRevision2)};

Word releaseRedrawQueueMembers(void* object) {
    auto* queue = static_cast<Ex_RedrawQueue*>(object);
    freeEntries(queue->entries);
    // Cleared so that the block no longer points at the freed array.
    queue->entries = nullptr;
    return 0;
}

void* cloneRedrawQueue(void* object) {
    auto* queue = static_cast<Ex_RedrawQueue*>(object);
    auto* copy = static_cast<Ex_RedrawQueue*>(rt::allocate(sizeof(Ex_RedrawQueue)));
    *copy = *queue;
    // The copied array still holds the original's entry pointers; each is replaced below by a copy
    // of its own, and null items stay null.
    copy->entries = rt::copyArray(queue->entries);
    std::intptr_t* items = rt::arrayItems(copy->entries);
    for (std::size_t i = 0, n = rt::arrayCount(copy->entries); i < n; ++i)
        if (items[i])
            items[i] = reinterpret_cast<std::intptr_t>(
                copyEntry(reinterpret_cast<const Ex_RedrawEntry*>(items[i])));
    return copy;
}

void* buildRedrawQueue(UiModule& module) {
    auto* queue = buildObject<Ex_RedrawQueue>(tableFor(redrawQueueClassTables, module));
    queue->entries = rt::makeArray();
    return queue;
}

Word initRedrawQueue(Handle handle, HWND window, Handle host, Gdiplus::GpGraphics* graphics) {
    if (Ex_RedrawQueue* queue = queueOf(handle)) {
        queue->window = window;
        queue->host = host;
        queue->graphics = graphics;
    }
    return 0;
}

Word clearRedrawQueue(Handle handle) {
    Ex_RedrawQueue* queue = queueOf(handle);
    if (!queue) return 0;
    rt::ValueArray* entries = queue->entries;
    // A fresh array is put in place before the old one is freed. A flush running further up the
    // stack then finds an empty array at its next loop test rather than freed memory.
    queue->entries = rt::makeArray();
    freeEntries(entries);
    return 0;
}

Word addToRedrawQueue(Handle handle, const Ex_RectF* rect, std::int32_t mode) {
    Ex_RedrawQueue* queue = queueOf(handle);
    if (!queue) return 0;
    if (rect) {
        switch (mode) {
        case RedrawAppend:
            rt::arrayAppend(queue->entries, reinterpret_cast<std::intptr_t>(newEntry(*rect, mode)));
            break;
        case RedrawInFront:
            rt::arrayInsertFront(queue->entries, reinterpret_cast<std::intptr_t>(newEntry(*rect, mode)));
            break;
        case RedrawAtOnce: {
            const Ex_RectF copy = *rect;   // the caller's record may change while it is composed
            // true plays the part that presentEach plays in a flush: this rectangle is presented
            // as soon as it is composed.
            blitDirtyRect(queue->window, copy, queue->host, queue->graphics, true);
            break;
        }
        default:
            break;
        }
    }
    // Example: a control that repaints during composition calls add while flushing is 1. Its entry
    // is only queued, and the outer flush's loop takes it on its next turn.
    if (queue->flushing == 0) flushRedrawQueue(handle);
    return 0;
}

Word isRedrawQueueIdle(Handle handle) {
    const Ex_RedrawQueue* queue = queueOf(handle);
    // A missing queue counts as idle.
    return queue && queue->flushing != 0 ? 0 : 1;
}

Word flushRedrawQueue(Handle handle) {
    Ex_RedrawQueue* queue = queueOf(handle);
    if (!queue) return 0;
    queue->flushing = 1;
    const Ex_Host* host = hostOf(queue->host);
    // A windowAlpha of -1 selects presenting each rectangle as it is composed; the choice is made
    // once, before the loop.
    const bool presentEach = host && host->windowAlpha == -1;
    // Each entry leaves the queue before it is composed: what the composition adds (appended, in front,
    // or a clear) then acts on the remaining queue only.
    bool composed = false;
    while (rt::arrayCount(queue->entries) > 0) {
        auto* entry = reinterpret_cast<Ex_RedrawEntry*>(rt::arrayRemoveFront(queue->entries));
        if (entry && entry->rect) {
            blitDirtyRect(queue->window, *entry->rect, queue->host, queue->graphics, presentEach);
            composed = true;
        }
        freeEntry(entry);
    }
    // A flush that composed nothing has nothing new to show: a request at once on an idle queue was
    // presented as it was composed.
    host = hostOf(queue->host);
    if (composed && !presentEach && host && host->busy == 0 && host->size)
        presentLayered(queue->window, host->bufferDc, *host->size);
    queue->flushing = 0;
    return 0;
}

}  // namespace ex
