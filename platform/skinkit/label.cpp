// LabelEx: a line of text over the window's background, optionally styled as a link.
#include "child_control.h"
#include "kit_common.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/skinkit/skinkit.h"

namespace skin {

namespace {

constexpr LabelSkin kPlainLabel{RGB(51, 51, 51), false, RGB(51, 51, 51)};

class SkinLabel final : public detail::ChildControl {
public:
    explicit SkinLabel(const rt::ControlSite& site)
        : ChildControl(site),
          skin_(site.source->skin ? *static_cast<const LabelSkin*>(site.source->skin) : kPlainLabel),
          text_(rt::wideFromText(site.source->text)) {}
    ~SkinLabel() override { rt::release(text_); }

    bool create() { return createWindow(0); }

    bool readProperty(int property, rt::Value& out) override {
        if (property != PropLabelVisible) return false;
        readVisible(out);
        return true;
    }

    bool writeProperty(int property, const rt::Value& value) override {
        return property == PropLabelVisible && writeVisible(value);
    }

protected:
    bool onMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message != WM_LBUTTONDOWN) return false;
        result = 0;
        const rt::UnitRef unit = unit_;
        rt::raiseControlEvent(unit, EventLeftButtonDown);   // the label may be gone now
        return true;
    }

    // A label that nobody listens to lets the pointer through to the window (which drags by it);
    // one that reacts to presses shows the hand.
    bool passesPointerThrough() const override { return source_.events.empty(); }
    HCURSOR cursor() const override { return LoadCursorW(nullptr, IDC_HAND); }
    void hoverChanged() override {
        if (skin_.link) redraw();
    }

    void draw(HDC dc, const RECT& size) override {
        if (!text_ || !*text_) return;
        const bool lit = skin_.link && hovered();
        RECT textRect = size;
        HGDIOBJ oldFont = SelectObject(dc, detail::textFont(lit));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, lit ? skin_.hoverText : skin_.text);
        DrawTextW(dc, text_, -1, &textRect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(dc, oldFont);
    }

private:
    const LabelSkin& skin_;
    wchar_t* text_;
};

}  // namespace

const rt::ControlKind LabelEx{"LabelEx", detail::makeControl<SkinLabel>};

}  // namespace skin
