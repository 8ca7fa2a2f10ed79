// EditboxEx: a real single-line edit control (typing, selection, clipboard, IME and its context
// menu as the system gives them) inside a frame drawn from the skin, which lights up while the edit
// control has the keyboard focus.
#include <windows.h>
#include <commctrl.h>

#include "child_control.h"
#include "kit_common.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/skinkit/skinkit.h"
#include "skin_image.h"

namespace skin {

namespace {

constexpr int kFrameCells = 2;   // normal, focused
constexpr int kTextGap = 2;      // between the frame's stretchable middle and the text

class SkinEditbox final : public detail::ChildControl {
public:
    explicit SkinEditbox(const rt::ControlSite& site)
        : ChildControl(site), skin_(static_cast<const EditboxSkin*>(site.source->skin)) {}

    bool create() {
        if (!skin_ || skin_->cellWidth <= 0 || !frame_.load(skin_->frame) ||
            frame_.width() < kFrameCells * skin_->cellWidth)
            return false;
        return createWindow(WS_TABSTOP | WS_CLIPCHILDREN) && createEdit();
    }

    bool readProperty(int property, rt::Value& out) override {
        if (property != PropEditboxText) return false;
        const int length = GetWindowTextLengthW(edit_);
        auto* wide = static_cast<wchar_t*>(rt::allocate(sizeof(wchar_t) * (length + 1)));
        GetWindowTextW(edit_, wide, length + 1);
        out = rt::Value{rt::ValueKind::Text, 0, rt::textFromWide(wide)};
        rt::release(wide);
        return true;
    }

    bool writeProperty(int property, const rt::Value& value) override {
        if (property != PropEditboxText || value.kind != rt::ValueKind::Text) return false;
        wchar_t* wide = rt::wideFromText(value.text);
        SetWindowTextW(edit_, wide ? wide : L"");
        rt::release(wide);
        UpdateWindow(edit_);
        return true;
    }

protected:
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        result = 0;
        switch (message) {
        case WM_SETFOCUS:
            // Focus given to the box goes on to its edit control; by Tab the whole text is selected.
            SetFocus(edit_);
            if (detail::focusCuesShown()) SendMessageW(edit_, EM_SETSEL, 0, -1);
            return true;
        case WM_LBUTTONDOWN:   // on the frame around the edit control
            SetFocus(edit_);
            return true;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == edit_ &&
                (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS))
                redraw();
            return true;
        case WM_CTLCOLOREDIT:
            SetTextColor(reinterpret_cast<HDC>(wParam), skin_->text);
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            return true;
        default:
            return false;
        }
    }

    HCURSOR cursor() const override { return LoadCursorW(nullptr, IDC_IBEAM); }
    void hoverChanged() override {}

    void draw(HDC dc, const RECT& size) override {
        const int cell = GetFocus() == edit_ ? 1 : 0;
        const RECT cellRect{cell * skin_->cellWidth, 0, (cell + 1) * skin_->cellWidth, frame_.height()};
        frame_.drawNineGrid(dc, cellRect, skin_->nineGrid, size);
    }

private:
    bool createEdit() {
        HFONT font = detail::textFont();
        TEXTMETRICW metrics{};
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);

        // The text sits in the frame's middle, vertically centred.
        const int width = source_.rect.width, height = source_.rect.height;
        const int left = skin_->nineGrid.left + kTextGap;
        const int right = skin_->cellWidth - skin_->nineGrid.right + kTextGap;
        const int lineHeight = metrics.tmHeight > 0 && metrics.tmHeight < height ? metrics.tmHeight : height;
        wchar_t* text = rt::wideFromText(source_.text);
        edit_ = CreateWindowExW(0, L"Edit", text ? text : L"",
                                WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, left, (height - lineHeight) / 2, width - left - right, lineHeight, hwnd_,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        rt::release(text);
        if (!edit_) return false;
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        return SetWindowSubclass(edit_, editProcedure, 0, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    }

    // The edit control's keys that a dialog would take: Tab moves on, Ctrl+A selects the whole text;
    // their characters (and Enter's) are not typed.
    static LRESULT CALLBACK editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
        auto* self = reinterpret_cast<SkinEditbox*>(data);
        switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_TAB) {
                detail::moveFocus(self->parent_, self->hwnd_, GetKeyState(VK_SHIFT) < 0);
                return 0;
            }
            if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
                SendMessageW(edit, EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == '\t' || wParam == '\r' || wParam == '\n' || wParam == 1 /* Ctrl+A */) return 0;
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(edit, editProcedure, 0);
            break;
        default:
            break;
        }
        return DefSubclassProc(edit, message, wParam, lParam);
    }

    const EditboxSkin* skin_;
    detail::SkinImage frame_;
    HWND edit_ = nullptr;
};

}  // namespace

const rt::ControlKind EditboxEx{"EditboxEx", detail::makeControl<SkinEditbox>};

}  // namespace skin
