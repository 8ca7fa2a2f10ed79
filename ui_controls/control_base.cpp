/*
 * Implements the operations that windowless controls share: creation, relinking in the tree,
 * destruction, geometry, property accessors, event delivery through the host window, and the
 * paint-and-transition protocol. Each operation resolves its handle with controlOf and works on
 * the Ex_Control record. The tree is a doubly linked sibling list whose head and tail sit in the
 * host record for top-level controls, or in the parent control otherwise. Events travel as heap
 * blocks inside Ex_MsgEvent messages to the control's window, so nothing reaches a class until the
 * control is created and its window carries a host. A paint runs beginControlPaint, then the
 * class's drawing, then endControlPaint; with a transition configured, the end arms a timer whose
 * ticks (transitionTick) recompose the control until its step count is reached.
 */
#include "control_base.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "ui_host/composition.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/object_model.h"
#include "ui_host/private_messages.h"
#include "ui_host/redraw_queue.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// Tolerance for same(): 10 against 10.00000005 counts as equal, while 10 against 10.5 does not.
constexpr double kSame = 1e-7;

// Created: it has its own handle and a host.
bool isCreated(const Ex_Control* c) { return c && c->self && c->host; }

// The handle by which the tree, the host and the timers know the control: field 2 once created
// (the handle the operation was called with may be a bound variable naming the same object).
Handle identity(const Ex_Control* c, Handle given) { return c->self ? c->self : given; }

// A control is on the host when its parent is 0 or the host's window.
bool onHost(const Ex_Control* c) {
    // Compared as words because parent is a Handle and window an HWND; a parent field holding the
    // window itself counts as top-level, the same as 0.
    return !c->parent || reinterpret_cast<Word>(c->parent) == reinterpret_cast<Word>(c->window);
}

// The parent control, or 0 when the control is on the host.
Handle parentControl(Handle control) {
    // Used by setParent's ancestor walk; answering 0 at top level is what ends that walk.
    const Ex_Control* c = controlOf(control);
    return c && !onHost(c) ? c->parent : nullptr;
}

// Whether field 2 names a variable that holds this very object. Field 2 is read through only when it
// is a control of the host on the control's window: a copy's field 2 is its original's handle, whose
// variable may have gone with the original (a copied host's title and icon live in the original
// host's block).
bool heldByItsOwnHandle(const Ex_Control* c) {
    // Both checks are needed: the window's host must know field 2 as one of its controls, and the
    // object behind field 2 must be this very record.
    const Handle host = c->window ? findHostOfWindow(c->window) : nullptr;
    return host && isHostControl(host, c->self) && controlOf(c->self) == c;
}

// The window's host, when it still carries one: the window is where events and requests go.
Handle reachableHost(const Ex_Control* c) {
    // Callers compare the answer with c->host to learn whether the window still carries the
    // control's own host.
    return isCreated(c) && c->window ? findHostOfWindow(c->window) : nullptr;
}

// Truncates toward zero: 12.9 becomes 12 and -3.7 becomes -3.
int truncated(float value) { return static_cast<int>(value); }
bool same(double a, double b) { return std::fabs(a - b) <= kSame; }

// The first and last fields of one list: the host's top-level list or a control's children.
struct ListEnds {
    Handle* first;
    Handle* last;
};

// A top-level control uses the host record; any other uses its parent control's record.
ListEnds containerOf(Ex_Control* c) {
    if (onHost(c)) {
        Ex_Host* host = hostOf(c->host);
        return host ? ListEnds{&host->firstChild, &host->lastChild} : ListEnds{nullptr, nullptr};
    }
    Ex_Control* parent = controlOf(c->parent);
    return parent ? ListEnds{&parent->firstChild, &parent->lastChild} : ListEnds{nullptr, nullptr};
}

// Points one link of a neighbour at `to`. A neighbour that is gone (released while still linked)
// has no record to write: it is left as it is, and the walks of its list end there.
void setNeighbourLink(Handle neighbour, Handle Ex_Control::*link, Handle to) {
    if (Ex_Control* n = controlOf(neighbour)) n->*link = to;
}

// Appends the control; c must already be out of any list, which is why callers unlink first.
// Example: with list A,B, linkLast(C) sets C.prev = B and B.next = C, and the tail becomes C. With
// an empty list, C becomes the head as well.
void linkLast(Handle self, Ex_Control* c, ListEnds list) {
    c->prevSibling = *list.last;
    c->nextSibling = nullptr;
    if (*list.last) setNeighbourLink(*list.last, &Ex_Control::nextSibling, self);
    else *list.first = self;
    *list.last = self;
}

// Mirror of linkLast: with list A,B, linkFirst(C) sets C.next = A and A.prev = C, and the head
// becomes C.
void linkFirst(Handle self, Ex_Control* c, ListEnds list) {
    c->nextSibling = *list.first;
    c->prevSibling = nullptr;
    if (*list.first) setNeighbourLink(*list.first, &Ex_Control::prevSibling, self);
    else *list.last = self;
    *list.first = self;
}

