/*
 * Implements the push button base over Ex_ButtonBase, reached from a handle through buttonOf;
 * fillButtonBaseSlots installs the button functions into a derived class's slot table. create
 * builds format, font and caption, then registers the control. handleMessage turns control events
 * into a state and calls paint, which stores that state and draws the base look unless hook slot
 * 61 drew the background. paint then lays out icon and caption, lets hook 62 move them and draws
 * them. Accessors take (value, given): when given they set and repaint, then answer the current
 * value.
 */
#include "ui_controls/button_base.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/memory.h"
#include "ui_controls/string_format.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/composition.h"
#include "ui_host/drawing.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

constexpr std::int32_t kTransitionPeriod = 60;   // ms per step of a hover or focus fade
// Steps handed to control::transition when the pointer enters or leaves or focus goes out; with
// kTransitionPeriod a fade takes 4 × 60 = 240 ms.
constexpr Word kFadeSteps = 4;

using PaintBackgroundHook = Word (*)(Handle, Ex_PaintState*, Word);
using OffsetTextHook = Word (*)(Handle, Ex_PaintState*, Word, Ex_RectF*, Ex_RectF*);
using FilterMessageHook = Word (*)(Handle, Handle, Word, Word, Word);

// A handle points at the object pointer; a null handle or a cleared object gives null, so every
// entry point below answers 0 or null and does nothing on such a handle.
Ex_ButtonBase* buttonOf(Handle self) {
    return self && *self ? static_cast<Ex_ButtonBase*>(*self) : nullptr;
}

// Reads the derived class's slot; a null address means the class installed no such hook, and
// callers then keep the base behaviour.
template <class Hook>
Hook hookOf(Handle self, int slot) {
    return reinterpret_cast<Hook>(getMethodAddress(self, slot));
}

// Null when the handle has no module, so create can leave the button without a font; paint then
// skips the caption.
Gdiplus::GpFont* defaultFontOf(Handle self) {
    const UiModule* module = moduleOfHandle(self);
    return module ? module->defaultFont : nullptr;
}

// The button's own font, one that it deletes: anything but the revision's default font.
bool ownsFont(const Ex_ButtonBase& b) {
    const UiModule* module = moduleOf(&b);
    return b.font && !(module && b.font == module->defaultFont);
}

// Both fields are nulled after deletion, so the second call from releaseButtonBaseMembers after
// WM_DESTROY finds nothing left to delete.
void releaseFontAndFormat(Ex_ButtonBase& b) {
    if (b.stringFormat) gp::GdipDeleteStringFormat(b.stringFormat);
    b.stringFormat = nullptr;
    if (ownsFont(b)) gp::GdipDeleteFont(b.font);
    b.font = nullptr;
}

// Number of UTF-16 units of a caption block up to its first NUL.
int captionUnits(const rt::ByteBlock* caption) {
    const std::size_t bytes = rt::byteLength(caption);
    // Fewer than 2 bytes cannot hold one unit. The loop stops at a NUL or at the last whole unit,
    // so a block without a terminator is read only within its bytes: 7 bytes give at most 3 units.
    if (bytes < 2) return 0;
    const auto* units = static_cast<const WCHAR*>(byteBlockData(caption));
    int count = 0;
    while (static_cast<std::size_t>(count + 1) * 2 <= bytes && units[count]) ++count;
    return count;
}

// Equal when the byte lengths match and so do the bytes; memcmp is skipped at length 0, so two
// empty blocks compare equal without reading their data.
bool sameBlock(const rt::ByteBlock* a, const rt::ByteBlock* b) {
    const std::size_t length = rt::byteLength(a);
    if (length != rt::byteLength(b)) return false;
    return length == 0 || std::memcmp(a->data, b->data, length) == 0;
}

// Stores a different caption (a copy of `wide`), registers its mnemonic and repaints; an equal one
// changes nothing.
void storeCaption(Handle self, Ex_ButtonBase* b, const rt::ByteBlock* wide) {
    if (sameBlock(b->caption, wide)) return;
    rt::release(b->caption);
    b->caption = copyByteBlock(wide);
    // The mnemonic is registered from the GBK text form of the stored copy.
    rt::TextValue text = textFromUtf16(b->caption);
    registerMnemonic(self, text);
    rt::release(text);
    control::requestRedraw(self);
}

