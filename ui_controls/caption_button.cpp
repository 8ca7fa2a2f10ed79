/*
 * Builds the caption-button class, one table per revision, whose message hook turns host events
 * into paints and window commands. handleMessage maps mouse entry, exit, press and release to
 * paint calls for a look, with fades on entry and exit, and maps clicks to commands posted to the
 * host window according to the button's kind. paint looks up the sprite cell for the kind and look
 * through captionSpriteRect and records the look in lastState to skip repeats. create stores the
 * kind before the control is created.
 */
#include "ui_controls/caption_button.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "platform/runtime/memory.h"
#include "ui_controls/control_base.h"
#include "ui_host/drawing.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"

namespace ex {

namespace {
// The message hook is passed to the generic control table; the paint, create and kind slots are
// filled in after it.
ClassTable<CaptionButtonSlotCount> captionButtonTable(UiModule& module) {
    auto table = controlClassTable<CaptionButtonSlotCount>(module, "Ex_CaptionButton",
                                                           op(&releaseCaptionButtonMembers),
                                                           op(&cloneCaptionButton), &caption::handleMessage);
    table.slots[CaptionButtonPaint] = op(&caption::paint);
    table.slots[CaptionButtonCreate] = op(&caption::create);
    table.slots[CaptionButtonKind] = op(&caption::kind);
    return table;
}
}  // namespace

ClassTable<CaptionButtonSlotCount> captionButtonClassTables[2] = {captionButtonTable(uiRevision1),
                                                                   captionButtonTable(uiRevision2)};

namespace {

// Yields null only for a null handle; the object pointer itself is not checked.
Ex_CaptionButton* buttonOf(Handle self) {
    return self ? static_cast<Ex_CaptionButton*>(*self) : nullptr;
}

constexpr float kCellTop = 2;
constexpr float kCellHeight = 19;

// Normal x of each kind's cells; the hover and pressed cells follow at one cell width plus one.
struct CellRow {
    Word kind;
    float normalX;
    float width;
};
// Example: close is 39 wide, so its normal, hover and pressed cells start at x 0, 40 and 80;
// minimise starts at 294, 323 and 352.
constexpr CellRow kCells[] = {
    {4, 0, 39},     {8, 120, 28},   {16, 294, 28},  {32, 381, 28},
    {64, 468, 28},  {128, 555, 28}, {256, 642, 28},
};
// The restore cells start here, at 207, 236 and 265, with the maximise row's width of 28.
constexpr float kRestoreX = 207;

}  // namespace

Ex_RectF captionSpriteRect(HWND window, Word kind, Word state) {
    int column;
    switch (state) {
        // States 3 and -1 use the normal column, and any other unlisted state yields the empty
        // rectangle.
        case 0: case 3: case -1: column = 0; break;
        case 1: column = 1; break;
        case 2: column = 2; break;
        default: return {0, 0, 0, 0};
    }
    for (const CellRow& row : kCells) {
        if (row.kind != kind) continue;
        // The maximise kind shows restore cells while its host window is maximised.
        const float normalX = (kind == 8 && IsZoomed(window)) ? kRestoreX : row.normalX;
        return {normalX + column * (row.width + 1), kCellTop, row.width, kCellHeight};
    }
    return {0, 0, 0, 0};
}

namespace caption {

Word handleMessage(Handle self, Handle, Word message, Word, Word) {
    Ex_CaptionButton* b = buttonOf(self);
    if (!b) return -1;
    switch (message) {
        // Kind and look are cleared so a later paint call cannot skip on the old lastState.
        case WM_DESTROY:
            b->kind = 0;
            b->lastState = 0;
            break;
        case WM_PAINT: paint(self, CaptionNormal, 1, 1, 0, 1); break;
        // Entry fades to hover over 3 steps and exit fades to normal over 4, while press and
        // release change at once with 0 steps.
        case Ex_MsgMouseEnter: paint(self, CaptionHover, 0, 1, 3, 1); break;
        case WM_LBUTTONDOWN: paint(self, CaptionPressed, 0, 1, 0, 1); break;
        case WM_LBUTTONUP: paint(self, CaptionHover, 0, 1, 0, 1); break;
        case Ex_MsgMouseLeave: paint(self, CaptionNormal, 0, 1, 4, 1); break;
        case Ex_MsgWantCapture: return 0;
        case Ex_MsgMoved:
            // Only the maximise button repaints, because its cells depend on whether the window is
            // maximised.
            if (b->kind == 8) paint(self, CaptionNormal, 1, 1, 0, 1);
            break;
        case Ex_MsgClick: {
            // A click on a disabled button does nothing. The commands are posted, so the host
            // handles them after this message returns; the glyph-only kinds post nothing.
            if (control::disabled(self)) break;
            HWND window = control::hostWindow(self);
            if (b->kind == 4) {
                PostMessageW(window, WM_CLOSE, 0, 0);
            } else if (b->kind == 8) {
                PostMessageW(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
            } else if (b->kind == 16 && !IsIconic(window)) {
                PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            }
            break;
        }
        default: break;
    }
    return -1;
}

void paint(Handle self, Word state, Word force, Word forceGiven, Word steps, Word stepsGiven) {
    Ex_CaptionButton* b = buttonOf(self);
    if (!b) return;
    // A repeat of the current look is skipped unless force is given and non-zero.
    if (state == b->lastState && !(forceGiven && force)) return;
    // The transition step count is set before painting so the change to the new look fades over
    // that many steps.
    control::transition(self, stepsGiven ? steps : 0, 1);
    Ex_PaintState paintState{};
    if (beginControlPaint(self, paintState, nullptr, true)) {
        const UiModule* module = moduleOfHandle(self);
        Gdiplus::GpImage* sprite = module ? module->captionSprite : nullptr;
        Ex_RectF source = captionSpriteRect(paintState.window, b->kind, state);
        Ex_RectF destination = paintState.rect;
        UINT spriteHeight = 0;
        if (sprite) Gdiplus::DllExports::GdipGetImageHeight(sprite, &spriteHeight);
        // The cells reach one row below the sprite; that row has no pixels, so it is left out of the
        // source and the matching part of the destination stays transparent.
        const float beyond = source.y + source.height - static_cast<float>(spriteHeight);
        if (sprite && source.height > 0 && beyond > 0 && beyond < source.height) {
            destination.height -= destination.height * beyond / source.height;
            source.height -= beyond;
        }
        // An empty cell from an unknown kind or state, or a missing sprite, draws nothing.
        if (sprite && source.width > 0 && source.height > 0)
            drawImageRectRect(paintState.graphics, sprite, destination, source, true, nullptr);
        endControlPaint(self, paintState);
    }
    // lastState is recorded even when painting could not begin, so a later call with the same
    // state is skipped unless forced.
    b->lastState = static_cast<std::int32_t>(state);
}

Handle create(Handle self, HWND parent, Word x, Word y, Word width, Word height, Word kind,
              Word visible, Word visibleGiven) {
    Ex_CaptionButton* b = buttonOf(self);
    if (!b) return nullptr;
    b->kind = static_cast<std::int32_t>(kind);
    const Ex_RectF bounds{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height)};
    control::ControlOptions options;
    // Visible unless the caller gives visible as 0.
    options.visible = visibleGiven ? visible != 0 : true;
    options.focusable = false;
    options.transitionPeriod = 60;
    options.transitionSteps = 0;
    options.transitionKind = 0;
    return control::createControl(self, parent, &bounds, CtlCaptionButton, &options);
}

// Reads record field 29, the kind stored by create.
Word kind(Handle self) { return getRecordField(self, 29); }

}  // namespace caption

// Only the base's members are released; the kind and look fields own nothing.
Word releaseCaptionButtonMembers(void* object) {
    releaseControlMembers(static_cast<Ex_CaptionButton*>(object)->base);
    return 0;
}

// Copies the object byte for byte, then duplicates the base's owned members so that the copy does
// not share them with the original.
void* cloneCaptionButton(void* object) {
    auto* copy = static_cast<Ex_CaptionButton*>(rt::allocate(sizeof(Ex_CaptionButton)));
    *copy = *static_cast<Ex_CaptionButton*>(object);
    duplicateControlMembers(copy->base);
    return copy;
}

void* buildCaptionButton(UiModule& module) {
    auto* button = buildObject<Ex_CaptionButton>(tableFor(captionButtonClassTables, module));
    buildControlMembers(button->base);
    return button;
}

}  // namespace ex
