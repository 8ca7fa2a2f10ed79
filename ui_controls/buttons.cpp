/*
 * Builds the two concrete button classes on the shared button base, one class table per UI
 * revision, and adds the skinned button's behaviour. Each table starts from the base's slots and
 * then overrides the background, text-offset and message hooks; the skinned class also fills a
 * slot for one glow step. For a skinned button, filterMessage drives a small state machine in
 * glowActive, glowPhase and glowPosition: focus starts a host-window timer keyed by the handle,
 * each tick or transition frame calls animateGlow, and paintBackground draws the skin cell and
 * then the glow ring from that state. buildSkinButton allocates the glowPosition record, and the
 * release and clone slots free it or give each copy its own.
 */
#include "ui_controls/buttons.h"

#include "platform/runtime/memory.h"
#include "resources/resource_ids.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/composition.h"
#include "ui_host/drawing.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

constexpr UINT kGlowPeriod = 100;   // ms per glow step
// Pixels the glow centre moves along its edge on each timer tick or transition frame.
constexpr float kGlowStep = 6;
// Radius of the glow circle, so drawRadialGlow fills a 36 x 36 square centred on the glow
// position.
constexpr float kGlowRadius = 18;
// Slack for the float comparisons in animateGlow, so a position that lands within this distance of
// an edge's end counts as having reached it.
constexpr double kTolerance = 1e-7;
// The stretchable middle of a skin cell: 5 x 5 corners at the top, 5 x 8 at the bottom.
constexpr Ex_RectF kSkinCellCentre{5, 5, 3, 15};

namespace plain {
// The plain class answers the base's hooks with these fixed values, which leave the base's own
// look and message handling as they are.
Word paintBackground(Handle, Ex_PaintState*, Word) { return 0; }
Word offsetText(Handle, Ex_PaintState*, Word, Ex_RectF*, Ex_RectF*) { return 0; }
Word filterMessage(Handle, Handle, Word, Word, Word) { return -1; }
}  // namespace plain

// Fills the base button slots right after the generic table is built; the class tables below write
// their overrides afterwards, so the base slots must not be filled later or they would replace the
// overrides.
template <std::size_t N>
ClassTable<N> buttonTable(UiModule& module, const char* name, Operation releaseMembers,
                          Operation clone) {
    ClassTable<N> table = classTable<N>(module, name, releaseMembers, clone);
    fillButtonBaseSlots(table.slots);
    return table;
}

// One plain-button class table; it is built once per revision.
ClassTable<PlainButtonSlotCount> plainTable(UiModule& module) {
    auto table = buttonTable<PlainButtonSlotCount>(module, "Ex_PlainButton",
                                                   op(&releasePlainButtonMembers), op(&clonePlainButton));
    table.slots[ButtonPaintBackground] = op(&plain::paintBackground);
    table.slots[ButtonOffsetText] = op(&plain::offsetText);
    table.slots[ButtonFilterMessage] = op(&plain::filterMessage);
    return table;
}

// Like plainTable, plus the glow-step slot that only the skinned class has.
ClassTable<SkinButtonSlotCount> skinTable(UiModule& module) {
    auto table = buttonTable<SkinButtonSlotCount>(module, "Ex_SkinButton",
                                                  op(&releaseSkinButtonMembers), op(&cloneSkinButton));
    table.slots[ButtonPaintBackground] = op(&skinbutton::paintBackground);
    table.slots[ButtonOffsetText] = op(&skinbutton::offsetText);
    table.slots[ButtonFilterMessage] = op(&skinbutton::filterMessage);
    table.slots[SkinButtonAnimateGlow] = op(&skinbutton::animateGlow);
    return table;
}

// Yields null for a null handle or a handle whose object pointer is null, so every skin hook can
// return early instead of dereferencing it.
Ex_SkinButton* skinOf(Handle self) {
    return self && *self ? static_cast<Ex_SkinButton*>(*self) : nullptr;
}

// Uses the handle's value as the timer id, so buttons sharing one host window each get their own
// timer.
UINT_PTR timerId(Handle self) { return reinterpret_cast<UINT_PTR>(self); }

void startGlowTimer(Handle self) { setTimer(control::hostWindow(self), timerId(self), kGlowPeriod); }
void stopGlowTimer(Handle self) { KillTimer(control::hostWindow(self), timerId(self)); }