// A surface of width × height (each at least 1) with its graphics set up for anti-aliased drawing.
bool makeSurface(int width, int height, Gdiplus::GpBitmap*& bitmap, Gdiplus::GpGraphics*& graphics) {
    bitmap = nullptr;
    graphics = nullptr;
    // The size is clamped to at least 1, so a zero or negative rectangle still gets a bitmap
    // (width 0 becomes 1). Stride 0 with no scan0 lets GDI+ allocate the pixels itself.
    if (gp::GdipCreateBitmapFromScan0(width < 1 ? 1 : width, height < 1 ? 1 : height, 0,
                                      PixelFormat32bppARGB, nullptr, &bitmap) != Gdiplus::Ok ||
        !bitmap) {
        bitmap = nullptr;
        return false;
    }
    // On failure the bitmap is disposed here, so both out-params come back null and the caller
    // keeps whatever surface it already had.
    if (gp::GdipGetImageGraphicsContext(bitmap, &graphics) != Gdiplus::Ok || !graphics) {
        gp::GdipDisposeImage(bitmap);
        bitmap = nullptr;
        graphics = nullptr;
        return false;
    }
    gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    gp::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    return true;
}

void releaseSurface(Ex_Control* c) {
    // The graphics object is deleted before the bitmap it draws on. Both fields are nulled, so a
    // second call finds nothing to free.
    if (c->graphics) gp::GdipDeleteGraphics(c->graphics);
    c->graphics = nullptr;
    if (c->bitmap) gp::GdipDisposeImage(c->bitmap);
    c->bitmap = nullptr;
}

// The snapshot is the old look kept for a transition; it is dropped when the transition ends or
// when the next erasing paint begins.
void releaseSnapshot(Ex_Control* c) {
    if (c->snapshot) gp::GdipDisposeImage(c->snapshot);
    c->snapshot = nullptr;
}

// Fields 1-28 to 0, except the rectangle records of fields 10 and 26, which the class's
// releaseMembers frees with the object.
void clearControlFields(Ex_Control* c) {
    // The rectangle pointers are saved before the memset and restored after it. Word 0 is not
    // touched, because the clear starts at word 1.
    Ex_RectF* bounds = c->bounds;
    Ex_RectF* previous = c->previousBounds;
    std::memset(reinterpret_cast<Word*>(c) + 1, 0, kControlFieldCount * sizeof(Word));
    c->bounds = bounds;
    c->previousBounds = previous;
}

Ex_RectF& boundsRecord(Ex_Control* c) {
    // The record is allocated on first need, so every reader after this point finds one; even
    // read-only callers allocate it.
    if (!c->bounds) c->bounds = static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF)));
    return *c->bounds;
}

// The refusal of a parent: a window without a host, the control itself, or a control that is not
// created or whose host is not the host of its own window. The host of the new control, else 0.
Handle hostForParent(Handle self, Word parent) {
    // Zero is refused. A window is accepted only through its own host; findHostOfWindow answers
    // null when the window carries none.
    if (!parent) return nullptr;
    auto* window = reinterpret_cast<HWND>(parent);
    if (IsWindow(window)) return findHostOfWindow(window);
    auto parentHandle = reinterpret_cast<Handle>(parent);
    // A control cannot be its own parent.
    if (parentHandle == self) return nullptr;
    const Ex_Control* p = controlOf(parentHandle);
    // p->self != parentHandle refuses a handle that is not the control's own one, such as a
    // word-for-word copy or an uncreated control.
    if (!p || p->self != parentHandle || !p->host) return nullptr;
    // The parent's host must still be the host of the parent's window.
    return p->host == findHostOfWindow(p->window) ? p->host : nullptr;
}

Word send(Handle self, UINT message, Word wParam, Word lParam) {
    return control::sendEvent(self, message, wParam, lParam);
}

}  // namespace