// A combined accessor of one 32-bit field whose set repaints.
template <class T>
Word lookField(Handle self, T Ex_ButtonBase::*member, Word value, Word given) {
    // The value is converted to the field's type before it is stored, and the answer is the field
    // read back, not the argument; a null button answers 0 and sets nothing.
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return 0;
    if (given) {
        b->*member = static_cast<T>(value);
        control::requestRedraw(self);
    }
    return static_cast<Word>(b->*member);
}

// Replaces the font by a new one (the old one deleted unless it is the shared default) and repaints.
void replaceFont(Handle self, Ex_ButtonBase* b, Gdiplus::GpFont* font) {
    // The same handle is kept as it is, because deleting it first would leave the button on a
    // deleted font; either way the button repaints.
    if (font != b->font) {
        button::deleteFont(self);
        b->font = font;
    }
    control::requestRedraw(self);
}

// Null without a module, and replaceFont then stores that null as the button's font.
Gdiplus::GpFont* newFont(Handle self, const char* face, float size, int style) {
    const UiModule* module = moduleOfHandle(self);
    return module ? createFont(*module, face, size, style) : nullptr;
}

// A new font with the given face, size or style and the current font's other settings.
void changeFont(Handle self, Ex_ButtonBase* b, const char* face, std::optional<float> size,
                std::optional<int> style) {
    // The current face is fetched only when no face is given, and released only after newFont has
    // read it. Example: fontSize(16) keeps face and style and builds the font at 16.
    rt::TextValue currentFace = face ? nullptr : getFontFaceName(b->font);
    replaceFont(self, b,
                newFont(self, face ? face : currentFace, size.value_or(getFontSize(b->font)),
                        style.value_or(getFontStyle(b->font))));
    rt::release(currentFace);
}

// The base look's colours of one state: 0x00BBGGRR colours with their alphas.
struct LookRow {
    Word state;
    std::uint32_t fill;
    int fillAlpha;
    int gradientTop, gradientBottom;   // alphas of the host's background colour
    std::uint32_t outer;
    int outerAlpha;
    std::uint32_t inner;
    int innerAlpha;
    int bottomAlpha;                   // black
};
constexpr LookRow kLooks[] = {
    {StateNormal, 0xECECEC, 204, 0, 102, 0x000000, 80, 0xFFFFFF, 51, 25},
    {StateHover, 0xECECEC, 204, 21, 153, 0x000000, 70, 0xFFFFFF, 51, 30},
    {StatePressed, 0xECECEC, 204, 153, 21, 0x000000, 70, 0xFFFFFF, 51, 10},
    {StateFocused, 0xECECEC, 204, 51, 153, 0x000000, 80, 0xFFFFFF, 61, 25},
    {StateFaded, 0xFFFFFF, 51, 51, 51, 0x000000, 35, 0xFFFFFF, 30, 0},
};

// Linear search; a state missing from the table, such as 7, gets the normal row.
const LookRow& lookOf(Word state) {
    for (const LookRow& row : kLooks)
        if (row.state == state) return row;
    return kLooks[0];
}