// Decodes the revision's skin image once; a failed decoding is tried again by the next create.
void loadSkinImage(UiModule* module) {
    // Returns at once without a module, or when an earlier create already decoded the image.
    if (!module || module->skinButtonImage) return;
    rt::ByteBlock* bytes = rt::embeddedBlock(IDR_SKIN_BUTTON);
    module->skinButtonImage = loadImageFromBytes(bytes, false);
    // The embedded byte block is released once decoding has been attempted, whether or not it
    // succeeded.
    rt::release(bytes);
}

// A one-pixel ring just inside the outline: round rectangle (1, 0, W, H - 3) without the one inside
// it, (2, 1, W - 1, H - 4).
HRGN roundRegion(const Ex_RectF& r) {
    // The coordinates are truncated to int, and the corners are rounded with a 5 x 5 ellipse.
    return CreateRoundRectRgn(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                              static_cast<int>(r.y + r.height), 5, 5);
}
// Takes ownership of the HRGN and deletes it whether or not the conversion worked; a null HRGN
// yields null.
Gdiplus::GpRegion* gdiplusRegion(HRGN region) {
    Gdiplus::GpRegion* result = region ? createRegionFromHrgn(region) : nullptr;
    if (region) DeleteObject(region);
    return result;
}

void drawGlowRing(Ex_SkinButton* s, Gdiplus::GpGraphics* graphics, const Ex_RectF& whole) {
    Ex_RectF outer = whole;
    adjustRectF(1, 0, -1, -3, outer);
    Ex_RectF inner = outer;
    adjustRectF(1, 1, -2, -2, inner);
    Gdiplus::GpRegion* ring = gdiplusRegion(roundRegion(outer));
    Gdiplus::GpRegion* hole = gdiplusRegion(roundRegion(inner));
    // Replacing the clip with the outer region and then excluding the inner one leaves only the
    // thin band between them paintable.
    if (ring) setClipRegion(graphics, ring, Gdiplus::CombineModeReplace);
    if (hole) setClipRegion(graphics, hole, Gdiplus::CombineModeExclude);
    // The glow is drawn only if the outer region was created and the button has its position
    // record.
    if (ring && s->glowPosition) drawRadialGlow(graphics, s->glowPhase, *s->glowPosition);
    // The clip is reset so later drawing on the same graphics is not confined to the ring.
    resetClip(graphics);
    if (ring) deleteRegion(ring);
    if (hole) deleteRegion(hole);
}

}  // namespace

// One table per revision; tableFor picks the entry for a module when a button is built.
ClassTable<PlainButtonSlotCount> plainButtonClassTables[2] = {plainTable(uiRevision1),
                                                              plainTable(uiRevision2)};
ClassTable<SkinButtonSlotCount> skinButtonClassTables[2] = {skinTable(uiRevision1),
                                                            skinTable(uiRevision2)};

// Cells are 13 wide at a 14-pixel pitch, so each pair is separated by a 1-pixel gap; for example,
// StatePressed gives {28, 0, 13, 28}.
Ex_RectF skinCellRect(Word buttonState) {
    float x = 0;
    switch (buttonState) {
    case StateHover:
    case StateFocused: x = 14; break;
    case StatePressed: x = 28; break;
    default: break;
    }
    return {x, 0, 13, 28};
}

// The caller owns the returned bitmap and must dispose of it; the image is handled as a GDI+
// bitmap in the clone call.
Gdiplus::GpBitmap* cloneBitmapArea(Gdiplus::GpImage* image, const Ex_RectF& area) {
    if (!image) return nullptr;
    Gdiplus::PixelFormat format = 0;
    if (gp::GdipGetImagePixelFormat(image, &format) != Gdiplus::Ok) return nullptr;
    Gdiplus::GpBitmap* copy = nullptr;
    if (gp::GdipCloneBitmapArea(area.x, area.y, area.width, area.height, format,
                                static_cast<Gdiplus::GpBitmap*>(image), &copy) != Gdiplus::Ok)
        return nullptr;
    return copy;
}

// Example: position (6, 0) gives a square at (-12, -18) of size 36. The path gradient runs from
// the centre colour to the single surround colour at the ellipse edge. The second argument is
// ignored.
void drawRadialGlow(Gdiplus::GpGraphics* graphics, Word, const Ex_GlowPosition& position) {
    const float x = position.x - kGlowRadius, y = position.y - kGlowRadius;
    const float size = 2 * kGlowRadius;
    Gdiplus::GpPath* path = createPath(Gdiplus::FillModeAlternate);
    if (!path) return;
    Gdiplus::GpPathGradient* brush = nullptr;
    if (addPathEllipse(path, x, y, size, size) &&
        gp::GdipCreatePathGradientFromPath(path, &brush) == Gdiplus::Ok && brush) {
        gp::GdipSetPathGradientCenterColor(brush, argbFromColour(0xFFFFFF, 255));
        Gdiplus::ARGB surround = argbFromColour(0xFFFFFF, 50);
        INT count = 1;
        gp::GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count);
        gp::GdipFillRectangle(graphics, brush, x, y, size, size);
        gp::GdipDeleteBrush(brush);
    }
    // The path is deleted on every route after it has been created, including when the brush could
    // not be made.
    deletePath(path);
}