namespace control {

Handle createControl(Handle self, ControlParent parent, const Ex_RectF* bounds, Word type,
                     const ControlOptions* options) {
    Ex_Control* c = controlOf(self);
    if (!c || !bounds) return nullptr;
    // The inputs are copied before any state changes, so pointers the caller passed are not read
    // again later.
    const Ex_RectF rect = *bounds;
    const ControlOptions given = options ? *options : ControlOptions{};
    if (c->self == self) return self;
    // Another variable holding this very object (one bound to it by bindObjectToControl): the
    // control is created already, under the handle of field 2.
    if (c->self && heldByItsOwnHandle(c)) return c->self;
    if (c->self) {
        // A word-for-word copy of another, created control: its links, surface, handlers and host
        // are that control's. It starts afresh, keeping only its own texts' records.
        rt::release(c->tipText);
        rt::release(c->tag);
        clearControlFields(c);
    }
    // The parent is validated before the surface is made, so a refused parent costs no GDI+
    // objects.
    Handle host = hostForParent(self, parent.value);
    if (!host) return nullptr;
    // The surface comes before any field changes: without it the control stays as it was, with the
    // tag and subscriptions it was given, and can be created again.
    Gdiplus::GpBitmap* bitmap = nullptr;
    Gdiplus::GpGraphics* graphics = nullptr;
    const bool surfaceless = type == CtlSurfaceless;
    // Surfaceless controls get 1 x 1; others get the truncated rectangle size, so 120.7 x 30.2
    // becomes 120 x 30.
    if (!makeSurface(surfaceless ? 1 : truncated(rect.width), surfaceless ? 1 : truncated(rect.height),
                     bitmap, graphics))
        return nullptr;

    // The fields are written only after the surface exists. A tip text stored before creation is
    // released here, while the tag is kept.
    c->self = self;
    c->window = reinterpret_cast<HWND>(parent.value);
    boundsRecord(c) = rect;
    rt::release(c->tipText);
    c->tipText = nullptr;
    c->parent = nullptr;
    c->alpha = 255;
    c->type = static_cast<std::int32_t>(type);
    // When a cursor id is given it is loaded as a system cursor through MAKEINTRESOURCEW;
    // otherwise the control has no cursor.
    c->cursor = given.cursorId ? LoadCursorW(nullptr, MAKEINTRESOURCEW(*given.cursorId)) : nullptr;
    c->visible = given.visible.value_or(false) ? 1 : 0;
    c->focusable = given.focusable.value_or(true) ? 1 : 0;
    c->disabled = 0;
    c->redrawEnabled = 1;
    // The host is set before linking, because isCreated (checked by setParent) and containerOf
    // both need it.
    c->host = host;
    c->prevSibling = nullptr;
    c->nextSibling = nullptr;

    const auto parentHandle = reinterpret_cast<Handle>(parent.value);
    // When the parent is not a window, hostForParent has already checked that it is a created
    // control of the same host.
    const bool underControl = !IsWindow(reinterpret_cast<HWND>(parent.value));
    // A child shares its parent's window, so its events reach the same host window.
    if (underControl) c->window = controlOf(parentHandle)->window;

    if (underControl) {
        // setParent appends the control as its parent's last child and invalidates it.
        setParent(self, parentHandle);
    } else {
        // A top-level control is appended directly to the host's list, with no invalidate.
        linkLast(self, c, containerOf(c));
    }
    c->bitmap = bitmap;
    c->graphics = graphics;
    c->transitionPeriod = given.transitionPeriod.value_or(0);
    c->transitionSteps = given.transitionSteps.value_or(0);
    c->transitionStep = 0;
    c->transitionKind = given.transitionKind.value_or(0);

    // WM_CREATE receives the new surface. WM_PAINT then reads the fields rather than the locals,
    // so it uses any surface the class put in place during WM_CREATE.
    send(self, WM_CREATE, reinterpret_cast<Word>(bitmap), reinterpret_cast<Word>(graphics));
    send(self, WM_PAINT, reinterpret_cast<Word>(c->bitmap), reinterpret_cast<Word>(c->graphics));
    // This reads field 2 again, so the answer is 0 if the class destroyed the control during its
    // own events.
    return c->self;
}

// Raw record reads by field number: 2 is the control's own handle, 1 is the window, and
// kControlParent is the parent.
Handle handle(Handle self) { return reinterpret_cast<Handle>(getRecordField(self, 2)); }
HWND hostWindow(Handle self) { return reinterpret_cast<HWND>(getRecordField(self, 1)); }
Handle parent(Handle self) { return reinterpret_cast<Handle>(getRecordField(self, kControlParent)); }

void setParent(Handle self, ControlParent newParent) {
    Ex_Control* c = controlOf(self);
    // Besides the no-op case, an uncreated control cannot be relinked because it has no list.
    if (!isCreated(c) || newParent.value == reinterpret_cast<Word>(c->parent)) return;
    const Handle me = identity(c, self);
    const bool toHost = !newParent.value || newParent.value == reinterpret_cast<Word>(c->window);
    if (!toHost) {
        if (IsWindow(reinterpret_cast<HWND>(newParent.value))) return;   // another window
        const auto target = reinterpret_cast<Handle>(newParent.value);
        const Ex_Control* p = controlOf(target);
        // The target must be a created control under its own handle, belonging to the same host.
        if (!p || p->self != target || p->host != c->host) return;
        // The walk goes up from the target; meeting this control means the target is itself or a
        // descendant, which would make a cycle. Example: with A > B > C, setParent(A, C) walks C,
        // B, A, finds A and is refused.
        for (Handle a = target; a; a = parentControl(a))
            if (a == me) return;   // under itself
    }
    // The control is unlinked before the parent changes, because unlink finds the old list through
    // containerOf and the current parent.
    unlink(self);
    c->parent = reinterpret_cast<Handle>(newParent.value);
    const ListEnds list = containerOf(c);
    // If the new list cannot be resolved, the control keeps its new parent but stays unlinked.
    if (list.first) linkLast(me, c, list);
    invalidate(self);
}

void destroy(Handle self) {
    Ex_Control* c = controlOf(self);
    if (!isCreated(c)) return;
    const Handle me = c->self;
    // The control is hidden first, so the recomposition requested by the posted invalidate no
    // longer draws it.
    c->visible = 0;
    invalidate(me);
    // The whole chain of descendants is destroyed first; each child's slot-7 destroy unlinks it
    // from this control's list.
    if (c->firstChild) destroyControlTree(c->firstChild);
    // WM_DESTROY goes straight to the class through callMethod, not through the host window, so
    // the class receives it even when the window no longer carries a host.
    callMethod(me, SlotHandleMessage, reinterpret_cast<Word>(me), WM_DESTROY, 0, 0);
    if (!c->self) return;   // the class destroyed it itself
    // The timer id is handle + 1, matching the SetTimer in endControlPaint, so this stops any
    // running transition.
    KillTimer(c->window, reinterpret_cast<UINT_PTR>(me) + 1);

    if (Ex_Host* host = hostOf(c->host)) {
        if (host->pressedControl == me) {
            // Capture is released only when this control holds it, the host records capturing, and
            // the window is the current capture owner.
            if (host->capturing && GetCapture() == c->window) ReleaseCapture();
            host->pressedControl = nullptr;
            host->capturing = 0;
        }
        if (host->focusedControl == me) host->focusedControl = nullptr;
        if (host->hoveredControl == me) host->hoveredControl = nullptr;
        if (host->focusCueControl == me) host->focusCueControl = nullptr;
        // Passing 0 removes the control's hot key from the host.
        host::setHotKey(c->host, me, 0);
    }
    // Unlinking happens before clearing, because unlink needs the parent and sibling fields.
    unlink(me);

    rt::release(c->tipText);
    c->tipText = nullptr;
    rt::release(c->tag);
    c->tag = nullptr;
    releaseSurface(c);
    releaseSnapshot(c);
    freeRawMemory(c->handlers);
    c->handlers = nullptr;
    clearControlFields(c);
}

Ex_RectF* bounds(Handle self, const Ex_RectF* newBounds) {
    Ex_Control* c = controlOf(self);
    if (!c) return nullptr;
    if (newBounds)
        setBounds(self, BoundsArgs{truncated(newBounds->x), truncated(newBounds->y),
                                   truncated(newBounds->width), truncated(newBounds->height), true});
    // The caller receives a fresh copy. newBounds values are truncated first, so x = 10.6 is
    // stored as 10.
    return static_cast<Ex_RectF*>(copyRectFromAddress(&boundsRecord(c)));
}

Word visible(Handle self, Word value, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    // The value is normalised to 0 or 1, so setting 5 on a visible control changes nothing; only a
    // real change sends Ex_MsgShown or Ex_MsgHidden and invalidates.
    if (given && c->visible != (value ? 1 : 0)) {
        c->visible = value ? 1 : 0;
        send(self, value ? Ex_MsgShown : Ex_MsgHidden, 0, 0);
        invalidate(self);
    }
    return c->visible;
}

Word disabled(Handle self, Word value, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    if (given && c->disabled != (value ? 1 : 0)) {
        c->disabled = value ? 1 : 0;
        // When the control held focus, the host forgets it and Ex_MsgFocusOut is posted.
        // Ex_MsgMouseLeave follows, so hover state ends; both events arrive after this call
        // returns.
        if (hasFocus(self)) {
            if (Ex_Host* host = hostOf(c->host)) host->focusedControl = nullptr;
            postEvent(self, Ex_MsgFocusOut, 0, 0);
        }
        postEvent(self, Ex_MsgMouseLeave, 0, 0);
        invalidate(self);
    }
    return c->disabled;
}

Word focusable(Handle self, Word value, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    if (given) c->focusable = value ? 1 : 0;
    return c->focusable;
}

Word hasFocus(Handle self) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    // The class may decide by answering 1 or 0; -1 defers to the host's focusedControl. An
    // uncreated control yields 0 from sendEvent, so it reports no focus.
    const Word answer = send(self, Ex_MsgQueryFocus, 0, 0);
    if (answer != -1) return answer == 1;
    const Ex_Host* host = hostOf(c->host);
    return host && c->self && host->focusedControl == c->self;
}