void drawBaseLook(Ex_ButtonBase* b, Gdiplus::GpGraphics* graphics, const Ex_RectF& paintRect,
                  std::uint32_t background, Word state) {
    const LookRow& look = lookOf(state);
    const float w = paintRect.width, h = paintRect.height;
    Ex_RectF r{0, 0, w, h - 1};
    Gdiplus::GpPath* clip = nullptr;
    // Rounded look: the fill and gradient are clipped to a radius-4 path over the whole area, and
    // that clip is reset again before the borders are drawn.
    if (b->rounded) {
        clip = createRoundRectPath(paintRect, 4, Gdiplus::FillModeAlternate);
        if (clip) setClipPath(graphics, clip, Gdiplus::CombineModeReplace);
    }
    fillRoundRect(graphics, r, 3, argbFromColour(look.fill, look.fillAlpha));
    // The gradient lays the host's background colour at two alphas over the fill; pressed swaps
    // the hover alphas, 153 on top and 21 at the bottom.
    fillGradientRect(graphics, r, argbFromColour(background, look.gradientTop),
                     argbFromColour(background, look.gradientBottom),
                     Gdiplus::LinearGradientModeVertical);
    const Argb outer = argbFromColour(look.outer, look.outerAlpha);
    const Argb inner = argbFromColour(look.inner, look.innerAlpha);
    if (!b->rounded) {
        drawBorder(graphics, r, outer);
        // The inner border sits one pixel inside the outer one, and the same rectangle places the
        // bottom line below.
        r = {1, 1, w - 2, h - 3};
        drawBorder(graphics, r, inner);
    } else {
        deletePath(clip);
        resetClip(graphics);
        drawRoundRect(graphics, r, 3, outer, Gdiplus::DashStyleSolid);
        r = {1, 1, w - 2, h - 3};
        drawRoundRect(graphics, r, 3, inner, Gdiplus::DashStyleSolid);
    }
    // With r = {1, 1, w - 2, h - 3} the line runs at y = h - 1 from x = 1 to x = w - 2; for an 80
    // × 24 button that is y = 23 from 1 to 78, in black at the state's bottomAlpha.
    drawLine(graphics, argbFromColour(0, look.bottomAlpha), r.x, r.height + 2, r.width, r.height + 2, 1.0f);
}

}  // namespace

namespace button {

Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return -1;
    // The derived class's filter sees every message first; any answer other than -1 is returned at
    // once and the base does nothing more for that message, including the release on WM_DESTROY.
    if (auto filter = hookOf<FilterMessageHook>(self, ButtonFilterMessage)) {
        const Word answer = filter(self, control, message, wParam, lParam);
        if (answer != -1) return answer;
    }
    switch (message) {
    case WM_CREATE: {
        // The caption stored by create gets its mnemonic only here, once the control exists;
        // captions set later register through storeCaption.
        rt::TextValue text = textFromUtf16(b->caption);
        registerMnemonic(self, text);
        rt::release(text);
        break;
    }
    case WM_DESTROY:
        releaseFontAndFormat(*b);
        break;
    case WM_PAINT:
        paint(self);
        break;
    // Press and release change the look only on a focusable control, and release goes to the hover
    // look, not the normal one.
    case WM_LBUTTONDOWN:
        if (control::focusable(self)) paint(self, StatePressed, 1);
        break;
    case WM_LBUTTONUP:
        if (control::focusable(self)) paint(self, StateHover, 1);
        break;
    // Entering starts a fade of kFadeSteps steps before the hover paint; Ex_MsgTransitionEnd stops
    // it by asking for 0 steps.
    case Ex_MsgMouseEnter:
        control::transition(self, kFadeSteps, 1);
        paint(self, StateHover, 1);
        break;
    case Ex_MsgMouseLeave:
    case Ex_MsgFocusOut:
        control::transition(self, kFadeSteps, 1);
        paint(self, StateNormal, 1);
        break;
    case Ex_MsgFocusIn:
        paint(self, StateFocused, 1);
        break;
    // Repaints on a background change only when the control's type is exactly CtlButton.
    case Ex_MsgBackgroundChanged:
        if (b->base.type == CtlButton) paint(self);
        break;
    case Ex_MsgTransitionEnd:
        control::transition(self, 0, 1);
        break;
    default:
        break;
    }
    // -1 for every message that reaches the switch, whether or not a case handled it.
    return -1;
}

