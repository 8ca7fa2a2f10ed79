/*
 * Implements the label control class: its class table, message handler, property accessors, paint
 * routine and the release, clone and build routines of its record. create stores the font, string
 * format, colours and text, then makes the window through control::createControl. WM_CREATE
 * measures the text through the LabelUpdateTextSize slot. Setters store a value and request a
 * redraw, and font and text changes measure again first. Internal calls go through class slots
 * with callMethod, so a class built on this table can replace them. The label deletes its font
 * only when it is not the module's default font, and it always owns its string format.
 */
#include "ui_controls/label.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/memory.h"
#include "ui_controls/control_base.h"
#include "ui_controls/string_format.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/composition.h"
#include "ui_host/drawing.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// Used by storeText when a text change asks for a transition but gives no step count or period;
// paint passes the values to control::transition.
constexpr int kDefaultTransitionSteps = 5;
constexpr int kDefaultTransitionPeriod = 60;   // ms
constexpr float kDefaultFontSize = 12;
// A backGradient value for which paint fills no background; any other value goes to
// fillGradientRect as a LinearGradientMode.
constexpr std::int32_t kNoBackground = -1;

// Null when the handle or the object it points at is null; every entry point below then returns
// its empty value (0, null or -1).
Ex_Label* labelOf(Handle self) { return self && *self ? static_cast<Ex_Label*>(*self) : nullptr; }

Gdiplus::GpFont* defaultFontOf(const void* object) {
    const UiModule* module = moduleOf(object);
    return module ? module->defaultFont : nullptr;
}

// The label's own font, one that it deletes: anything but the revision's default font.
bool ownsFont(const Ex_Label* l) { return l->fontHandle && l->fontHandle != defaultFontOf(l); }

// Used by create and releaseLabelMembers. It leaves both handles null, so a later create or
// release does not delete them a second time. The default font is only forgotten, never deleted.
void releaseFontAndFormat(Ex_Label* l) {
    if (ownsFont(l)) gp::GdipDeleteFont(l->fontHandle);
    l->fontHandle = nullptr;
    if (l->formatHandle) gp::GdipDeleteStringFormat(l->formatHandle);
    l->formatHandle = nullptr;
}

// Byte-for-byte equality of two blocks: the lengths must match, and two blocks of zero length
// compare equal without their data being read.
bool sameBytes(const rt::ByteBlock* a, const rt::ByteBlock* b) {
    const std::size_t length = rt::byteLength(a);
    return length == rt::byteLength(b) &&
           (length == 0 || std::memcmp(byteBlockData(a), byteBlockData(b), length) == 0);
}

// The empty text: no block, or one whose first unit is the NUL.
bool isEmptyText(const rt::ByteBlock* wide) {
    // A block shorter than one wchar_t counts as empty. The first unit is copied out with memcpy
    // rather than read through a cast, so the data needs no particular alignment.
    if (rt::byteLength(wide) < sizeof(wchar_t)) return true;
    wchar_t first = 0;
    std::memcpy(&first, byteBlockData(wide), sizeof first);
    return first == 0;
}

// A stored setting that changes the look: set, then repaint.
template <class T>
Word lookSetting(Handle self, T Ex_Label::*field, Word value, Word given) {
    // Setting casts the Word to the field's type and only requests a redraw, without measuring
    // again. Font and text changes alter the measured size, so they go through replaceFont or
    // storeText instead.
    Ex_Label* l = labelOf(self);
    if (!l) return 0;
    if (given) {
        l->*field = static_cast<T>(value);
        control::requestRedraw(self);
    }
    return static_cast<Word>(l->*field);
}

// Takes a new font in place of the current one: the current one is deleted unless it is the same
// or the default font; then measures again and repaints.
void replaceFont(Handle self, Ex_Label* l, Gdiplus::GpFont* font) {
    // Deleting while the old handle is still in fontHandle lets deleteFont apply its default-font
    // check. Passing the current font again skips the deletion, so the label never frees a font
    // that it keeps.
    if (font != l->fontHandle) label::deleteFont(self);
    l->fontHandle = font;
    // Goes through the class slot, so a replacement updateTextSize runs; the measured textHeight
    // drives vertical placement in paint.
    callMethod(self, LabelUpdateTextSize);
    control::requestRedraw(self);
}