// WM_PAINT goes through sendEvent, so it only happens for a created control whose window carries a
// host.
void requestRedraw(Handle self) { send(self, WM_PAINT, 0, 0); }

void invalidate(Handle self) {
    // The window comes from field 1, which is 0 before creation; postInvalidateControl then posts
    // nothing.
    postInvalidateControl(hostWindow(self), self, RedrawAtOnce);
}

void setBounds(Handle self, const BoundsArgs* args) {
    Ex_Control* c = controlOf(self);
    if (!c || !args) return;
    const Ex_RectF old = boundsRecord(c);
    // Each missing value takes the current one truncated. Example: old (10.5, 20, 100, 50) with
    // only width 120 given yields (10, 20, 120, 50), so x also drops to 10.
    const int nx = args->x ? *args->x : truncated(old.x);
    const int ny = args->y ? *args->y : truncated(old.y);
    const int nw = args->width ? *args->width : truncated(old.width);
    const int nh = args->height ? *args->height : truncated(old.height);
    // When every value is within kSame of the old one, nothing is stored and nothing is sent.
    if (same(nx, old.x) && same(ny, old.y) && same(nw, old.width) && same(nh, old.height)) return;

    // The previous-bounds record is allocated once and then reused.
    if (!c->previousBounds) c->previousBounds = static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF)));
    *c->previousBounds = old;
    *c->bounds = Ex_RectF{static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nw),
                          static_cast<float>(nh)};
    // Children are moved by new − old, because offsetChildRects subtracts. Example: x going from
    // 10 to 30 gives dx = −20, and each child's x grows by 20.
    offsetChildRects(self, truncated(old.x - static_cast<float>(nx)),
                     truncated(old.y - static_cast<float>(ny)));

    const Handle me = identity(c, self);
    // The surface is rebuilt only for a created control with a surface whose size changed; a plain
    // move keeps the current bitmap.
    if (isCreated(c) && c->type != CtlSurfaceless &&
        (!same(nw, old.width) || !same(nh, old.height))) {
        Gdiplus::GpBitmap* bitmap = nullptr;
        Gdiplus::GpGraphics* graphics = nullptr;
        if (makeSurface(nw, nh, bitmap, graphics)) {   // else the old surface stays
            releaseSurface(c);
            c->bitmap = bitmap;
            c->graphics = graphics;
        }
        // Ex_MsgResized and WM_PAINT carry the new size; they are sent through the host window, so
        // the class handlers may destroy the control.
        send(me, Ex_MsgResized, nw, nh);
        send(me, WM_PAINT, nw, nh);
    }

    // One notification. A busy host answers 0 and draws nothing; every busy phase of a host ends in a
    // repaint of the whole window, which shows the control where it is by then, so nothing waits.
    if (!controlOf(me) || !isCreated(controlOf(me))) return;
    // The host is notified only when the window still carries the control's own host.
    if (reachableHost(c) != c->host) return;
    // Recomposition is asked for unless redraw was given false or the control is hidden.
    const bool recompose = args->redraw.value_or(true) && c->visible != 0;
    SendMessageW(c->window, Ex_MsgMoved, reinterpret_cast<WPARAM>(me), recompose ? 1 : 0);
}