Handle create(Handle self, ControlParent parent, Word x, Word y, Word width, Word height,
              const char* caption, const ButtonCreateArgs* args) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    // A null args record is read as an empty one, so every option takes its default.
    const ButtonCreateArgs none;
    const ButtonCreateArgs& a = args ? *args : none;
    UiModule* module = moduleOfHandle(self);

    // A format left from an earlier create is deleted first; the font goes the same way through
    // deleteFont below.
    if (b->stringFormat) gp::GdipDeleteStringFormat(b->stringFormat);
    b->stringFormat = module ? createControlFormat(*module, kFormatNoWrap, 0, 0, 1) : nullptr;

    b->textColor = a.textColor.value_or(argbFromColour(0, 210));
    b->textEffect = a.textEffect;
    b->textEffectColor = a.textEffectColor;

    deleteFont(self);
    // No font option: the shared default font, which ownsFont treats as not owned. Any option: a
    // new owned font whose missing parts are the default's face, 12 pixels and style 0, so a
    // fontSize of 16 alone gives the default face at 16 with style 0, not the default font's
    // style.
    if (!a.fontFace && !a.fontSize && !a.fontStyle) {
        b->font = defaultFontOf(self);
    } else {
        rt::TextValue defaultFace = a.fontFace ? nullptr : getFontFaceName(defaultFontOf(self));
        b->font = newFont(self, a.fontFace ? a.fontFace : defaultFace,
                          static_cast<float>(a.fontSize.value_or(12)), a.fontStyle.value_or(0));
        rt::release(defaultFace);
    }

    // Any previous caption is freed; the new one is converted from GBK to UTF-16 and its mnemonic
    // waits for WM_CREATE.
    rt::release(b->caption);
    b->caption = utf16FromText(caption);

    if (a.rounded) {
        b->rounded = *a.rounded ? 1 : 0;
    } else {
        // A parent control, or a window without a host, gives the square look.
        Handle host = findHostOfWindow(reinterpret_cast<HWND>(parent.value));
        // Without an explicit choice the host's frameStyle is copied as it is, so any nonzero
        // frame style gives the rounded look.
        b->rounded = host && *host ? static_cast<const Ex_Host*>(*host)->frameStyle : 0;
    }

    const Ex_RectF bounds{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height)};
    // Focusable is always set, and the period gives the hover and focus fades their 60 ms steps.
    control::ControlOptions options;
    options.visible = a.visible.value_or(true);
    options.focusable = true;
    options.transitionPeriod = kTransitionPeriod;
    return control::createControl(self, parent, &bounds, CtlButton, &options);
}

rt::TextValue caption(Handle self, const char* text, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    if (given) {
        // The GBK text becomes a temporary block; storeCaption keeps its own copy, so the
        // temporary is released here either way.
        rt::ByteBlock* wide = utf16FromText(text);
        storeCaption(self, b, wide);
        rt::release(wide);
    }
    return textFromUtf16(b->caption);
}

rt::ByteBlock* captionW(Handle self, const rt::ByteBlock* text, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    if (given) {
        // The stored caption then ends in a NUL unit like one set through caption.
        rt::ByteBlock* terminated = terminatedUtf16Copy(text);
        storeCaption(self, b, terminated);
        rt::release(terminated);
    }
    return copyByteBlock(b->caption);
}

Word textColor(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::textColor, value, given);
}
Word textEffect(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::textEffect, value, given);
}

rt::TextValue fontName(Handle self, const char* face, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    if (given) changeFont(self, b, face, {}, {});
    return getFontFaceName(b->font);
}

Word fontStyle(Handle self, Word value, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return 0;
    if (given) changeFont(self, b, nullptr, {}, static_cast<int>(value));
    return getFontStyle(b->font);
}

Word fontSize(Handle self, Word value, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return 0;
    // Sizes set here are whole numbers; a font of 10.5 set through font reads back as 10.
    if (given) changeFont(self, b, nullptr, static_cast<float>(value), {});
    return static_cast<Word>(getFontSize(b->font));
}

Gdiplus::GpFont* font(Handle self, Gdiplus::GpFont* value, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    // A given font is stored without copying; passing the revision's default font leaves it
    // unowned, so deleteFont will not delete it later.
    if (given) replaceFont(self, b, value);
    return b->font;
}

Gdiplus::GpStringFormat* stringFormat(Handle self, Gdiplus::GpStringFormat* value, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    if (given) {
        // The same handle is kept, not deleted, and the button still repaints.
        if (value != b->stringFormat) {
            if (b->stringFormat) gp::GdipDeleteStringFormat(b->stringFormat);
            b->stringFormat = value;
        }
        control::requestRedraw(self);
    }
    return b->stringFormat;
}

Word textEffectColor(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::textEffectColor, value, given);
}
Word rounded(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::rounded, value, given);
}
Word adaptiveColor(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::adaptiveColor, value, given);
}

