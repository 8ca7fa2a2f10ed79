// ButtonEx, ImagebuttonEx and ChoiceboxEx: pressable controls drawn from a strip of cells.
#include <windows.h>
#include <windowsx.h>

#include "child_control.h"
#include "kit_common.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/skinkit/skinkit.h"
#include "skin_image.h"

namespace skin {

namespace {

using detail::ChildControl;

// How a kind uses the common button: which properties it has (-1: none) and what a click does.
struct Behaviour {
    // Property numbers that the kind answers to. A value of -1 can never match, because
    // readProperty and writeProperty reject negative numbers first.
    int caption;
    int disabled;
    int selected;
    int visible;
    // When set, a click flips selected_ before `clicked` is raised.
    bool flipsOnClick;
};
constexpr Behaviour kButton{PropButtonCaption, PropButtonDisabled, -1, -1, false};
constexpr Behaviour kImagebutton{-1, -1, PropImagebuttonSelected, PropImagebuttonVisible, false};
constexpr Behaviour kChoicebox{-1, -1, PropChoiceboxChecked, PropChoiceboxVisible, true};

// The largest cell index in the set, used to check the set against the strip. For example, normal
// 0, hover 2, pressed 1 and disabled -1 give 2.
int highestCell(const CellSet& cells) {
    int highest = cells.normal;
    for (int cell : {cells.hover, cells.pressed, cells.disabled})
        if (cell > highest) highest = cell;
    return highest;
}

// Serves all three kinds, which differ only in their Behaviour. The button draws the strip cell
// that matches its state, then its caption and focus cue.
class SkinButton final : public ChildControl {
public:
    SkinButton(const rt::ControlSite& site, const Behaviour& behaviour)
        : ChildControl(site), behaviour_(behaviour),
          skin_(static_cast<const ButtonSkin*>(site.source->skin)) {}
    ~SkinButton() override { rt::release(caption_); }

    // The strip holds image width divided by control width cells. For example, a 300-pixel image
    // on a 75-pixel control gives 4 cells, numbered 0 to 3, so a skin that names cell 4 fails
    // here.
    bool create() {
        if (!skin_ || !image_.load(skin_->image) || source_.rect.width <= 0) return false;
        // Every cell the skin names must lie inside the strip.
        const int cells = image_.width() / source_.rect.width;
        // Normal must be a real cell because draw falls back to it. The other cells may be -1 for
        // absent, since highestCell checks only the upper bound.
        if (skin_->cells.normal < 0 || skin_->selectedCells.normal < 0 ||
            highestCell(skin_->cells) >= cells || highestCell(skin_->selectedCells) >= cells)
            return false;
        // Only kinds with a caption keep one; for the others caption_ stays null and draw skips
        // the text.
        if (behaviour_.caption >= 0) caption_ = rt::wideFromText(source_.text);
        // The starting selection comes from the skin only for kinds that have a selected property.
        if (behaviour_.selected >= 0) selected_ = skin_->selected;
        return createWindow(WS_TABSTOP);
    }

    bool readProperty(int property, rt::Value& out) override {
        if (property < 0) return false;
        if (property == behaviour_.caption) {
            // A button without a caption reads as an empty text.
            out = rt::Value{rt::ValueKind::Text, 0, rt::textFromWide(caption_ ? caption_ : L"")};
        } else if (property == behaviour_.disabled) {
            out = rt::integerValue(IsWindowEnabled(hwnd_) ? 0 : 1);
        } else if (property == behaviour_.selected) {
            out = rt::integerValue(selected_ ? 1 : 0);
        } else if (property == behaviour_.visible) {
            readVisible(out);
        } else {
            return false;
        }
        return true;
    }