// A font of the current face, size and style with one of them changed; null when GDI+ makes none, and
// the label then keeps the font it has.
void changeFont(Handle self, const char* face, std::optional<float> size, std::optional<int> style) {
    Ex_Label* l = labelOf(self);
    const UiModule* module = moduleOf(l);
    if (!module) return;
    // The current face is read only when no face is given, and it is released after createFont.
    // Example: fontSize(14) keeps the face and style and asks for size 14.
    rt::TextValue currentFace = face ? nullptr : getFontFaceName(l->fontHandle);
    Gdiplus::GpFont* font = createFont(*module, face ? face : currentFace,
                                       size.value_or(getFontSize(l->fontHandle)),
                                       style.value_or(getFontStyle(l->fontHandle)));
    rt::release(currentFace);
    // When createFont fails, the old font stays and nothing is repainted.
    if (font) replaceFont(self, l, font);
}

// An accessor of the string format: set (then repaint) or read.
Word formatSetting(Handle self, Word (*access)(Gdiplus::GpStringFormat*, Word, Word), Word value,
                   Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return 0;
    // The accessor makes the GDI+ call: on a set it returns the given value, and on a read it
    // returns the current one or 0.
    const Word answer = access(l->formatHandle, value, given);
    if (given) control::requestRedraw(self);
    return answer;
}

// Stores a new text (UTF-16, already converted; the label takes `wide`) as `text` and `textW` do.
void storeText(Handle self, rt::ByteBlock* wide, Word kind, Word kindGiven, Word steps,
               Word stepsGiven, Word period, Word periodGiven) {
    // With a transition kind, the text is stored even when it is unchanged, steps default to 5 and
    // the period to 60 ms, and the pending flag makes the next paint start the transition. Without
    // a kind, an identical text is released and nothing is repainted.
    Ex_Label* l = labelOf(self);
    if (kindGiven) {
        l->textTransitionPending = 1;
        control::transitionKind(self, kind, 1);
        l->textTransitionSteps = stepsGiven ? static_cast<std::int32_t>(steps) : kDefaultTransitionSteps;
        l->textTransitionPeriod =
            periodGiven ? static_cast<std::int32_t>(period) : kDefaultTransitionPeriod;
    } else {
        l->textTransitionPending = 0;
        if (sameBytes(wide, l->textUtf16)) {
            rt::release(wide);
            return;
        }
    }
    // The label owns `wide` from here on; the old block is released only after the comparison
    // above has used it.
    rt::release(l->textUtf16);
    l->textUtf16 = wide;
    callMethod(self, LabelUpdateTextSize);
    control::requestRedraw(self);
}

// Where the text goes inside the inner rectangle r (the paint rectangle less 2 pixels each side).
Ex_RectF textRectangle(const Ex_Label* l, const Ex_RectF& r, const Ex_RectF& paintRect,
                       Gdiplus::GpGraphics* graphics) {
    // Multi-line text keeps the inner rectangle's position and width, but its height is the full
    // paint height plus one font line plus 3; the clip set in paint limits what shows.
    if (l->multiLine) {
        Ex_RectF rect = r;
        rect.height = paintRect.height + getFontHeight(graphics, l->fontHandle) + 3;
        return rect;
    }
    const float textHeight = static_cast<float>(l->textHeight);
    float y = r.y;
    // 0 places the text at the top, 2 pixels down; 1 centres it; 2 places it at the bottom, 2
    // pixels up; any other value leaves it at r.y. Example: r.y = 2, r.height = 26, textHeight =
    // 16 and centred gives y = 2 + 5 = 7.
    switch (l->verticalAlign) {
    case 0: y += 2; break;
    case 1: y += (r.height - textHeight) / 2; break;
    case 2: y += r.height - textHeight - 2; break;
    default: break;
    }
    // Each coordinate is truncated toward zero to a whole pixel, and the height is the measured
    // text height rather than the rectangle's height.
    return Ex_RectF{static_cast<float>(static_cast<int>(r.x)), static_cast<float>(static_cast<int>(y)),
                    static_cast<float>(static_cast<int>(r.width)),
                    static_cast<float>(static_cast<int>(textHeight))};
}