rt::TextValue tipText(Handle self, const char* text, Word given, Word update, Word updateGiven) {
    Ex_Control* c = controlOf(self);
    if (!c) return nullptr;
    if (given) {
        rt::release(c->tipText);
        // A copy of the text is stored; each read returns another copy, which the caller frees.
        c->tipText = rt::copyText(text);
        if (updateGiven && update) updateTooltip(self, c->tipText);
    }
    return rt::copyText(c->tipText);
}

void updateTooltip(Handle self, const char* text) {
    Ex_Control* c = controlOf(self);
    if (!isCreated(c)) return;
    // Field 2 is passed, so the host sees the control's own handle even when a bound variable made
    // the call.
    callMethod(c->host, HostUpdateTooltip, reinterpret_cast<Word>(c->self),
               reinterpret_cast<Word>(text));
}

void subscribe(Handle self, Word event, Operation routine) {
    Ex_Control* c = controlOf(self);
    if (!c) return;
    Ex_HandlerTable* old = c->handlers;
    const std::int32_t count = old ? old->count : 0;
    // An event already subscribed has its routine replaced in place, so each event keeps exactly
    // one routine.
    for (std::int32_t i = 0; i < count; ++i)
        if (old->entries[i].event == event) {
            old->entries[i].routine = routine;
            return;
        }
    // A new event grows the table by one: count 2 becomes 3, with entries 0-1 copied and entry 2
    // new. If the allocation fails, the subscription is not added and the old table stays.
    auto* table = static_cast<Ex_HandlerTable*>(allocRawMemory(handlerTableBytes(count + 1)));
    if (!table) return;
    table->count = count + 1;
    for (std::int32_t i = 0; i < count; ++i) table->entries[i] = old->entries[i];
    table->entries[count].event = static_cast<std::int32_t>(event);
    table->entries[count].routine = routine;
    freeRawMemory(old);
    c->handlers = table;
}

Handle passThrough(Handle self) { return self; }

Word alpha(Handle self, Word value, Word given, Word redraw, Word redrawGiven) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    if (given) {
        // The value is stored as given, cut to 32 bits, and is passed to the class in lParam of
        // Ex_MsgAlphaChanged.
        c->alpha = static_cast<std::int32_t>(value);
        send(self, Ex_MsgAlphaChanged, 0, value);
        if (!redrawGiven || redraw) invalidate(self);
    }
    return c->alpha;
}

Word transition(Handle self, Word steps, Word stepsGiven, Word period, Word periodGiven) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    if (stepsGiven) c->transitionSteps = static_cast<std::int32_t>(steps);
    if (periodGiven) c->transitionPeriod = static_cast<std::int32_t>(period);
    // Both setters are independent; the answer is the step count whichever was given.
    return c->transitionSteps;
}

Word transitionPeriod(Handle self, Word ms, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    if (given) c->transitionPeriod = static_cast<std::int32_t>(ms);
    return c->transitionPeriod;
}

// Field 18 is the current step, advanced by transitionTick and reset to 0 when a transition starts
// or ends.
Word transitionStep(Handle self) { return getRecordField(self, 18); }

Word transitionKind(Handle self, Word kind, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    if (given) c->transitionKind = static_cast<std::int32_t>(kind);
    return c->transitionKind;
}

namespace {
// An event block for the control's window, or 0 (nothing to deliver to: the control is not
// created or its window carries no host).
Ex_EventBlock* eventBlockFor(const Ex_Control* c, Word message, Word wParam, Word lParam) {
    // No block is allocated when there is nowhere to deliver it.
    if (!reachableHost(c)) return nullptr;
    auto* block = static_cast<Ex_EventBlock*>(allocRawMemory(sizeof(Ex_EventBlock)));
    if (!block) return nullptr;
    block->message = static_cast<UINT>(message);
    block->wParam = static_cast<WPARAM>(wParam);
    block->lParam = static_cast<LPARAM>(lParam);
    return block;
}
}  // namespace