    bool writeProperty(int property, const rt::Value& value) override {
        if (property < 0) return false;
        if (property == behaviour_.caption) {
            if (value.kind != rt::ValueKind::Text) return false;
            rt::release(caption_);
            caption_ = rt::wideFromText(value.text);
            redraw();
            return true;
        }
        if (property == behaviour_.disabled) {
            bool disabled = false;
            if (!detail::flagFrom(value, disabled)) return false;
            // Focus and any press or capture are given up before the window is disabled, so a
            // disabled button keeps neither.
            if (disabled && focused()) SetFocus(parent_);
            if (disabled) cancelPress();
            EnableWindow(hwnd_, disabled ? FALSE : TRUE);
            redraw();
            return true;
        }
        if (property == behaviour_.selected) {
            if (!detail::flagFrom(value, selected_)) return false;
            redraw();
            return true;
        }
        if (property == behaviour_.visible) {
            // Hiding ends any press before writeVisible checks and applies the value.
            if (value.kind == rt::ValueKind::Integer && value.number == 0) cancelPress();
            return writeVisible(value);
        }
        return false;
    }

protected:
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        result = 0;
        switch (message) {
        case WM_LBUTTONDOWN:
            // Capture lets the release be seen even outside the control. pointerInside_ then
            // decides whether the pressed cell shows.
            SetFocus(hwnd_);
            SetCapture(hwnd_);
            mousePressed_ = true;
            pointerInside_ = true;
            redraw();
            return true;
        case WM_MOUSEMOVE:
            // Redraws only when the pointer crosses the edge during a press.
            if (mousePressed_ && pointerInside_ != hovered()) {
                pointerInside_ = hovered();
                redraw();
            }
            return true;
        case WM_LBUTTONUP: {
            // A release without a press that started here is swallowed.
            if (!mousePressed_) return true;
            RECT client;
            GetClientRect(hwnd_, &client);
            const bool over = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0;
            // The press state and capture are cleared before click, because click's handler may
            // end the control. The WM_CAPTURECHANGED sent by ReleaseCapture then finds no press.
            mousePressed_ = false;
            ReleaseCapture();
            redraw();
            if (over) click();   // the control may be gone now
            return true;
        }
        case WM_CAPTURECHANGED:
            if (mousePressed_) {
                mousePressed_ = false;
                redraw();
            }
            return true;
        case WM_KEYDOWN:
            // Bit 30 of lParam is set on auto-repeat, so holding a key does not press again. For
            // Enter this means one click per key press.
            if (wParam == VK_SPACE && !(lParam & 0x40000000)) {
                keyPressed_ = true;
                redraw();
                return true;
            }
            if (wParam == VK_RETURN && !(lParam & 0x40000000)) {
                click();
                return true;
            }
            return false;
        case WM_KEYUP:
            // Space clicks on release only when it was pressed here. Losing focus clears
            // keyPressed_, so a Space released elsewhere does not click.
            if (wParam == VK_SPACE && keyPressed_) {
                keyPressed_ = false;
                redraw();
                click();
                return true;
            }
            return false;
        case WM_KILLFOCUS:
            keyPressed_ = false;
            redraw();
            return true;
        default:
            return false;
        }
    }

    // Picks the cell in this order: disabled, then pressed, then hover, then normal. Any absent
    // cell (-1) falls through to the next. For example, a press with pressed -1 and hover 2 draws
    // cell 2.
    void draw(HDC dc, const RECT& size) override {
        const CellSet& cells = selected_ ? skin_->selectedCells : skin_->cells;
        const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
        const bool pressed = (mousePressed_ && pointerInside_) || keyPressed_;
        int cell = cells.normal;
        if (!enabled) {
            if (cells.disabled >= 0) cell = cells.disabled;
        } else if (pressed && cells.pressed >= 0) {
            cell = cells.pressed;
        } else if ((pressed || hovered()) && cells.hover >= 0) {
            cell = cells.hover;
        }
        image_.drawCell(dc, cell, source_.rect.width, size);

        const COLORREF textColour = enabled ? skin_->text : skin_->disabledText;
        if (caption_ && *caption_) {
            RECT textRect = size;
            // The caption moves down 1 pixel while pressed.
            if (pressed) OffsetRect(&textRect, 0, 1);
            HGDIOBJ oldFont = SelectObject(dc, detail::textFont());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, textColour);
            DrawTextW(dc, caption_, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(dc, oldFont);
        }
        if (focused() && detail::focusCuesShown()) drawFocusCue(dc, size, textColour);
    }

private:
    // A dotted frame inside the control in the caption's colour (3 pixels in, or on the edge of a
    // small control).
    static void drawFocusCue(HDC dc, const RECT& size, COLORREF colour) {
        RECT cue = size;
        // A control of 40 by 20 pixels or less gets its frame on the edge; larger ones get it 3
        // pixels in.
        const int inset = (size.right > 40 && size.bottom > 20) ? 3 : 0;
        InflateRect(&cue, -inset, -inset);
        LOGBRUSH brush{BS_SOLID, colour, 0};
        // PS_ALTERNATE sets every other pixel, which gives the dotted look.
        HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, cue.left, cue.top, cue.right, cue.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }

    // Capture is released only while this control still holds it.
    void cancelPress() {
        keyPressed_ = false;
        if (mousePressed_) {
            mousePressed_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
        }
    }

    // Raises `clicked`; a check box flips its tick first. The handler may end the control: nothing
    // of the object is touched after the event.
    void click() {
        if (behaviour_.flipsOnClick) {
            selected_ = !selected_;
            redraw();
        }
        const rt::UnitRef unit = unit_;
        rt::raiseControlEvent(unit, EventClicked);
    }

    const Behaviour& behaviour_;
    const ButtonSkin* skin_;
    detail::SkinImage image_;
    wchar_t* caption_ = nullptr;
    bool selected_ = false;
    bool mousePressed_ = false;   // pressed by the mouse, capture held
    bool pointerInside_ = false;  // the pointer over the control while pressed
    bool keyPressed_ = false;     // Space held on the focused control
};

// Each Behaviour gives a separate instance of this function, so every kind has its own plain
// function pointer to make its buttons.
template <const Behaviour& behaviour>
rt::Control* make(const rt::ControlSite& site) {
    return detail::makeControl<SkinButton>(site, behaviour);
}

}  // namespace

const rt::ControlKind ButtonEx{"ButtonEx", make<kButton>};
const rt::ControlKind ImagebuttonEx{"ImagebuttonEx", make<kImagebutton>};
const rt::ControlKind ChoiceboxEx{"ChoiceboxEx", make<kChoicebox>};

}  // namespace skin
