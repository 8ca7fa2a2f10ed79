/*
 * Routes the host window's mouse and key messages to its windowless controls and to the owner's
 * event routines, and keeps the host's hover, press, capture and focus records. handleMouse finds
 * the deepest control under the point with controlFromPoint and sends leave and enter when the
 * hover changes. A left press goes to pressAt, which may set the capture; during a capture every
 * mouse message goes to followCapture and the pressed control, and a release becomes a click only
 * over that control. handleKey and handleMnemonic let the focused control answer first, then fall
 * back to Tab, Enter, Space and hot keys. After each delivery a handle is checked again with live
 * before it is used.
 */
#include "host_input.h"

#include <commctrl.h>

#include <string>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/runtime/value_array.h"
#include "ui_host/control_fields.h"
#include "ui_host/host_wndproc.h"
#include "ui_host/object_model.h"
#include "ui_host/private_messages.h"
#include "ui_host/redraw_queue.h"

namespace ex {

namespace {

// Caption buttons take clicks but never the focus: both isCandidateForTab and setFocus reject this
// type.
constexpr Word kCaptionButtonType = 1;
constexpr Word kControlTipText = -1;   // updateTooltip: the control's own tip text

// What Tab may move to: any non-zero visible, focusable, not disabled and not a caption button.
bool isCandidateForTab(Handle control) {
    const Ex_Control* c = controlOf(control);
    return c && c->visible != 0 && c->focusable != 0 && c->type != kCaptionButtonType && c->disabled != 1;
}

// Visible (field 4 is 1) and enabled (field 5 is 0): what Enter, Space and mnemonic keys click.
bool shownAndEnabled(Handle control) {
    const Ex_Control* c = controlOf(control);
    return c && c->visible == 1 && c->disabled == 0;
}

// The host's event routines (fields 54-63): (window, control, wParam, lParam, the control's type).
void callRoutine(const Ex_Host* h, Operation routine, Handle control, Word wParam, Word lParam) {
    // The window handle comes first, so every routine sees the host window whatever the control.
    // The type comes from getControlType, which gives 0 for a null control, as the mouse-enter
    // routine gets when nothing is under the pointer.
    callAddress(routine, reinterpret_cast<Word>(h->window), reinterpret_cast<Word>(control), wParam,
                lParam, getControlType(control));
}

// A control that is still in the host's tree (events may have destroyed or released it, or the whole
// window).
bool live(Handle host, Handle control) { return controlOf(control) && isHostControl(host, control); }

// The system's move and size loops run until the left button is released; started without a pressed
// button they would wait for a click instead.
bool leftButtonPressed() {
    // GetAsyncKeyState reads the physical button, so with swapped buttons the primary button is
    // VK_RBUTTON. Bit 0x8000 is set while it is down at the moment of the call.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

void startWindowMove(HWND window) {
    // WM_NCLBUTTONDOWN with HTCAPTION makes the default procedure run its move loop as if the
    // caption were pressed; SendMessageW returns only when that loop ends.
    if (leftButtonPressed()) SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void toggleMaximize(HWND window) {
    // Posted, so the maximise or restore runs after the current mouse message is handled; IsZoomed
    // picks which of the two.
    PostMessageW(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
}

// Depth-first search along each sibling chain and into every child chain. It visits the whole tree
// in the worst case, and live runs it for each check.
bool chainHolds(Handle first, Handle target) {
    for (Handle c = first; c; c = nextSiblingOf(c)) {
        if (c == target) return true;
        if (Handle child = getFirstChild(c); child && chainHolds(child, target)) return true;
    }
    return false;
}

// The top-level control above a control: field 3 until it is 0 or the host's window.
Handle topLevelOf(const Ex_Host* h, Handle control) {
    // Climbs until the parent is 0 or the window itself. For a button in a panel in a group whose
    // parent is the window: button, then panel, then group, which is returned.
    for (Handle parent = getControlParent(control);
         parent && reinterpret_cast<HWND>(parent) != h->window; parent = getControlParent(control))
        control = parent;
    return control;
}

// Only the low byte counts and only ASCII A-Z are lowered, so 'K' (0x4B) and 'k' (0x6B) match,
// while other bytes must be equal.
unsigned char foldCase(Word character) {
    const auto byte = static_cast<unsigned char>(character & 0xFF);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Tab: the next candidate among the top-level controls after the focused control's top-level
// ancestor, wrapping around once.
void focusNextTopLevel(Handle host, Ex_Host* h) {
    const Handle focused = h->focusedControl;
    const Handle start = focused ? focused : h->firstChild;
    if (!start) return;
    const Handle ancestor = topLevelOf(h, start);
    // The count bounds the walk so each top-level control is visited at most once, and the loop
    // ends even when none qualifies.
    int count = 0;
    for (Handle c = h->firstChild; c; c = nextSiblingOf(c)) ++count;
    // After the last top-level control the walk wraps to the first.
    Handle candidate = ancestor == h->lastChild ? h->firstChild : nextSiblingOf(ancestor);
    for (int i = 0; i < count && candidate; ++i) {
        // Reaching the focused control itself, which happens only when it is top level, ends the
        // walk with no change.
        if (candidate == focused) return;
        if (isCandidateForTab(candidate)) {
            // byKeyboard and given are both 1, so the new control also shows the focus cue.
            if (candidate != h->focusedControl) host::setFocus(host, candidate, 1, 1);
            return;
        }
        const Handle next = nextSiblingOf(candidate);
        candidate = next ? next : h->firstChild;
    }
}

// The end of a capture, or a message during it: everything goes to the pressed control.
void followCapture(Handle host, Ex_Host* h, Word message, Word wParam, Word lParam, int x, int y) {
    // Moves and other messages during the capture go to the pressed control alone, whatever is
    // under the pointer.
    if (message != WM_LBUTTONUP) {
        if (live(host, h->pressedControl))
            dispatchControlEvent(h->pressedControl, message, reinterpret_cast<Word>(h->pressedControl),
                                 lParam);
        return;
    }
    // The release ends the capture before anyone hears of it: a control or routine that runs a nested
    // message loop (a popup menu opened by a click) finds the host without a capture, so a release
    // inside that loop is no second click.
    Handle pressed = h->pressedControl;
    h->capturing = 0;
    h->pressedControl = nullptr;
    if (live(host, pressed)) dispatchControlEvent(pressed, message, reinterpret_cast<Word>(pressed), lParam);
    if (live(host, pressed)) callRoutine(h, h->mouseUpHandler, pressed, wParam, lParam);
    if (GetCapture() == h->window) ReleaseCapture();
    // The point is tested again after the handlers ran, since they may have moved or removed
    // controls.
    const Handle hit = controlFromPoint(h->lastChild, x, y);
    if (!live(host, pressed)) pressed = nullptr;
    h->hoveredControl = live(host, hit) ? hit : nullptr;
    // A click needs the release over the control that was pressed. Pressing a button and releasing
    // off it gives no click: the button is left and the control under the pointer is entered.
    if (pressed && hit == pressed) {
        dispatchControlEvent(hit, Ex_MsgClick, reinterpret_cast<Word>(pressed), lParam);
        if (live(host, hit)) callRoutine(h, h->clickHandler, hit, wParam, lParam);
    } else if (pressed && controlOf(pressed)->visible == 1) {
        dispatchControlEvent(pressed, Ex_MsgMouseLeave, wParam, reinterpret_cast<Word>(hit));
        if (live(host, pressed)) callRoutine(h, h->mouseLeaveHandler, pressed, wParam, lParam);
        if (live(host, hit)) dispatchControlEvent(hit, Ex_MsgMouseEnter, wParam, reinterpret_cast<Word>(pressed));
        // The enter routine runs even when nothing is hit, then with control 0.
        callRoutine(h, h->mouseEnterHandler, live(host, hit) ? hit : nullptr, wParam, lParam);
        host::updateTooltip(host, hit, kControlTipText);
    }
    // The enter handlers may have removed the hit control; the hover record must not keep a gone
    // handle.
    if (h->hoveredControl == hit && !live(host, hit)) h->hoveredControl = nullptr;
}

// A left button-down outside a capture: focus, capture and the window's own reactions.
void pressAt(Handle host, Ex_Host* h, Handle hit, Word wParam, Word lParam, int y) {
    const HWND window = h->window;
    // The window takes the keyboard focus on every left press, on the background too.
    focusWindow(window);
    const bool doubleClick = wParam == Ex_DoubleClickCode;
    if (!hit) {
        if (doubleClick) {
            // A double click on empty background within the top 30 pixels toggles maximise when
            // the style has a maximise button, then starts a move if the button is still down.
            if (y < 30 && (h->style & StyleMaximizeButton)) {
                toggleMaximize(window);
                startWindowMove(window);
            }
        } else if (h->dragMove == 1) {
            startWindowMove(window);
        }
        return;
    }
    // A control captures when it answers Ex_MsgWantCapture with anything but -1, or, after -1,
    // when it is focusable. A control that does not capture gets no mouse-down routine and no
    // focus.
    const bool captures = dispatchControlEvent(hit, Ex_MsgWantCapture, 0, 0) != -1 ||
                          (live(host, hit) && controlOf(hit)->focusable == 1);
    if (captures && live(host, hit)) {
        callRoutine(h, h->mouseDownHandler, hit, wParam, lParam);
        if (live(host, hit)) {
            h->capturing = 1;
            h->pressedControl = hit;
            // The focus record changes before the focus-out and focus-in events, so their handlers
            // already see the new control; the cue is cleared because the mouse, not the keyboard,
            // moved the focus.
            if (controlOf(hit)->focusable == 1 && hit != h->focusedControl) {
                const Handle old = h->focusedControl;
                h->focusedControl = hit;
                h->focusCueControl = nullptr;
                if (live(host, old)) {
                    dispatchControlEvent(old, Ex_MsgFocusOut, wParam, reinterpret_cast<Word>(hit));
                    if (live(host, old)) callRoutine(h, h->blurHandler, old, wParam, lParam);
                }
                if (live(host, hit)) {
                    dispatchControlEvent(hit, Ex_MsgFocusIn, wParam, reinterpret_cast<Word>(old));
                    if (live(host, hit)) callRoutine(h, h->focusHandler, hit, wParam, lParam);
                }
            }
            if (doubleClick && live(host, hit)) callRoutine(h, h->doubleClickHandler, hit, wParam, lParam);
            // capturing is read again: a handler, or a release handled in a nested loop, may
            // already have ended the capture, and then the mouse is not captured.
            if (h->capturing && live(host, hit)) SetCapture(window);
        }
    } else if (!captures && doubleClick && (h->style & StyleTitle) &&
               (h->style & StyleMaximizeButton) && hit == reinterpret_cast<Handle>(&h->title)) {
        toggleMaximize(window);
        startWindowMove(window);
    }
    // The background move also follows a press on a control that did not capture.
    if (h->capturing == 0 && h->dragMove == 1) startWindowMove(window);
}

}  // namespace

namespace host {

Word updateTooltip(Handle host, Handle control, Word text) {
    Ex_Host* h = hostOf(host);
    if (!h || !h->toolInfo || !live(host, control)) return 0;
    Ex_ToolInfo* tool = h->toolInfo;
    // The tool is always deleted first, so an empty text or a control without tip text leaves no
    // tip showing.
    sendToolMessage(h->tooltipWindow, TTM_DELTOOLW, *tool);
    const Ex_Control* c = controlOf(control);
    // -1 reads the control's tip text (field 11); any other value is taken as the address of a
    // text.
    const char* shown = text == kControlTipText ? c->tipText : reinterpret_cast<const char*>(text);
    if (!shown || !*shown) return 0;
    sendToolMessage(h->tooltipWindow, TTM_ADDTOOLW, *tool);
    // rectFromRectF writes the control's edges into the tool in place; the copy it returns is
    // freed at once.
    if (c->bounds) rt::release(rectFromRectF(*c->bounds, tool->rect));
    // The tool owns its text: the new copy replaces the old one, which is freed.
    rt::TextValue copy = rt::copyText(shown);
    rt::release(tool->text);
    tool->text = copy;
    // The tool was added again before its rectangle and text were stored, so these two messages
    // bring the tooltip's record up to date.
    sendToolMessage(h->tooltipWindow, TTM_NEWTOOLRECTW, *tool);
    sendToolMessage(h->tooltipWindow, TTM_UPDATETIPTEXTW, *tool);
    return 0;
}

Word handleMnemonic(Handle host, Word message, Word wParam, Word lParam) {
    Ex_Host* h = hostOf(host);
    if (!h) return 0;
    // The focused control always sees WM_SYSCHAR first; its answer does not stop the hot-key
    // search.
    dispatchControlEvent(h->focusedControl, message, wParam, lParam);
    const unsigned char key = foldCase(wParam);
    // The first live, visible, enabled control whose key folds to the same byte is clicked.
    // Entries of controls that are gone or hidden are skipped, not removed.
    for (std::size_t i = 0; i < rt::arrayCount(h->hotKeys); ++i) {
        const auto* entry = reinterpret_cast<const Ex_HotKey*>(rt::arrayItems(h->hotKeys)[i]);
        if (!entry || foldCase(entry->key) != key) continue;
        const Handle control = entry->control;
        if (!live(host, control) || !shownAndEnabled(control)) continue;
        dispatchControlEvent(control, Ex_MsgClick, 0, 0);
        if (live(host, control)) callRoutine(h, h->clickHandler, control, wParam, lParam);
        return 1;
    }
    return 0;
}

Word handleKey(Handle host, Word message, Word wParam, Word lParam) {
    Ex_Host* h = hostOf(host);
    if (!h) return 0;
    const Handle focused = h->focusedControl;
    const Word answer = dispatchControlEvent(focused, message, wParam, lParam);
    // A focused control that answers anything but -1 consumes the key. With no focused control the
    // key always falls through.
    if (focused && answer != -1) return 0;
    if (wParam == VK_TAB) {
        focusNextTopLevel(host, h);
    } else if (wParam == VK_RETURN || wParam == VK_SPACE) {
        const Handle target = h->focusedControl;
        if (!live(host, target) || !shownAndEnabled(target)) return 0;
        dispatchControlEvent(target, Ex_MsgClick, 0, 0);
        if (live(host, target)) callRoutine(h, h->clickHandler, target, 0, 0);
    }
    return 0;
}

Word setHotKey(Handle host, Handle control, Word key) {
    Ex_Host* h = hostOf(host);
    // Returns 1 on every path, also when the host is not found.
    if (!h) return 1;
    if (!h->hotKeys) h->hotKeys = rt::makeArray();
    const std::size_t count = rt::arrayCount(h->hotKeys);
    std::intptr_t* items = rt::arrayItems(h->hotKeys);
    std::size_t index = 0;
    while (index < count && reinterpret_cast<const Ex_HotKey*>(items[index])->control != control) ++index;
    if (key) {
        if (index < count) {
            reinterpret_cast<Ex_HotKey*>(items[index])->key = static_cast<std::int32_t>(key);
        } else {
            auto* entry = static_cast<Ex_HotKey*>(rt::allocate(sizeof(Ex_HotKey)));
            entry->control = control;
            entry->key = static_cast<std::int32_t>(key);
            rt::arrayAppend(h->hotKeys, reinterpret_cast<std::intptr_t>(entry));
        }
    } else if (index < count) {
        // Removal copies every other item into a new array of count - 1, then frees the entry and
        // the old array. With entries A, B, C, removing B leaves A, C.
        rt::ValueArray* rest = rt::makeArray(count - 1);
        std::intptr_t* kept = rt::arrayItems(rest);
        for (std::size_t i = 0, j = 0; i < count; ++i)
            if (i != index) kept[j++] = items[i];
        rt::release(reinterpret_cast<void*>(items[index]));
        rt::release(h->hotKeys);
        h->hotKeys = rest;
    }
    return 1;
}

Word handleMouse(Handle host, Word message, Word wParam, Word lParam) {
    Ex_Host* h = hostOf(host);
    // busy is 1 while paintAll builds the picture and while a fade-in runs; mouse messages then
    // are dropped.
    if (!h || h->busy == 1) return 0;
    // The resize border comes first: a point in the border zone never reaches a control.
    if (handleResizeBorder(host, message, lParam) == 1) return 0;
    const int x = lowWordSigned(lParam);
    const int y = highWordSigned(lParam);
    if (h->capturing == 1) {
        followCapture(host, h, message, wParam, lParam, x, y);
        return 0;
    }
    Handle hit = controlFromPoint(h->lastChild, x, y);
    const Handle hovered = h->hoveredControl;
    // The leave goes to a visible, live hovered control before the new message is handled. The hit
    // is checked again, since leave handlers may have removed it.
    if (hovered && hovered != hit && live(host, hovered) && controlOf(hovered)->visible == 1) {
        dispatchControlEvent(hovered, Ex_MsgMouseLeave, wParam, reinterpret_cast<Word>(hit));
        if (live(host, hovered)) callRoutine(h, h->mouseLeaveHandler, hovered, wParam, lParam);
        if (!live(host, hit)) hit = nullptr;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
        pressAt(host, h, hit, wParam, lParam, y);
        break;
    case WM_MOUSEMOVE:
        // Enter is sent only when the hover changes, with the former hovered control as lParam.
        if (h->hoveredControl != hit) {
            dispatchControlEvent(hit, Ex_MsgMouseEnter, wParam, reinterpret_cast<Word>(h->hoveredControl));
            callRoutine(h, h->mouseEnterHandler, live(host, hit) ? hit : nullptr, wParam, lParam);
            updateTooltip(host, hit, kControlTipText);
        }
        break;
    case WM_RBUTTONDOWN:
        callRoutine(h, h->rightDownHandler, hit, wParam, lParam);
        break;
    case WM_RBUTTONUP:
        callRoutine(h, h->rightUpHandler, hit, wParam, lParam);
        break;
    default:
        break;
    }
    // Last, the raw message itself goes to the hit control, after the routines and the left-press
    // handling.
    if (live(host, hit)) dispatchControlEvent(hit, message, wParam, lParam);
    h->hoveredControl = live(host, hit) ? hit : nullptr;
    return 0;
}

Word handleResizeBorder(Handle host, Word message, Word lParam) {
    Ex_Host* h = hostOf(host);
    // Only for a resizable, non-maximised host of known size, outside a capture, and only for
    // moves and left presses.
    if (!h || h->resizable != 1 || h->capturing != 0 || !h->size ||
        (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN) || IsZoomed(h->window))
        return 0;
    const int zone = resizeHitTest(lParam, h->size->width, h->size->height);
    if (!zone) return 0;
    // Entering the border zone ends the hover, so the control under the border is left.
    if (const Handle hovered = h->hoveredControl) {
        dispatchControlEvent(hovered, Ex_MsgMouseLeave, 0, 0);
        h->hoveredControl = nullptr;
    }
    // SC_SIZE + zone asks the default procedure for a sizing loop from that edge: zone
    // WMSZ_BOTTOMRIGHT (8) sends SC_SIZE + 8. It is sent only while the button is still down.
    if (message == WM_LBUTTONDOWN && leftButtonPressed())
        SendMessageW(h->window, WM_SYSCOMMAND, SC_SIZE + zone, 0);
    // 1 also for moves, so a pointer over the border never hovers a control.
    return 1;
}

// Getter and setter in one: value is stored only when given is non-zero; the current value is
// returned.
Word dragMove(Handle host, Word value, Word given) {
    Ex_Host* h = hostOf(host);
    if (!h) return 0;
    if (given) h->dragMove = static_cast<std::int32_t>(value);
    return h->dragMove;
}

Word setFocus(Handle host, Handle control, Word byKeyboard, Word given) {
    Ex_Host* h = hostOf(host);
    if (!h || !live(host, control)) return 0;
    const Ex_Control* c = controlOf(control);
    if (c->disabled != 0 || c->visible != 1 || c->focusable != 1 || c->type == kCaptionButtonType ||
        control == h->focusedControl)
        return 0;
    const Handle old = h->focusedControl;
    // The focus record changes before any event, so the focus-out handler sees the new control;
    // the cue is cleared first and set again only for a keyboard focus.
    h->focusedControl = control;
    h->focusCueControl = nullptr;
    if (live(host, old))
        sendControlEvent(old, Ex_MsgFocusOut, 0, reinterpret_cast<LPARAM>(control));
    if (!live(host, control)) return 0;
    // The cue is set only when byKeyboard is given and non-zero.
    if (given && byKeyboard) h->focusCueControl = control;
    sendControlEvent(control, Ex_MsgFocusIn, 0, reinterpret_cast<LPARAM>(old));
    return 0;
}

}  // namespace host

void fillHostInputSlots(ClassTable<HostSlotCount>& table) {
    table.slots[HostUpdateTooltip] = op(&host::updateTooltip);
    table.slots[HostHandleMnemonic] = op(&host::handleMnemonic);
    table.slots[HostHandleKey] = op(&host::handleKey);
    table.slots[HostSetHotKey] = op(&host::setHotKey);
    table.slots[HostHandleMouse] = op(&host::handleMouse);
    table.slots[HostHandleResizeBorder] = op(&host::handleResizeBorder);
    table.slots[HostDragMove] = op(&host::dragMove);
    table.slots[HostSetFocus] = op(&host::setFocus);
}

// Walks backwards from the last sibling, so a later sibling, drawn over earlier ones by
// drawAllControls, wins where they overlap. Hidden and disabled controls are skipped with their
// children, so a control beneath them can be hit. A hit control whose children miss the point is
// itself returned.
Handle controlFromPoint(Handle last, int x, int y) {
    for (Handle handle = last; controlOf(handle); handle = controlOf(handle)->prevSibling) {
        const Ex_Control* c = controlOf(handle);
        if (c->visible != 1 || c->disabled != 0) continue;
        if (!c->bounds || !rectContainsPoint(*c->bounds, x, y)) continue;
        const Handle deeper = controlFromPoint(c->lastChild, x, y);
        return deeper ? deeper : handle;
    }
    return nullptr;
}

// With x 10 and width 20: points 10 to 29 are inside and 30 is not.
Word rectContainsPoint(const Ex_RectF& rect, int x, int y) {
    const double left = rect.x, top = rect.y;
    return x >= left - 1e-7 && y >= top - 1e-7 && x < left + rect.width - 1e-7 &&
           y < top + rect.height - 1e-7;
}

// The cast to short sign-extends, so 0xFFFF becomes -1, as for a point left of the window during a
// capture.
int lowWordSigned(Word value) { return static_cast<short>(value & 0xFFFF); }
// An arithmetic shift of the low 32 bits keeps the sign of the high word.
int highWordSigned(Word value) { return static_cast<std::int32_t>(value) >> 16; }

void focusWindow(HWND window) {
    const HWND focused = GetFocus();
    if (focused == window) return;
    // The window that held the focus is sent WM_KILLFOCUS before SetFocus is called.
    if (focused) SendMessageW(focused, WM_KILLFOCUS, 0, 0);
    SetFocus(window);
}

int resizeHitTest(Word lParam, int width, int height) {
    const int x = lowWordSigned(lParam);
    const int y = highWordSigned(lParam);
    const bool nearRight = x >= width - 9;
    const bool nearBottom = y >= height - 9;
    int zone = 0;
    // Top strip first, then bottom, then the sides, so corners win. For a 400 × 300 window, point
    // (395, 295) has x ≥ 391 and y ≥ 291: WMSZ_BOTTOMRIGHT, cursor IDC_SIZENWSE.
    if (y < 8) zone = x < 10 ? WMSZ_TOPLEFT : nearRight ? WMSZ_TOPRIGHT : WMSZ_TOP;
    else if (nearBottom) zone = x < 10 ? WMSZ_BOTTOMLEFT : nearRight ? WMSZ_BOTTOMRIGHT : WMSZ_BOTTOM;
    else if (x < 8) zone = WMSZ_LEFT;
    else if (nearRight) zone = WMSZ_RIGHT;
    const wchar_t* cursor = nullptr;
    switch (zone) {
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMRIGHT: cursor = IDC_SIZENWSE; break;
    case WMSZ_TOPRIGHT:
    case WMSZ_BOTTOMLEFT: cursor = IDC_SIZENESW; break;
    case WMSZ_TOP:
    case WMSZ_BOTTOM: cursor = IDC_SIZENS; break;
    case WMSZ_LEFT:
    case WMSZ_RIGHT: cursor = IDC_SIZEWE; break;
    default: break;
    }
    if (cursor) SetCursor(LoadCursorW(nullptr, cursor));
    return zone;
}

Handle getControlParent(Handle control) {
    const Ex_Control* c = controlOf(control);
    return c ? c->parent : nullptr;
}

Word getControlType(Handle control) {
    const Ex_Control* c = controlOf(control);
    return c ? c->type : 0;
}

Ex_Rect* rectFromRectF(const Ex_RectF& rect, Ex_Rect& target) {
    // The casts truncate: x 10.7 with width 5.6 gives left 10 and right 16 (from 16.3).
    target.left = static_cast<std::int32_t>(rect.x);
    target.top = static_cast<std::int32_t>(rect.y);
    target.right = static_cast<std::int32_t>(rect.x + rect.width);
    target.bottom = static_cast<std::int32_t>(rect.y + rect.height);
    return static_cast<Ex_Rect*>(copyRectFromAddress(&target));
}

void sendToolMessage(HWND tooltip, UINT message, const Ex_ToolInfo& tool) {
    // The wide text must live until SendMessageW returns, since the record's text points into it.
    const std::wstring text = rt::wideString(tool.text);
    TOOLINFOW info{};
    info.cbSize = tool.size;
    info.uFlags = tool.flags;
    info.hwnd = tool.window;
    info.uId = tool.toolId;
    info.rect = {tool.rect.left, tool.rect.top, tool.rect.right, tool.rect.bottom};
    info.hinst = tool.instance;
    // A null text stays null rather than becoming an empty string.
    info.lpszText = tool.text ? const_cast<wchar_t*>(text.c_str()) : nullptr;
    info.lParam = tool.appValue;
    SendMessageW(tooltip, message, 0, reinterpret_cast<LPARAM>(&info));
}

bool isHostControl(Handle host, Handle control) {
    const Ex_Host* h = hostOf(host);
    // Control 0 is never on the host.
    return h && control && chainHolds(h->firstChild, control);
}

void drainPendingControlMessages(HWND window) {
    MSG message;
    // PM_REMOVE takes each queued message of these two kinds for this window and frees the block
    // it carries; other messages stay in the queue.
    for (UINT carrying : {UINT{Ex_MsgEvent}, UINT{Ex_MsgPostedInvalidate}})
        while (PeekMessageW(&message, window, carrying, carrying, PM_REMOVE))
            releaseCarriedBlock(message.message, message.lParam);
}

}  // namespace ex