Word sendEvent(Handle self, Word message, Word wParam, Word lParam) {
    Ex_Control* c = controlOf(self);
    Ex_EventBlock* block = c ? eventBlockFor(c, message, wParam, lParam) : nullptr;
    if (!block) return 0;
    // wParam is field 2, so the class sees the control's own handle whichever variable called.
    return SendMessageW(c->window, Ex_MsgEvent, reinterpret_cast<WPARAM>(c->self),
                        reinterpret_cast<LPARAM>(block));
}

Word postEvent(Handle self, Word message, Word wParam, Word lParam) {
    Ex_Control* c = controlOf(self);
    Ex_EventBlock* block = c ? eventBlockFor(c, message, wParam, lParam) : nullptr;
    if (!block) return 0;
    if (PostMessageW(c->window, Ex_MsgEvent, reinterpret_cast<WPARAM>(c->self),
                     reinterpret_cast<LPARAM>(block)))
        return 1;
    // A block that was never posted has no receiver, so it is freed here.
    freeRawMemory(block);
    return 0;
}

HCURSOR cursor(Handle self, Word value, Word given, Word isHandle, Word isHandleGiven) {
    Ex_Control* c = controlOf(self);
    if (!c) return nullptr;
    // With isHandle given nonzero, value is taken as a cursor handle; otherwise it is a system
    // cursor id loaded through LoadCursorW.
    if (given)
        c->cursor = isHandleGiven && isHandle ? reinterpret_cast<HCURSOR>(value)
                                              : LoadCursorW(nullptr, MAKEINTRESOURCEW(value));
    return c->cursor;
}

rt::TextValue tag(Handle self, const char* text, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return nullptr;
    if (given) {
        rt::release(c->tag);
        // As with the tip text, the stored value is a copy and each read returns a fresh copy.
        c->tag = rt::copyText(text);
    }
    return rt::copyText(c->tag);
}

namespace {
// One coordinate of the rectangle read truncated, and set alone when it really changes.
Word coordinate(Handle self, float Ex_RectF::*member, std::optional<std::int32_t> BoundsArgs::*arg,
                Word value, Word given) {
    Ex_Control* c = controlOf(self);
    if (!c) return 0;
    // The check compares against the stored float: stored x 10.5 with value 10 differs, so x
    // becomes 10; stored 10.0 with value 10 does nothing.
    if (given && !same(static_cast<double>(value), boundsRecord(c).*member)) {
        BoundsArgs args;
        // The other members stay empty, so setBounds keeps their current values, truncated.
        args.*arg = static_cast<std::int32_t>(value);
        args.redraw = true;
        setBounds(self, args);
    }
    // The value is read again after setBounds, so the answer is the stored result.
    return truncated(boundsRecord(c).*member);
}
}  // namespace

Word left(Handle self, Word value, Word given) {
    return coordinate(self, &Ex_RectF::x, &BoundsArgs::x, value, given);
}
Word top(Handle self, Word value, Word given) {
    return coordinate(self, &Ex_RectF::y, &BoundsArgs::y, value, given);
}
Word width(Handle self, Word value, Word given) {
    return coordinate(self, &Ex_RectF::width, &BoundsArgs::width, value, given);
}
Word height(Handle self, Word value, Word given) {
    return coordinate(self, &Ex_RectF::height, &BoundsArgs::height, value, given);
}

void setZOrder(Handle self, Word position, Word positionGiven, Word redraw, Word redrawGiven) {
    Ex_Control* c = controlOf(self);
    if (!isCreated(c)) return;
    const Handle me = identity(c, self);
    // The control is unlinked and then relinked into the same list; a list that cannot be resolved
    // leaves it unlinked.
    unlink(self);
    const ListEnds list = containerOf(c);
    if (list.first) {
        // Position 2 puts the control first, drawn below its siblings; anything else puts it last,
        // drawn on top.
        if (positionGiven && position == 2) linkFirst(me, c, list);
        else linkLast(me, c, list);
    }
    if (!redrawGiven || redraw) invalidate(self);
}

void unlink(Handle self) {
    Ex_Control* c = controlOf(self);
    if (!c) return;
    const Handle me = identity(c, self);
    const ListEnds list = containerOf(c);
    bool inList = list.first != nullptr;
    if (inList && onHost(c)) {   // the host's list is searched; a parent's is trusted
        inList = false;
        for (Handle h = *list.first; h && !inList; h = nextSiblingOf(h)) inList = h == me;
    }
    if (inList) {
        // The head and tail are moved past the control, and then its two neighbours are joined.
        // Example: removing B from A,B,C sets A.next = C and C.prev = A.
        if (*list.first == me) *list.first = c->nextSibling;
        if (*list.last == me) *list.last = c->prevSibling;
        setNeighbourLink(c->prevSibling, &Ex_Control::nextSibling, c->nextSibling);
        setNeighbourLink(c->nextSibling, &Ex_Control::prevSibling, c->prevSibling);
    }
    // The control's own links are cleared even when it was not found, so a later linkLast starts
    // clean and a second unlink touches no neighbours.
    c->prevSibling = nullptr;
    c->nextSibling = nullptr;
}

// Field 7 at 0 stops endControlPaint from recomposing and stops beginControlPaint from taking a
// transition snapshot.
void suspendRedraw(Handle self) { setRecordField(self, 7, 0); }
void resumeRedraw(Handle self) { setRecordField(self, 7, 1); }