rt::ByteBlock* iconBytes(Handle self, const rt::ByteBlock* value, Word given) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return nullptr;
    if (given) {
        // The copy is made before the old block is freed, so passing the button's own icon block
        // back in still works.
        rt::ByteBlock* copy = copyByteBlock(value);
        rt::release(b->iconBytes);
        b->iconBytes = copy;
        control::requestRedraw(self);
    }
    return copyByteBlock(b->iconBytes);
}

Word iconPlacement(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::iconPlacement, value, given);
}
Word iconOffsetX(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::iconOffsetX, value, given);
}
Word iconOffsetY(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::iconOffsetY, value, given);
}
Word iconGap(Handle self, Word value, Word given) {
    return lookField(self, &Ex_ButtonBase::iconGap, value, given);
}

void deleteFont(Handle self) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return;
    // Called before every font replacement; on the shared default font it only drops the
    // reference.
    if (ownsFont(*b)) gp::GdipDeleteFont(b->font);
    b->font = nullptr;
}

void paint(Handle self, Word state, Word stateGiven, Word erase, Word eraseGiven) {
    Ex_ButtonBase* b = buttonOf(self);
    if (!b) return;
    // A given state is stored first, so later paints without one, such as on WM_PAINT, redraw the
    // last state.
    if (stateGiven) b->state = static_cast<std::int32_t>(state);
    const Word current = b->state;
    Ex_PaintState ps{};
    // Erase defaults to true; when beginControlPaint fails nothing is drawn and endControlPaint is
    // not called.
    if (!beginControlPaint(self, ps, nullptr, eraseGiven ? erase != 0 : true)) return;
    Gdiplus::GpGraphics* graphics = ps.graphics;
    const auto* host = ps.host ? static_cast<const Ex_Host*>(*ps.host) : nullptr;
    // Without a host the gradient uses colour 0.
    const std::uint32_t background = host ? host->backgroundColor : 0;
    const Ex_RectF whole{0, 0, ps.rect.width, ps.rect.height};
    const float w = whole.width, h = whole.height;

    auto paintBackground = hookOf<PaintBackgroundHook>(self, ButtonPaintBackground);
    // The base look is drawn when the class has no background hook or its hook answers 0.
    if (!paintBackground || paintBackground(self, &ps, current) == 0)
        drawBaseLook(b, graphics, whole, background, current);

    // Icon and caption are clipped to the area inside the one-pixel border.
    const Ex_RectF content{1, 1, w - 2, h - 2};
    setClipRect(graphics, content);
    // The icon is decoded from its bytes on every paint and released right after drawing.
    Gdiplus::GpImage* icon = b->iconBytes ? loadImageFromBytes(b->iconBytes, false) : nullptr;
    // An empty caption takes no room, so an icon alone is placed as if it had no text beside it.
    Ex_RectF textSize{0, 0, 0, 0};
    const int units = captionUnits(b->caption);
    if (units > 0)
        measureCharRange(graphics, b->caption, b->font, b->stringFormat, 0, units, content, textSize);
    Ex_RectF textRect{}, iconRect{};
    layoutImageAndText(icon, b->iconPlacement, whole, textSize, b->iconOffsetX, b->iconOffsetY,
                       b->iconGap, textRect, iconRect);
    if (units > 0) {
        // The string format pads the text on both sides; the measured range starts that far into
        // its layout rectangle. The text rectangle gets the padding on both sides as well, so the
        // caption is drawn whole instead of losing its last characters at the rectangle's edge.
        const float pad = std::max(0.0f, textSize.x - content.x);
        // Example: a content.x of 1 and a measured x of 4 give a pad of 3; a measured width of
        // 50.4 then makes the width at least int(50.4 + 6 + 2) = 58.
        textRect.width = std::max(textRect.width, static_cast<float>(static_cast<int>(
                                                      textSize.width + 2 * pad + 2)));
    }
    // Pressed shifts both rectangles by adjustRectF(1, 1, 0, 0) before the offset hook sees them.
    if (current == StatePressed) {
        adjustRectF(1, 1, 0, 0, textRect);
        adjustRectF(1, 1, 0, 0, iconRect);
    }
    Word noFocusCue = 0;
    // A nonzero answer from the offset hook suppresses the focus cue drawn at the end.
    if (auto offsetText = hookOf<OffsetTextHook>(self, ButtonOffsetText))
        noFocusCue = offsetText(self, &ps, current, &textRect, &iconRect);
    if (icon) {
        drawImageUnscaled(graphics, icon, &iconRect);
        releaseImage(&icon);
    }
    if (units > 0 && b->font) {
        std::uint32_t colour = b->textColor;
        // Adaptive colour keeps the text colour's alpha and picks white over a dark area, black
        // otherwise: 0xD2000000 over a dark area becomes 0xD2FFFFFF. Without bounds the area
        // counts as light.
        if (b->adaptiveColor) {
            const bool dark = b->base.bounds && isAreaDark(ps.window, *b->base.bounds);
            colour = (b->textColor & 0xFF000000u) | (dark ? 0x00FFFFFFu : 0u);
        }
        drawText(graphics, textRect, b->caption, b->font, colour, b->stringFormat, b->textEffect,
                 b->textEffectColor, true);
    }
    // The content clip is removed before the focus cue, which lies two pixels inside the area.
    resetClip(graphics);
    // The cue is drawn only when the host names this button as its focus-cue control.
    if (!noFocusCue && ps.host && getFocusCueControl(ps.host) == self)
        drawBorder(graphics, Ex_RectF{2, 2, w - 4, h - 5}, 4);
    endControlPaint(self, ps);
}

}  // namespace button