// A null handle or null object yields null; otherwise the graphics pointer stored in the control
// record is returned.
Gdiplus::GpGraphics* getControlGraphics(Handle control) {
    return control && *control ? static_cast<Ex_Control*>(*control)->graphics : nullptr;
}

namespace skinbutton {

// The button is painted in local coordinates taken from the paint rectangle's size. If there is no
// skin image or the cell cannot be cloned, the skin is skipped, but the glow is still drawn and
// the answer is still 1.
Word paintBackground(Handle self, Ex_PaintState* state, Word buttonState) {
    Ex_SkinButton* s = skinOf(self);
    if (!s || !state) return 1;
    const Ex_RectF whole{0, 0, state->rect.width, state->rect.height};
    const UiModule* module = moduleOfHandle(self);
    if (Gdiplus::GpBitmap* cell =
            cloneBitmapArea(module ? module->skinButtonImage : nullptr, skinCellRect(buttonState))) {
        // kSkinCellCentre marks the stretchable middle, so the cell's corners keep their size
        // while the middle fills the button.
        drawNineGrid(state->graphics, cell, whole, kSkinCellCentre);
        gp::GdipDisposeImage(cell);
    }
    if (s->glowActive) drawGlowRing(s, state->graphics, whole);
    return 1;
}

// Shifts the text and icon rectangles by a fixed amount per icon placement. For example,
// PlaceIconAbove moves the text by (-1, -2) and the icon by (0, -4); any other placement leaves
// both unchanged. Null rectangles are skipped.
Word offsetText(Handle self, Ex_PaintState*, Word, Ex_RectF* text, Ex_RectF* icon) {
    struct Move {
        std::int32_t textX, textY, iconX, iconY;
    };
    Move move{0, 0, 0, 0};
    switch (button::iconPlacement(self)) {
    case PlaceIconLeft: move = {-2, -2, -2, -2}; break;
    case PlaceIconAbove: move = {-1, -2, 0, -4}; break;
    case PlaceIconAtLeftEdge: move = {4, -2, 4, -2}; break;
    case PlaceIconAtTopEdge: move = {-1, 4, 0, 2}; break;
    default: break;
    }
    if (text) adjustRectF(move.textX, move.textY, 0, 0, *text);
    if (icon) adjustRectF(move.iconX, move.iconY, 0, 0, *icon);
    return 1;
}

// Answers 0 only for focus in and focus out, and -1 for every other message, including when there
// is no skin object.
Word filterMessage(Handle self, Handle, Word message, Word, Word) {
    Ex_SkinButton* s = skinOf(self);
    if (!s) return -1;
    switch (message) {
    case WM_CREATE:
        loadSkinImage(moduleOfHandle(self));
        s->button.base.type = CtlSkinButton;
        // Each glow starts on phase 1, the top edge.
        s->glowPhase = 1;
        return -1;
    case WM_DESTROY:
        // A button destroyed while it has the focus gets no focus-out: its glow timer stops here.
        if (s->glowActive) stopGlowTimer(self);
        s->glowActive = 0;
        return -1;
    // On every focus gain the glow restarts from the top edge at x 6, the position of the first
    // step.
    case Ex_MsgFocusIn:
        s->glowActive = 1;
        startGlowTimer(self);
        s->glowPhase = 1;
        if (s->glowPosition) *s->glowPosition = {6.0f, 0.0f};
        return 0;
    case Ex_MsgFocusOut:
        s->glowActive = 0;
        stopGlowTimer(self);
        // A redraw is requested so the ring, which is no longer drawn while glowActive is 0,
        // disappears.
        control::requestRedraw(self);
        return 0;
    case WM_TIMER:
        // A tick that arrives after the glow was switched off stops the timer, but the step and
        // the redraw below still run for that tick.
        if (!s->glowActive) stopGlowTimer(self);
        animateGlow(self);
        control::requestRedraw(self);
        return -1;
    case Ex_MsgTransitionStart:
        // During a transition the timer is paused, and Ex_MsgDrawTransition advances the glow
        // frame by frame; Ex_MsgTransitionEnd restarts the timer.
        if (s->glowActive) stopGlowTimer(self);
        return -1;
    case Ex_MsgTransitionEnd:
        if (s->glowActive) startGlowTimer(self);
        return -1;
    case Ex_MsgDrawTransition:
        if (s->glowActive) {
            if (Gdiplus::GpGraphics* graphics = getControlGraphics(self))
                gp::GdipGraphicsClear(graphics, 0);
            animateGlow(self);
            button::paint(self, 0, 0, 0, 1);
        }
        return -1;
    default:
        return -1;
    }
}

// Moves the glow clockwise: phase 1 along x up to width - 2, phase 2 along y up to height - 4,
// phase 3 back to x 0, phase 4 back to y 0. Example: width 100 gives a limit of 98, so x runs 6,
// 12, ..., 96, then 102 is clamped to 98 and phase 2 begins.
void animateGlow(Handle self) {
    Ex_SkinButton* s = skinOf(self);
    if (!s || !s->glowPosition) return;
    Ex_GlowPosition& p = *s->glowPosition;
    const bool across = s->glowPhase == 1 || s->glowPhase == 3;
    const float limit = static_cast<float>(
        across ? static_cast<Word>(control::width(self) - 2) : static_cast<Word>(control::height(self) - 4));
    switch (s->glowPhase) {
    case 1:
        p.x += kGlowStep;
        if (p.x >= limit - kTolerance) { p.x = limit; s->glowPhase = 2; }
        break;
    case 2:
        p.y += kGlowStep;
        if (p.y >= limit - kTolerance) { p.y = limit; s->glowPhase = 3; }
        break;
    case 3:
        p.x -= kGlowStep;
        if (p.x <= kTolerance) { p.x = 0; s->glowPhase = 4; }
        break;
    case 4:
        p.y -= kGlowStep;
        if (p.y <= kTolerance) { p.y = 0; s->glowPhase = 1; }
        break;
    // Any phase outside 1 to 4 is reset to 1 without moving the glow.
    default:
        s->glowPhase = 1;
        break;
    }
}

}  // namespace skinbutton

