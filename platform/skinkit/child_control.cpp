/*
 * Base for the kit's child controls. Each object creates one child window of a shared class and is
 * linked to it through GWLP_USERDATA. The shared procedure forwards messages to handleMessage,
 * where a derived class's onMessage comes first. After that come the common hover tracking,
 * cursor, Tab moves, redraws and painting. Painting goes through an off-screen 32-bit bitmap that
 * first receives the parent's image under the control, then the control's own draw.
 */
#include "child_control.h"

#include <windows.h>
#include <windowsx.h>

#include "kit_common.h"

namespace skin::detail {

namespace {
constexpr wchar_t kWindowClass[] = L"Qorv_SkinControl";

bool registerWindowClass(WNDPROC procedure) {
    // Registration happens once per process with the procedure from the first call. An existing
    // class also counts as success, while a failed registration stays failed.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;   // no CS_DBLCLKS: every press is a press
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}
}  // namespace

// The control has no window until createWindow is called.
ChildControl::ChildControl(const rt::ControlSite& site)
    : source_(*site.source), unit_(site.unit), parent_(site.window) {}

ChildControl::~ChildControl() {
    if (hwnd_) {   // only when the window outlives its control
        // User data is cleared first, so the messages sent during DestroyWindow reach only
        // DefWindowProcW and never this half-destroyed object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool ChildControl::createWindow(DWORD style) {
    if (!registerWindowClass(windowProcedure)) return false;
    const rt::Rect& r = source_.rect;
    // The return value is not needed: hwnd_ is set in WM_NCCREATE.
    CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, r.x, r.y,
                    r.width, r.height, parent_, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;   // set by WM_NCCREATE
    // A later control lies over the earlier ones (a label's empty end must not hide the next text).
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

LRESULT CALLBACK ChildControl::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ChildControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        // Messages before WM_NCCREATE find no object and get default handling.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ChildControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    // At WM_NCDESTROY the link is cut and hwnd_ cleared, so the destructor does not destroy the
    // window again and redraw does nothing.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

LRESULT ChildControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A copy of the handle for the default handling at the end.
    HWND hwnd = hwnd_;
    if (message == WM_MOUSEMOVE) trackPointer(lParam);
    if (message == WM_LBUTTONDOWN) showFocusCues(false);
    LRESULT result = 0;
    if (onMessage(message, wParam, lParam, result)) return result;   // may have ended the control

    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        paintBuffered(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        // Paints into a device context that the caller supplies, the same way WM_PAINT does.
        paintBuffered(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the hit to the window beneath, within the same thread.
        if (passesPointerThrough()) return HTTRANSPARENT;
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(cursor());
            return TRUE;
        }
        break;
    case WM_MOUSELEAVE:
        if (hovered_) {
            hovered_ = false;
            hoverChanged();
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            // With Shift held (a negative key state) focus moves backwards.
            moveFocus(parent_, hwnd_, GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        // Repaints so the focus cue and the disabled cell follow the new state.
        redraw();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// hovered_ changes only when the pointer crosses the edge. Each entry asks TrackMouseEvent for one
// WM_MOUSELEAVE, which clears it again.
void ChildControl::trackPointer(LPARAM position) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const bool inside = PtInRect(&client, POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)}) != 0;
    if (inside == hovered_) return;
    hovered_ = inside;
    if (inside) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
    }
    hoverChanged();
}

void ChildControl::paintBuffered(HDC target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // A client area of zero size has nothing to paint.
    if (client.right <= 0 || client.bottom <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    // A negative height makes the bitmap top-down, so row 0 is the top row.
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP buffer = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = buffer ? CreateCompatibleDC(target) : nullptr;
    // Without both the bitmap and the memory context nothing is painted.
    if (!memory) {
        if (buffer) DeleteObject(buffer);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, buffer);

    // The parent's background under the control, then the control's own look.
    FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    POINT origin{0, 0};
    MapWindowPoints(hwnd_, parent_, &origin, 1);
    // Shifts the buffer's origin by the control's place in the parent. For a control at (40, 30),
    // the parent's point (40, 30) lands on the buffer's (0, 0).
    SetWindowOrgEx(memory, origin.x, origin.y, nullptr);
    SendMessageW(parent_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    SetWindowOrgEx(memory, 0, 0, nullptr);
    draw(memory, client);

    // One copy to the screen, so the background and the look appear together.
    BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(buffer);
}

// By default no message is claimed.
bool ChildControl::onMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

HCURSOR ChildControl::cursor() const {
    return LoadCursorW(nullptr, IDC_ARROW);
}

void ChildControl::redraw() {
    if (!hwnd_) return;
    // No erase is asked for, since the buffered paint covers every pixel. UpdateWindow then paints
    // at once.
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

bool ChildControl::writeVisible(const rt::Value& value) {
    bool visible = false;
    if (!flagFrom(value, visible)) return false;
    if (!visible) {
        HWND focus = GetFocus();
        // Focus inside a hidden control moves to the parent.
        if (focus && (focus == hwnd_ || IsChild(hwnd_, focus))) SetFocus(parent_);
        // Clears the hover, so the control does not come back showing a stale hover look.
        hovered_ = false;
    }
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    UpdateWindow(visible ? hwnd_ : parent_);   // the new look now, also inside a long handler
    return true;
}

void ChildControl::readVisible(rt::Value& out) const {
    // The control's own WS_VISIBLE bit, so a control of a hidden window still reads 1.
    out = rt::integerValue((GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) ? 1 : 0);
}

}  // namespace skin::detail