void CALLBACK transitionTick(HWND window, UINT, UINT_PTR timerId, DWORD) {
    // Timer ids are handle + 1, so subtracting 1 recovers the handle.
    const auto self = reinterpret_cast<Handle>(timerId - 1);
    const Handle host = findHostOfWindow(window);
    if (!isHostControl(host, self)) {   // the control went without stopping its timer
        KillTimer(window, timerId);
        return;
    }
    Ex_Control* c = controlOf(self);
    // Each tick advances the step and has the host compose the control's rectangle into the
    // window.
    c->transitionStep += 1;
    const Ex_RectF rect = boundsRecord(c);
    blitDirtyRect(window, rect, host, hostOf(host)->bufferGraphics, true);
    // With 5 steps, ticks 1 to 4 return here and the fifth ends the transition.
    if (c->transitionStep < c->transitionSteps) return;
    // At the end the timer is stopped, the old look is dropped and the step is reset before
    // Ex_MsgTransitionEnd is dispatched.
    KillTimer(window, timerId);
    releaseSnapshot(c);
    c->transitionStep = 0;
    dispatchControlEvent(self, Ex_MsgTransitionEnd, 0, 0);
}

// Default hooks for slots 38 and 39; classes may replace them in their own tables.
Word beforePaint(Handle, Ex_PaintState*) { return 0; }
Word afterPaint(Handle, Ex_PaintState*) { return 0; }

}  // namespace control

void destroyControlTree(Handle first) {
    for (Handle control = first; control;) {
        // The next sibling is read first, because destroying this control unlinks it and clears
        // its sibling links.
        const Handle next = reinterpret_cast<Handle>(getRecordField(control, kControlNextSibling));
        if (Handle child = getFirstChild(control)) destroyControlList(child);
        callMethod(control, SlotDestroy);
        control = next;
    }
}

void postInvalidateControl(HWND window, Handle control, Word mode) {
    const Ex_Control* c = controlOf(control);
    if (!c || !c->bounds || !window || !findHostOfWindow(window)) return;
    // The message carries its own copy, which is released here when posting fails, since nobody
    // would receive it.
    void* copy = copyRectFromAddress(c->bounds);
    if (!PostMessageW(window, Ex_MsgPostedInvalidate, static_cast<WPARAM>(mode),
                      reinterpret_cast<LPARAM>(copy)))
        rt::release(copy);
}

void offsetChildRects(Handle control, int dx, int dy) {
    // The walk stops at the first handle that does not resolve to a control; descendants are
    // reached by recursion.
    for (Handle child = getFirstChild(control); controlOf(child); child = nextSiblingOf(child)) {
        Ex_Control* c = controlOf(child);
        if (c->bounds) {
            c->bounds->x -= static_cast<float>(dx);
            c->bounds->y -= static_cast<float>(dy);
        }
        if (c->firstChild) offsetChildRects(child, dx, dy);
    }
}

bool preparePaintState(Handle control, Ex_PaintState& state, const Ex_RectF& rect) {
    Ex_Control* c = controlOf(control);
    if (!c || !c->window || !c->host) return false;
    const Ex_Host* host = hostOf(c->host);
    state.host = c->host;
    // The host's device contexts and buffer graphics are null when the host record cannot be
    // resolved.
    state.windowDc = host ? host->windowDc : nullptr;
    state.bufferDc = host ? host->bufferDc : nullptr;
    state.bufferGraphics = host ? host->bufferGraphics : nullptr;
    state.bitmap = c->bitmap;
    state.window = c->window;
    state.graphics = c->graphics;
    state.rect = rect;
    return true;
}

// The paint protocol of every class: build a zeroed Ex_PaintState, beginControlPaint (erase 1), paint
// into state.graphics within state.rect, endControlPaint. With erase, a control that is shown and
// redraws (fields 4 and 7) and has a transition (fields 24 and 27) keeps its old look as the snapshot
// (field 23) before the class paints over it, and the end of the paint starts the steps; without a
// transition the end of the paint has the host recompose the control's rectangle.
bool beginControlPaint(Handle control, Ex_PaintState& state, const Ex_RectF* rect, bool erase) {
    Ex_Control* c = controlOf(control);
    if (!c) return false;
    Ex_RectF area = rect ? *rect : boundsRecord(c);
    // Without a rectangle the whole surface is used from its origin: bounds (40, 60, 100, 30) give
    // an area of (0, 0, 100, 30).
    if (!rect) area.x = area.y = 0;
    if (!preparePaintState(control, state, area)) return false;
    state.erase = erase ? 1 : 0;
    if (erase) {
        // A snapshot left from an earlier paint is dropped before a new one may be taken.
        releaseSnapshot(c);
        const Ex_Host* host = hostOf(c->host);
        const bool animates = c->transitionPeriod && c->transitionSteps && c->visible == 1 &&
                              c->redrawEnabled == 1;
        // A busy host takes no snapshot, so that paint has no transition to start from.
        if (host && host->busy == 0 && animates) {
            KillTimer(c->window, reinterpret_cast<UINT_PTR>(c->self) + 1);
            c->transitionStep = c->transitionSteps;   // a running transition counts as finished
            // The current state is composed before the old look is cloned, so the snapshot matches
            // what is on screen.
            blitDirtyRect(c->window, boundsRecord(c), c->host, host->bufferGraphics, true);
            Gdiplus::GpBitmap* snapshot = nullptr;
            if (c->bitmap &&
                gp::GdipCloneBitmapArea(state.rect.x, state.rect.y, state.rect.width,
                                        state.rect.height, PixelFormat32bppARGB, c->bitmap,
                                        &snapshot) == Gdiplus::Ok)
                c->snapshot = snapshot;
        }
        // Only the paint area is cleared to transparent; the clip is reset so the class draws
        // unclipped afterwards.
        if (c->graphics) {
            gp::GdipSetClipRect(c->graphics, state.rect.x, state.rect.y, state.rect.width,
                                state.rect.height, Gdiplus::CombineModeReplace);
            gp::GdipGraphicsClear(c->graphics, argbFromColour(0, 0));
            gp::GdipResetClip(c->graphics);
        }
    }
    callMethod(control, SlotBeforePaint, reinterpret_cast<Word>(&state));
    return true;
}