// The colour of the text: field 31, or black or white by the background behind an adaptive label
// with the alpha of field 31.
std::uint32_t textColourOf(const Ex_Label* l) {
    // Adaptive colour needs the bounds to probe the background, so without them the stored colour
    // is used. Example: textColor 0x80FF0000 gives 0x80FFFFFF over a dark area and 0x80000000 over
    // a light one.
    if (!l->adaptiveColor || !l->base.bounds) return l->textColor;
    const Ex_RectF bounds = *l->base.bounds;
    const std::uint32_t alpha = l->textColor & 0xFF000000u;
    return isAreaDark(l->base.window, bounds) ? alpha | 0x00FFFFFFu : alpha;
}

// The base table supplies the shared slots, release, clone and handleMessage; each label slot is
// filled here, and callMethod on those slots dispatches through this table.
ClassTable<LabelSlotCount> labelTable(UiModule& module) {
    auto table = controlClassTable<LabelSlotCount>(module, "Ex_Label", op(&releaseLabelMembers),
                                                   op(&cloneLabel), &label::handleMessage);
    table.slots[LabelUpdateTextSize] = op(&label::updateTextSize);
    table.slots[LabelCreate] = op(&label::create);
    table.slots[LabelText] = op(&label::text);
    table.slots[LabelTextW] = op(&label::textW);
    table.slots[LabelTextColor] = op(&label::textColor);
    table.slots[LabelTextEffectColor] = op(&label::textEffectColor);
    table.slots[LabelBackColor] = op(&label::backColor);
    table.slots[LabelBackColor2] = op(&label::backColor2);
    table.slots[LabelBackGradient] = op(&label::backGradient);
    table.slots[LabelFontName] = op(&label::fontName);
    table.slots[LabelFontStyle] = op(&label::fontStyle);
    table.slots[LabelFontSize] = op(&label::fontSize);
    table.slots[LabelTrimming] = op(&label::trimming);
    table.slots[LabelFormatFlags] = op(&label::formatFlags);
    table.slots[LabelFont] = op(&label::font);
    table.slots[LabelStringFormat] = op(&label::stringFormat);
    table.slots[LabelAlignment] = op(&label::alignment);
    table.slots[LabelMultiLine] = op(&label::multiLine);
    table.slots[LabelVerticalAlign] = op(&label::verticalAlign);
    table.slots[LabelTextEffect] = op(&label::textEffect);
    table.slots[LabelBorderColor] = op(&label::borderColor);
    table.slots[LabelAdaptiveColor] = op(&label::adaptiveColor);
    table.slots[LabelDeleteFont] = op(&label::deleteFont);
    table.slots[LabelPaint] = op(&label::paint);
    table.slots[LabelAdjustTextRect] = op(&label::adjustTextRect);
    table.slots[LabelFilterMessage] = op(&label::filterMessage);
    table.slots[LabelAfterCreate] = op(&label::afterCreate);
    return table;
}

}  // namespace

// One table per UI revision; tableFor picks the table that matches the module when a label is
// built.
ClassTable<LabelSlotCount> labelClassTables[2] = {labelTable(uiRevision1), labelTable(uiRevision2)};