Word releasePlainButtonMembers(void* object) {
    releaseButtonBaseMembers(static_cast<Ex_PlainButton*>(object)->button);
    return 0;
}

// Copies the object byte for byte, then duplicates the base's owned members so that original and
// copy do not share them.
void* clonePlainButton(void* object) {
    auto* copy = static_cast<Ex_PlainButton*>(rt::allocate(sizeof(Ex_PlainButton)));
    *copy = *static_cast<Ex_PlainButton*>(object);
    duplicateButtonBaseMembers(copy->button);
    return copy;
}

Word releaseSkinButtonMembers(void* object) {
    auto* s = static_cast<Ex_SkinButton*>(object);
    releaseButtonBaseMembers(s->button);
    // The pointer is cleared after release so the object no longer refers to the freed record.
    rt::release(s->glowPosition);
    s->glowPosition = nullptr;
    return 0;
}

void* cloneSkinButton(void* object) {
    auto* copy = static_cast<Ex_SkinButton*>(rt::allocate(sizeof(Ex_SkinButton)));
    *copy = *static_cast<Ex_SkinButton*>(object);
    duplicateButtonBaseMembers(copy->button);
    // After the byte copy, the copy still points at the original's record; it gets its own record
    // holding the same position.
    if (const Ex_GlowPosition* position = copy->glowPosition) {
        copy->glowPosition = static_cast<Ex_GlowPosition*>(rt::allocate(sizeof(Ex_GlowPosition)));
        *copy->glowPosition = *position;
    }
    return copy;
}

void* buildPlainButton(UiModule& module) {
    auto* b = buildObject<Ex_PlainButton>(tableFor(plainButtonClassTables, module));
    buildControlMembers(b->button.base);
    return b;
}

// The position record is allocated at build time, because paintBackground, filterMessage and
// animateGlow skip all glow handling while it is null.
void* buildSkinButton(UiModule& module) {
    auto* b = buildObject<Ex_SkinButton>(tableFor(skinButtonClassTables, module));
    buildControlMembers(b->button.base);
    b->glowPosition = static_cast<Ex_GlowPosition*>(rt::allocate(sizeof(Ex_GlowPosition)));
    return b;
}

}  // namespace ex
