#include "ui_host/host_wndproc.h"

#include <cwchar>
#include <set>

#include "platform/runtime/memory.h"
#include "platform/runtime/value_array.h"
#include "ui_host/composition.h"
#include "ui_host/control_fields.h"
#include "ui_host/control_args.h"
#include "ui_host/host.h"
#include "ui_host/host_animation.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/private_messages.h"
#include "ui_host/redraw_queue.h"

namespace ex {

namespace {

// Recomposes and presents one rectangle of a control (a copy, so the control may change it).
void recompose(Ex_Host* host, Handle handle, Handle control, Ex_RectF* Ex_Control::*rectangle) {
    const Ex_Control* c = controlOf(control);
    if (!c || !(c->*rectangle)) return;
    const Ex_RectF copy = *(c->*rectangle);
    blitDirtyRect(host->window, copy, handle, host->bufferGraphics, true);
}

// The windows whose close animation is playing. One thread: a second close request can only come
// from inside the first one's animation.
std::set<HWND>& closingWindows() {
    static std::set<HWND> windows;
    return windows;
}

void minMaxInfo(Ex_Host* host, MINMAXINFO* info) {
    WorkArea area{};
    getWorkArea(area);
    info->ptMaxSize = {area.width + 14, area.height + 14};
    info->ptMaxPosition = {area.left - 7, area.top - 7};
    const auto buttons = static_cast<LONG>(rt::arrayCount(host->captionButtons));
    info->ptMinTrackSize = {buttons * 28 + ((host->style & StyleCloseButton) ? 11 : 0) + 36, 38};
}

void mouseLeft(Ex_Host* host, WPARAM wParam, LPARAM lParam) {
    host->mouseTracking = 0;
    ReleaseCapture();
    if (Handle hovered = host->hoveredControl) {
        dispatchControlEvent(hovered, Ex_MsgMouseLeave, static_cast<Word>(wParam), lParam);
        callAddress(host->mouseLeaveHandler, reinterpret_cast<Word>(host->window),
                    reinterpret_cast<Word>(hovered), 0, 0, getControlType(hovered));
        host->hoveredControl = nullptr;
    }
}

void activated(Handle handle, Ex_Host* host, WPARAM wParam, LPARAM lParam) {
    const auto w = static_cast<Word>(wParam);
    if (LOWORD(wParam) == WA_INACTIVE) {
        dispatchControlEvent(host->hoveredControl, Ex_MsgMouseLeave, w, lParam);
        if (host->capturing == 1) {
            dispatchControlEvent(host->pressedControl, Ex_MsgFocusOut, w, lParam);
            ReleaseCapture();
            host->capturing = 0;
        }
    } else if (Handle pressed = host->pressedControl) {
        // A capture that a deactivation ended gives the focus back once, at the next activation;
        // after that the control is no longer the pressed one.
        if (host->capturing == 0) host->pressedControl = nullptr;
        if (isHostControl(handle, pressed)) dispatchControlEvent(pressed, Ex_MsgFocusIn, w, lParam);
    }
}

LRESULT setText(Ex_Host* host, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = CallWindowProcW(host->oldWndProc, host->window, message, wParam, lParam);
    if ((host->style & StyleTitle) && answer == 1) {
        rt::ByteBlock* text = utf16BytesFromPointer(reinterpret_cast<const wchar_t*>(lParam));
        const Word previous =
            callMethod(addressOf(host->title), kLabelTextWSlot, reinterpret_cast<Word>(text), 1);
        rt::release(reinterpret_cast<void*>(previous));   // textW answers with a copy of the text
        rt::release(text);
    }
    return answer;
}

// The control may have been destroyed since the event was posted: it is delivered only to a control
// that is still in this host's tree. The block is freed either way.
LRESULT deliverEvent(Handle host, WPARAM wParam, LPARAM lParam) {
    auto* block = reinterpret_cast<Ex_EventBlock*>(lParam);
    if (!block) return 0;
    const auto control = reinterpret_cast<Handle>(wParam);
    const Word answer = isHostControl(host, control)
                            ? dispatchControlEvent(control, block->message, block->wParam, block->lParam)
                            : 0;
    freeRawMemory(block);
    return answer;
}

// Ex_MsgMoved: the control in wParam moved; lParam 1 asks for its old and new rectangles.
LRESULT controlMoved(Ex_Host* host, Handle handle, WPARAM wParam, LPARAM lParam) {
    auto control = reinterpret_cast<Handle>(wParam);
    const bool known = isHostControl(handle, control);
    if (known) dispatchControlEvent(control, Ex_MsgMoved, 0, 0);
    if (lParam != 1) return 1;
    if (host->busy == 1) return 0;
    if (known) {
        recompose(host, handle, control, &Ex_Control::previousBounds);
        recompose(host, handle, control, &Ex_Control::bounds);
    }
    return 1;
}

}  // namespace

LRESULT CALLBACK windowProc(Handle handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Ex_Host* host = hostOf(handle);
    HWND window = host->window;
    const auto w = static_cast<Word>(wParam);
    if (host->messageHook) {
        const Word answer = callAddress(host->messageHook, reinterpret_cast<Word>(window), message, w,
                                        lParam);
        if (answer != -1) {
            // The window is going whatever the hook answered; the host leaves it now at the latest.
            if (message == WM_NCDESTROY) detach(handle, window);
            releaseCarriedBlock(message, lParam);   // the receiver's, answered or not
            return answer;
        }
    }

    switch (message) {
    case WM_DESTROY:
    case WM_NCDESTROY:   // when a hook took WM_DESTROY, the host is still attached here
        detach(handle, window);
        break;
    case WM_SIZE:
        handleSize(handle, window, w, lParam);
        break;
    case WM_ACTIVATE:
        activated(handle, host, wParam, lParam);
        break;
    case WM_SETTEXT:
        return setText(host, message, wParam, lParam);
    case WM_PAINT:
        paintFromBackBuffer(window, host->windowDc, host->bufferDc);
        break;
    case WM_CLOSE: {
        // A close request handled between the frames of a close animation (the same request sent
        // twice) is the one already being carried out: it starts no second animation.
        if (closingWindows().contains(window)) return 0;
        // The close animation (field 33, none until one is set) plays before the window is hidden.
        closingWindows().insert(window);
        playCloseAnimation(window, host->bufferDc, host->windowAlpha, host->closeAnimation,
                           host->blurBehind, host->frameStyle);
        closingWindows().erase(window);
        // A message handled between its frames may have destroyed the window: nothing is left to
        // close, and the host (detached with it) is not touched again.
        if (!IsWindow(window)) return 0;
        ShowWindow(window, SW_HIDE);
        break;
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) != window) break;
        if (const Ex_Control* hovered = controlOf(host->hoveredControl); hovered && hovered->cursor)
            SetCursor(hovered->cursor);
        else
            SetCursor(host->cursor);
        return 1;
    case WM_GETMINMAXINFO:
        minMaxInfo(host, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_STYLECHANGED:
        clearWindowStyleBits(window, WS_DLGFRAME);
        clearWindowStyleBits(window, WS_BORDER);
        break;
    case WM_NCCALCSIZE:
        if (wParam) return 1;   // the whole window rectangle stays client area
        break;
    case WM_NCACTIVATE:
        return 1;
    case WM_TIMER:
        if (isHostControl(handle, reinterpret_cast<Handle>(wParam)))
            dispatchControlEvent(reinterpret_cast<Handle>(wParam), WM_TIMER, w, lParam);
        break;
    case WM_SYSCHAR:
        if (callMethod(handle, HostHandleMnemonic, message, w, lParam)) return 0;
        break;
    case WM_KEYDOWN:
        callMethod(handle, HostHandleKey, message, w, lParam);
        break;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_IME_COMPOSITION:
    case WM_COMMAND:
    case WM_MOUSEWHEEL:
        dispatchControlEvent(host->focusedControl, message, w, lParam);
        break;
    case WM_MOUSEMOVE:
        if (!host->mouseTracking) host->mouseTracking = static_cast<std::int32_t>(trackMouse(window, TME_LEAVE));
        callMethod(handle, HostHandleMouse, message, w, lParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        callMethod(handle, HostHandleMouse, message, w, lParam);
        break;
    case WM_LBUTTONDBLCLK:
        // Controls see a double click as a second button-down marked with Ex_DoubleClickCode.
        SendMessageW(window, WM_LBUTTONDOWN, static_cast<WPARAM>(Ex_DoubleClickCode), lParam);
        return 0;
    case WM_MOUSELEAVE:
        mouseLeft(host, wParam, lParam);
        break;
    case Ex_MsgEvent:
        return deliverEvent(handle, wParam, lParam);
    case Ex_MsgSetHotKey:
        return callMethod(handle, HostSetHotKey, w, lParam);
    case Ex_MsgFocusIn:
        if (lParam) callMethod(handle, HostSetFocus, lParam, 0, 1);
        break;
    case Ex_MsgPresent:
        presentLayered(window, host->bufferDc, *host->size);
        break;
    case Ex_MsgInvalidate:
        queueRedraw(handle, reinterpret_cast<const Ex_RectF*>(lParam), w);
        if (w != RedrawAtOnce) break;
        return 0;
    case Ex_MsgPostedInvalidate:
        queueRedraw(handle, reinterpret_cast<const Ex_RectF*>(lParam), w);
        releaseCarriedBlock(message, lParam);
        return 0;
    case Ex_MsgMoved:
        return controlMoved(host, handle, wParam, lParam);
    default:
        break;
    }
    // Passed on at once, also while the redraw queue is flushing: on this one thread a flush in
    // progress can only be further up the call stack, so waiting for it would never end.
    return CallWindowProcW(host->oldWndProc, window, message, wParam, lParam);
}

void queueRedraw(Handle handle, const Ex_RectF* rect, Word mode) {
    Ex_Host* host = hostOf(handle);
    if (!host || !rect) return;
    void* copy = copyRectFromAddress(rect);
    callMethod(addressOf(host->redrawQueue), QueueAdd, reinterpret_cast<Word>(copy), mode, 1);
    rt::release(copy);
}

void sendControlEvent(Handle control, UINT message, WPARAM wParam, LPARAM lParam) {
    const Ex_Control* c = controlOf(control);
    HWND window = c ? c->window : nullptr;
    // Only a host frees the block: without one on the window nothing is built.
    if (!window || !IsWindow(window) || !findHostOfWindow(window)) return;
    auto* block = static_cast<Ex_EventBlock*>(allocRawMemory(sizeof(Ex_EventBlock)));
    if (!block) return;
    *block = {Uint32Field(message), wParam, lParam};
    SendMessageW(window, Ex_MsgEvent, reinterpret_cast<WPARAM>(control), reinterpret_cast<LPARAM>(block));
}

void releaseCarriedBlock(UINT message, LPARAM lParam) {
    if (message == Ex_MsgEvent)
        freeRawMemory(reinterpret_cast<void*>(lParam));
    else if (message == Ex_MsgPostedInvalidate)
        rt::release(reinterpret_cast<void*>(lParam));
}

void paintFromBackBuffer(HWND window, HDC windowDc, HDC bufferDc) {
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    const RECT& r = paint.rcPaint;
    BitBlt(windowDc, r.left, r.top, r.right - r.left, r.bottom - r.top, bufferDc, r.left, r.top, SRCCOPY);
    EndPaint(window, &paint);
}

rt::ByteBlock* utf16BytesFromPointer(const wchar_t* text) {
    if (!text) return nullptr;
    return rt::makeByteBlock(text, (std::wcslen(text) + 1) * sizeof(wchar_t));
}

Word trackMouse(HWND window, DWORD flags) {
    TRACKMOUSEEVENT track{sizeof track, flags, window, 0};
    return TrackMouseEvent(&track) ? 1 : 0;
}

}  // namespace ex