namespace label {

// The filterMessage hook sees every message first, and any answer other than -1 is returned at
// once, skipping the default handling. Otherwise the function returns -1 after its own handling.
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam) {
    Ex_Label* l = labelOf(self);
    if (!l) return -1;
    const Word filtered = callMethod(self, LabelFilterMessage, reinterpret_cast<Word>(control),
                                     message, wParam, lParam);
    if (filtered != -1) return filtered;
    switch (message) {
    case WM_CREATE:
        callMethod(self, LabelUpdateTextSize);
        callMethod(self, LabelAfterCreate, reinterpret_cast<Word>(control));
        break;
    // Frees the text, an owned font and the format but keeps the record, so create can run on the
    // same object again.
    case WM_DESTROY:
        rt::release(l->textUtf16);
        l->textUtf16 = nullptr;
        l->textEffectColor = 0;
        callMethod(self, LabelDeleteFont);
        if (l->formatHandle) gp::GdipDeleteStringFormat(l->formatHandle);
        l->formatHandle = nullptr;
        break;
    case WM_PAINT:
        callMethod(self, LabelPaint, reinterpret_cast<Word>(control));
        break;
    case Ex_MsgFocusIn:
    case Ex_MsgFocusOut:
        // A focus change repaints only a focusable label; create makes labels non-focusable.
        if (control::focusable(self)) callMethod(self, LabelPaint, reinterpret_cast<Word>(control));
        break;
    case Ex_MsgResized:
        callMethod(self, LabelUpdateTextSize);
        break;
    case Ex_MsgBackgroundChanged:
        if (l->adaptiveColor) callMethod(self, LabelPaint, reinterpret_cast<Word>(control));
        break;
    // Clears the label's transition state and resets the base transition to 0 steps and a 0
    // period, so later paints do not restart it.
    case Ex_MsgTransitionEnd:
        l->textTransitionPending = 0;
        l->textTransitionPeriod = 0;
        l->textTransitionSteps = 0;
        control::transition(self, 0, 1, 0, 1);
        break;
    default:
        break;
    }
    return -1;
}

void updateTextSize(Handle self) {
    Ex_Label* l = labelOf(self);
    if (!l) return;
    Gdiplus::GpGraphics* graphics = l->base.graphics;
    Ex_RectF bounds{};
    // Multi-line text is measured in an empty layout rectangle. Single-line text is measured in
    // the control's bounds limited to one font line's height. Both results are rounded to whole
    // pixels.
    if (l->multiLine) {
        const Ex_RectF unlimited{};
        measureText(graphics, l->textUtf16, l->fontHandle, l->formatHandle, &unlimited, &bounds);
    } else {
        Ex_RectF layout = l->base.bounds ? *l->base.bounds : Ex_RectF{};
        layout.height = getFontHeight(graphics, l->fontHandle);
        measureText(graphics, l->textUtf16, l->fontHandle, l->formatHandle, &layout, &bounds);
    }
    l->textWidth = static_cast<std::int32_t>(std::lround(bounds.width));
    l->textHeight = static_cast<std::int32_t>(std::lround(bounds.height));
}

Handle create(Handle self, HWND parent, Word x, Word y, Word width, Word height, const char* text,
              const LabelCreateArgs* args) {
    Ex_Label* l = labelOf(self);
    UiModule* module = moduleOf(l);
    if (!l || !module) return nullptr;
    const LabelCreateArgs none;
    const LabelCreateArgs& a = args ? *args : none;

    // A label created again (after a refusal) starts from its new settings.
    releaseFontAndFormat(l);
    // With no font argument, the label shares the module's default font, which it never deletes.
    // Otherwise a missing face comes from the default font, a missing size becomes 12 and a
    // missing style becomes 0.
    if (!a.fontFace && !a.fontSize && !a.fontStyle) {
        l->fontHandle = module->defaultFont;
    } else {
        rt::TextValue defaultFace = a.fontFace ? nullptr : getFontFaceName(module->defaultFont);
        l->fontHandle = createFont(*module, a.fontFace ? a.fontFace : defaultFace,
                                   a.fontSize.value_or(kDefaultFontSize), a.fontStyle.value_or(0));
        rt::release(defaultFace);
    }
    l->multiLine = a.multiLine;
    // setFormatFlags replaces the whole flag set, so for a multi-line label the no-wrap flag given
    // here is dropped.
    l->formatHandle = createControlFormat(*module, kFormatNoWrap, static_cast<Word>(a.alignment),
                                          static_cast<Word>(a.trimming), 0);
    if (l->multiLine) setFormatFlags(l->formatHandle, kFormatMultiLine, 1);
    // Vertical alignment always starts centred, whatever the arguments say.
    l->verticalAlign = 1;
    l->backGradient = a.backGradient;
    l->backColor = a.backColor;
    l->backColor2 = a.backColor2;
    l->textEffect = a.textEffect;
    l->borderColor = a.border;
    // Releases any text left from an earlier create before storing the new one.
    rt::release(l->textUtf16);
    l->textUtf16 = utf16FromText(text);
    l->textColor = a.textColor.value_or(argbFromColour(0, 210));
    l->textEffectColor = a.textEffectColor;
    l->adaptiveColor = a.adaptiveColor;
    l->textTransitionPending = 0;
    l->textTransitionPeriod = 0;
    l->textTransitionSteps = 0;

    // Each Word is narrowed to int32 before the float conversion, so a negative position passed as
    // a Word keeps its sign.
    const Ex_RectF bounds{static_cast<float>(static_cast<std::int32_t>(x)),
                          static_cast<float>(static_cast<std::int32_t>(y)),
                          static_cast<float>(static_cast<std::int32_t>(width)),
                          static_cast<float>(static_cast<std::int32_t>(height))};
    control::ControlOptions options;
    options.visible = a.visible.value_or(true);
    options.focusable = false;
    return control::createControl(self, parent, &bounds, CtlLabel, &options);
}