void endControlPaint(Handle control, Ex_PaintState& state) {
    // The after-paint hook runs for every paint, before any of the checks below.
    callMethod(control, SlotAfterPaint, reinterpret_cast<Word>(&state));
    Ex_Control* c = controlOf(control);
    if (!c || state.erase != 1 || c->redrawEnabled != 1 || c->visible != 1 || !reachableHost(c))
        return;
    const Handle me = c->self;
    if (!c->transitionPeriod || !c->transitionSteps) {
        // Without a transition, Ex_MsgInvalidate is sent synchronously with a pointer to the
        // control's own rectangle, which is still valid while the call is handled.
        SendMessageW(state.window, Ex_MsgInvalidate, RedrawAppend, reinterpret_cast<LPARAM>(c->bounds));
        return;
    }
    // The step restarts at 0, so the ticks count up to the step count again.
    c->transitionStep = 0;
    dispatchControlEvent(me, Ex_MsgTransitionStart, 0, 0);
    if (c->self != me) return;   // destroyed by its own event
    // The timer id is handle + 1 and the period is in ms; systemRoutine supplies the routine
    // stored for kTransitionTickSlot, so each tick runs transitionTick.
    SetTimer(c->window, reinterpret_cast<UINT_PTR>(me) + 1, static_cast<UINT>(c->transitionPeriod),
             systemRoutine(me, kTransitionTickSlot));
}

Handle getFocusCueControl(Handle host) {
    const Ex_Host* h = hostOf(host);
    // 0 when the host record cannot be resolved.
    return h ? h->focusCueControl : nullptr;
}

UINT_PTR setTimer(HWND window, UINT_PTR id, UINT period) {
    // With no timer routine, Windows delivers WM_TIMER to the window procedure.
    return SetTimer(window, id, period, nullptr);
}

void fillControlBaseSlots(Operation* slots) {
    slots[SlotCreateControl] = op(&control::createControl);
    slots[SlotHandle] = op(&control::handle);
    slots[SlotHostWindow] = op(&control::hostWindow);
    slots[SlotParent] = op(&control::parent);
    slots[SlotSetParent] = op(&control::setParent);
    slots[SlotDestroy] = op(&control::destroy);
    slots[SlotBounds] = op(&control::bounds);
    slots[SlotVisible] = op(&control::visible);
    slots[SlotDisabled] = op(&control::disabled);
    slots[SlotFocusable] = op(&control::focusable);
    slots[SlotHasFocus] = op(&control::hasFocus);
    slots[SlotRequestRedraw] = op(&control::requestRedraw);
    slots[SlotInvalidate] = op(&control::invalidate);
    // The cast selects the overload of setBounds that takes a pointer.
    slots[SlotSetBounds] = op(static_cast<void (*)(Handle, const BoundsArgs*)>(&control::setBounds));
    slots[SlotTipText] = op(&control::tipText);
    slots[SlotUpdateTooltip] = op(&control::updateTooltip);
    slots[SlotSubscribe] = op(&control::subscribe);
    slots[SlotPassThrough] = op(&control::passThrough);
    slots[SlotAlpha] = op(&control::alpha);
    slots[SlotTransition] = op(&control::transition);
    slots[SlotTransitionPeriod] = op(&control::transitionPeriod);
    slots[SlotTransitionStep] = op(&control::transitionStep);
    slots[SlotTransitionKind] = op(&control::transitionKind);
    slots[SlotSendEvent] = op(&control::sendEvent);
    slots[SlotPostEvent] = op(&control::postEvent);
    slots[SlotCursor] = op(&control::cursor);
    slots[SlotTag] = op(&control::tag);
    slots[SlotLeft] = op(&control::left);
    slots[SlotTop] = op(&control::top);
    slots[SlotWidth] = op(&control::width);
    slots[SlotHeight] = op(&control::height);
    slots[SlotSetZOrder] = op(&control::setZOrder);
    slots[SlotUnlink] = op(&control::unlink);
    slots[SlotSuspendRedraw] = op(&control::suspendRedraw);
    slots[SlotResumeRedraw] = op(&control::resumeRedraw);
    // The tick is stored as a system routine because Windows calls it with the TIMERPROC signature
    // rather than with words.
    storeSystemRoutine(slots, kTransitionTickSlot, &control::transitionTick);
    slots[SlotBeforePaint] = op(&control::beforePaint);
    slots[SlotAfterPaint] = op(&control::afterPaint);
}

}  // namespace ex
