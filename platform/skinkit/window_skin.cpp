// WindowEx: the skin of the loaded window itself. It paints the artwork as the window's background
// (also for the controls that draw over it, through WM_PRINTCLIENT), drags the window by its
// uncovered background, and keeps the keyboard focus among the controls that can be seen.
#include <windows.h>
#include <windowsx.h>

#include "kit_common.h"
#include "platform/skinkit/skinkit.h"
#include "skin_image.h"

namespace skin {

namespace {

class WindowSkinControl final : public rt::Control {
public:
    explicit WindowSkinControl(const rt::ControlSite& site)
        : window_(site.window), skin_(static_cast<const WindowSkin*>(site.source->skin)) {}
    ~WindowSkinControl() override {
        if (artwork_) DeleteObject(artwork_);
    }

    bool create() {
        detail::SkinImage image;
        if (!skin_ || !image.load(skin_->artwork)) return false;
        artwork_ = image.opaqueBitmap();
        size_ = SIZE{image.width(), image.height()};
        return artwork_ != nullptr;
    }

    bool readProperty(int, rt::Value&) override { return false; }
    bool writeProperty(int, const rt::Value&) override { return false; }

    bool handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            paintBackground(dc);
            EndPaint(window_, &paint);
            result = 0;
            return true;
        }
        case WM_PRINTCLIENT:
            paintBackground(reinterpret_cast<HDC>(wParam));
            result = 0;
            return true;
        case WM_NCHITTEST:
            return hitTest(wParam, lParam, result);
        case WM_KEYDOWN:
            // Keys reach the window itself only while no control has the focus.
            if (wParam != VK_TAB) return false;
            detail::moveFocus(window_, window_, GetKeyState(VK_SHIFT) < 0);
            result = 0;
            return true;
        case WM_ACTIVATE:
            return keepFocus(wParam, result);
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) leaveCutOffControl();
            return false;
        default:
            return false;
        }
    }

private:
    void paintBackground(HDC dc) const {
        RECT client;
        GetClientRect(window_, &client);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, artwork_);
        BitBlt(dc, 0, 0, size_.cx, size_.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        // Beyond the artwork: white.
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        const RECT right{size_.cx, 0, client.right, client.bottom};
        const RECT below{0, size_.cy, size_.cx, client.bottom};
        if (right.left < right.right) FillRect(dc, &right, white);
        if (below.top < below.bottom) FillRect(dc, &below, white);
    }

    // The uncovered background (and controls that let the pointer through) is a caption: pressing
    // the left button there starts the system's move loop. A disabled control is no caption.
    bool hitTest(WPARAM wParam, LPARAM lParam, LRESULT& result) const {
        if (DefWindowProcW(window_, WM_NCHITTEST, wParam, lParam) != HTCLIENT) return false;
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window_, &point);
        HWND child = ChildWindowFromPointEx(window_, point, CWP_SKIPINVISIBLE);
        result = (child && child != window_ && !IsWindowEnabled(child)) ? HTCLIENT : HTCAPTION;
        return true;
    }

    // The control that had the focus gets it back when the window is activated again, unless it can
    // no longer be seen or used.
    bool keepFocus(WPARAM wParam, LRESULT& result) {
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) lastFocus_ = focus;
            return false;
        }
        if (HIWORD(wParam) || !lastFocus_ || !IsWindow(lastFocus_) || !IsChild(window_, lastFocus_) ||
            !IsWindowEnabled(lastFocus_) || !detail::shownInWindow(window_, controlOf(lastFocus_)))
            return false;
        SetFocus(lastFocus_);
        result = 0;
        return true;
    }

    // A control that the window's new size cuts off gives up the focus to the window, as a hidden
    // one does: keys must not reach a control the user cannot see.
    void leaveCutOffControl() const {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus) && !detail::shownInWindow(window_, controlOf(focus)))
            SetFocus(window_);
    }

    // The control (a child of the window) that holds `inner`, a window inside it or itself.
    HWND controlOf(HWND inner) const {
        while (inner && GetParent(inner) != window_) inner = GetParent(inner);
        return inner;
    }

    const HWND window_;
    const WindowSkin* skin_;
    HBITMAP artwork_ = nullptr;
    SIZE size_{};
    HWND lastFocus_ = nullptr;
};

}  // namespace

const rt::ControlKind WindowEx{"WindowEx", detail::makeControl<WindowSkinControl>};

}  // namespace skin