rt::TextValue text(Handle self, const char* value, Word given, Word kind, Word kindGiven, Word steps,
                   Word stepsGiven, Word period, Word periodGiven) {
    Ex_Label* l = labelOf(self);
    if (!l) return nullptr;
    // text converts between the program's text and UTF-16 in both directions. textW takes UTF-16
    // blocks, terminates the given one with a NUL unit, and returns a copy of the stored block.
    if (given)
        storeText(self, utf16FromText(value), kind, kindGiven, steps, stepsGiven, period, periodGiven);
    return textFromUtf16(l->textUtf16);
}

rt::ByteBlock* textW(Handle self, const rt::ByteBlock* value, Word given, Word kind, Word kindGiven,
                     Word steps, Word stepsGiven, Word period, Word periodGiven) {
    Ex_Label* l = labelOf(self);
    if (!l) return nullptr;
    if (given)
        storeText(self, terminatedUtf16Copy(value), kind, kindGiven, steps, stepsGiven, period,
                  periodGiven);
    return copyByteBlock(l->textUtf16);
}

Word textColor(Handle self, Word argb, Word given) {
    return lookSetting(self, &Ex_Label::textColor, argb, given);
}
Word textEffectColor(Handle self, Word argb, Word given) {
    return lookSetting(self, &Ex_Label::textEffectColor, argb, given);
}
Word backColor(Handle self, Word argb, Word given) {
    return lookSetting(self, &Ex_Label::backColor, argb, given);
}
Word backColor2(Handle self, Word argb, Word given) {
    return lookSetting(self, &Ex_Label::backColor2, argb, given);
}
Word backGradient(Handle self, Word value, Word given) {
    return lookSetting(self, &Ex_Label::backGradient, value, given);
}

rt::TextValue fontName(Handle self, const char* face, Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return nullptr;
    if (given) changeFont(self, face, std::nullopt, std::nullopt);
    return getFontFaceName(l->fontHandle);
}

Word fontStyle(Handle self, Word style, Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return 0;
    if (given) changeFont(self, nullptr, std::nullopt, static_cast<int>(style));
    return getFontStyle(l->fontHandle);
}

Word fontSize(Handle self, Word size, Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return 0;
    if (given) changeFont(self, nullptr, static_cast<float>(size), std::nullopt);
    return static_cast<Word>(getFontSize(l->fontHandle));
}

Word trimming(Handle self, Word value, Word given) {
    return formatSetting(self, &setFormatTrimming, value, given);
}
Word formatFlags(Handle self, Word value, Word given) {
    return formatSetting(self, &setFormatFlags, value, given);
}
Word alignment(Handle self, Word value, Word given) {
    return formatSetting(self, &formatAlignment, value, given);
}