void releaseButtonBaseMembers(Ex_ButtonBase& button) {
    releaseControlMembers(button.base);
    // The format and own font of a button the destroy message never reached: one whose create was
    // refused, or a copy that was never created.
    releaseFontAndFormat(button);
    // Each field is nulled after release, so no field keeps a freed block.
    rt::release(button.caption);
    button.caption = nullptr;
    rt::release(button.iconBytes);
    button.iconBytes = nullptr;
}

void duplicateButtonBaseMembers(Ex_ButtonBase& copy) {
    duplicateControlMembers(copy.base);
    // The copy starts out sharing the original's blocks and handles; each owned one is replaced
    // here by its own duplicate, while the default font stays shared.
    copy.caption = copyByteBlock(copy.caption);
    copy.iconBytes = copyByteBlock(copy.iconBytes);
    if (ownsFont(copy)) {
        // The field is cleared before cloning, so the copy does not keep the original's handle if
        // the clone writes nothing.
        Gdiplus::GpFont* font = copy.font;
        copy.font = nullptr;
        gp::GdipCloneFont(font, &copy.font);
    }
    if (Gdiplus::GpStringFormat* format = copy.stringFormat) {
        copy.stringFormat = nullptr;
        gp::GdipCloneStringFormat(format, &copy.stringFormat);
    }
}

void fillButtonBaseSlots(Operation* slots) {
    // The shared control slots are filled first; the button's handler then goes into the same slot
    // as the shared message handler, replacing it, and slots 61 onward are left to the derived
    // class.
    fillControlBaseSlots(slots);
    slots[ButtonHandleMessage] = op(&button::handleMessage);
    slots[ButtonCreate] = op(&button::create);
    slots[ButtonCaption] = op(&button::caption);
    slots[ButtonCaptionW] = op(&button::captionW);
    slots[ButtonTextColor] = op(&button::textColor);
    slots[ButtonTextEffect] = op(&button::textEffect);
    slots[ButtonFontName] = op(&button::fontName);
    slots[ButtonFontStyle] = op(&button::fontStyle);
    slots[ButtonFontSize] = op(&button::fontSize);
    slots[ButtonFont] = op(&button::font);
    slots[ButtonStringFormat] = op(&button::stringFormat);
    slots[ButtonTextEffectColor] = op(&button::textEffectColor);
    slots[ButtonRounded] = op(&button::rounded);
    slots[ButtonAdaptiveColor] = op(&button::adaptiveColor);
    slots[ButtonIconBytes] = op(&button::iconBytes);
    slots[ButtonIconPlacement] = op(&button::iconPlacement);
    slots[ButtonIconOffsetX] = op(&button::iconOffsetX);
    slots[ButtonIconOffsetY] = op(&button::iconOffsetY);
    slots[ButtonIconGap] = op(&button::iconGap);
    slots[ButtonDeleteFont] = op(&button::deleteFont);
    slots[ButtonPaint] = op(&button::paint);
}

}  // namespace ex