// The label takes the given font as its own and deletes it later unless it is the default font;
// the old font is deleted first.
Gdiplus::GpFont* font(Handle self, Gdiplus::GpFont* value, Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return nullptr;
    if (given) replaceFont(self, l, value);
    return l->fontHandle;
}

Gdiplus::GpStringFormat* stringFormat(Handle self, Gdiplus::GpStringFormat* value, Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return nullptr;
    if (given) {
        // The old format is deleted unless it is the one given; the new format then belongs to the
        // label, and release and WM_DESTROY delete it.
        if (l->formatHandle && l->formatHandle != value) gp::GdipDeleteStringFormat(l->formatHandle);
        l->formatHandle = value;
        callMethod(self, LabelUpdateTextSize);
        control::requestRedraw(self);
    }
    return l->formatHandle;
}

Word multiLine(Handle self, Word value, Word given) {
    Ex_Label* l = labelOf(self);
    if (!l) return 0;
    if (given) {
        // Sets the flags and repaints but does not measure again; the size is updated at the next
        // Ex_MsgResized, text, font or format change.
        l->multiLine = static_cast<std::int32_t>(value);
        setFormatFlags(l->formatHandle, value ? kFormatMultiLine : kFormatNoWrap, 1);
        control::requestRedraw(self);
    }
    return l->multiLine;
}

Word verticalAlign(Handle self, Word value, Word given) {
    return lookSetting(self, &Ex_Label::verticalAlign, value, given);
}
Word textEffect(Handle self, Word value, Word given) {
    return lookSetting(self, &Ex_Label::textEffect, value, given);
}
Word borderColor(Handle self, Word value, Word given) {
    return lookSetting(self, &Ex_Label::borderColor, value, given);
}
Word adaptiveColor(Handle self, Word value, Word given) {
    return lookSetting(self, &Ex_Label::adaptiveColor, value, given);
}

void deleteFont(Handle self) {
    Ex_Label* l = labelOf(self);
    // Does nothing for a label without a font or for one that uses the default font.
    if (!l || !ownsFont(l)) return;
    gp::GdipDeleteFont(l->fontHandle);
    l->fontHandle = nullptr;
}

void paint(Handle self, Handle control) {
    Ex_Label* l = labelOf(self);
    if (!l) return;
    // paint may draw into another control's handle, but the settings it uses always come from
    // self.
    const Handle target = control ? control : self;
    // A pending text transition is started on every paint until Ex_MsgTransitionEnd clears the
    // flag.
    if (l->textTransitionPending == 1)
        control::transition(target, static_cast<Word>(l->textTransitionSteps), 1,
                            static_cast<Word>(l->textTransitionPeriod), 1);
    Ex_PaintState state{};
    beginControlPaint(target, state, nullptr, true);
    Gdiplus::GpGraphics* graphics = state.graphics;
    const Ex_RectF& rect = state.rect;
    if (graphics) {
        // The background goes first: drawn over the border it would hide its top and left edges.
        if (l->backGradient != kNoBackground)
            fillGradientRect(graphics, rect, l->backColor, l->backColor2,
                             static_cast<Gdiplus::LinearGradientMode>(l->backGradient));
        // A borderColor of zero means no border is drawn.
        if (l->borderColor) drawBorder(graphics, rect, static_cast<std::uint32_t>(l->borderColor));
        // An empty text skips both the text and the focus cue.
        if (!isEmptyText(l->textUtf16)) {
            Ex_RectF inner = rect;
            // The inner rectangle is 2 pixels in from each edge. Example: a rect of 0, 0, 100, 30
            // gives 2, 2, 96, 26.
            adjustRectF(2, 2, -4, -4, inner);
            setClipRect(graphics, inner, Gdiplus::CombineModeReplace);
            const std::uint32_t colour = textColourOf(l);
            Ex_RectF textRect = textRectangle(l, inner, rect, graphics);
            // The LabelAdjustTextRect hook may move the rectangle before drawing; the default hook
            // leaves it unchanged.
            callMethod(self, LabelAdjustTextRect, reinterpret_cast<Word>(&textRect), 1);
            drawText(graphics, textRect, l->textUtf16, l->fontHandle, colour, l->formatHandle,
                     l->textEffect, l->textEffectColor, true);
            resetClip(graphics);
            // The focus cue is drawn after the clip is reset, so it covers the whole rectangle and
            // not just the inner one.
            if (state.host && getFocusCueControl(state.host) == l->base.self)
                drawBorder(graphics, rect, 4);
        }
    }
    // Runs even when no graphics was obtained, closing whatever beginControlPaint opened.
    endControlPaint(target, state);
}

// Empty hooks reached through their slots, which a class built on this table can replace. The -1
// from filterMessage lets handleMessage carry on with its default handling.
void adjustTextRect(Handle, Ex_RectF*, Word) {}
Word filterMessage(Handle, Handle, Word, Word, Word) { return -1; }
void afterCreate(Handle, Handle) {}

}  // namespace label

// Returns 0 for a null font or when GDI+ reports failure.
float getFontHeight(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font) {
    Gdiplus::REAL height = 0;
    if (!font || gp::GdipGetFontHeight(font, graphics, &height) != Gdiplus::Ok) return 0;
    return height;
}

namespace {
// Setting with a null format does nothing but still returns the given value. Reading returns 0 for
// a null format or a failed GDI+ call.
template <class T, class Setter, class Getter>
Word formatAccess(Gdiplus::GpStringFormat* format, Word value, Word given, Setter set, Getter get) {
    if (given) {
        if (format) set(format, static_cast<T>(value));
        return value;
    }
    T current{};
    if (!format || get(format, &current) != Gdiplus::Ok) return 0;
    return static_cast<Word>(current);
}
}  // namespace

Word formatAlignment(Gdiplus::GpStringFormat* format, Word value, Word given) {
    return formatAccess<Gdiplus::StringAlignment>(format, value, given, gp::GdipSetStringFormatAlign,
                                                  gp::GdipGetStringFormatAlign);
}
Word setFormatTrimming(Gdiplus::GpStringFormat* format, Word value, Word given) {
    return formatAccess<Gdiplus::StringTrimming>(format, value, given,
                                                 gp::GdipSetStringFormatTrimming,
                                                 gp::GdipGetStringFormatTrimming);
}
Word setFormatFlags(Gdiplus::GpStringFormat* format, Word value, Word given) {
    return formatAccess<INT>(format, value, given, gp::GdipSetStringFormatFlags,
                             gp::GdipGetStringFormatFlags);
}

// Releases the base members first, then the text, an owned font and the format; it always returns
// 0.
Word releaseLabelMembers(void* object) {
    auto* l = static_cast<Ex_Label*>(object);
    releaseControlMembers(l->base);
    rt::release(l->textUtf16);
    l->textUtf16 = nullptr;
    releaseFontAndFormat(l);
    return 0;
}

// After the word-for-word copy, each owned pointer is replaced by a copy: the base members, the
// text, an owned font and the format. A shared default font stays shared, and a failed GDI+ clone
// leaves that handle null.
void* cloneLabel(void* object) {
    const auto* source = static_cast<const Ex_Label*>(object);
    auto* copy = static_cast<Ex_Label*>(rt::allocate(sizeof(Ex_Label)));
    *copy = *source;
    duplicateControlMembers(copy->base);
    copy->textUtf16 = copyByteBlock(copy->textUtf16);
    if (ownsFont(source)) {
        copy->fontHandle = nullptr;
        gp::GdipCloneFont(source->fontHandle, &copy->fontHandle);
    }
    if (source->formatHandle) {
        copy->formatHandle = nullptr;
        gp::GdipCloneStringFormat(source->formatHandle, &copy->formatHandle);
    }
    return copy;
}

// Built with the module's label table and given its bounds records; the text, font and format stay
// as buildObject leaves them until create runs.
void* buildLabel(UiModule& module) {
    auto* label = buildObject<Ex_Label>(tableFor(labelClassTables, module));
    buildControlMembers(label->base);
    return label;
}

}  // namespace ex
