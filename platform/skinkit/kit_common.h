// What the kit's controls share: the text font, keyboard focus between controls, flag values.
#pragma once
#include <windows.h>

#include "platform/runtime/controls.h"

namespace skin::detail {

// The kit's text font: "宋体" at 12 pixels (the system caption font's face when "宋体" is missing).
// Created once, kept for the process.
HFONT textFont(bool underlined = false);

// Whether focused controls show the keyboard focus cue: set when the focus moves by Tab, cleared when
// a control is pressed with the mouse.
bool focusCuesShown();
void showFocusCues(bool shown);

// Whether the child `control` of `window` can be seen: shown, and at least partly inside the window's
// client area (a control cut off by the window's edge, like the folder row of a folded window, cannot).
// Only a control that can be seen takes the keyboard focus.
bool shownInWindow(HWND window, HWND control);

// Moves the keyboard focus from `from` (a child of `window`, or the window itself) to the next (or
// previous) enabled child with WS_TABSTOP that can be seen, in creation order, wrapping around.
// The kit creates each control on top of the earlier ones.
void moveFocus(HWND window, HWND from, bool backwards);

// A flag property's new value: an integer 0 or 1. False for anything else.
bool flagFrom(const rt::Value& value, bool& flag);

// A kind's factory: the control T made for the site (T(site, arguments...), then T::create());
// null when it cannot be made.
template <class T, class... Arguments>
rt::Control* makeControl(const rt::ControlSite& site, const Arguments&... arguments) {
    auto* control = new T(site, arguments...);
    if (control->create()) return control;
    delete control;
    return nullptr;
}

// The rectangle of the control's template as a RECT of its own size, from (0, 0).
inline RECT sizeRect(const rt::Rect& rect) { return RECT{0, 0, rect.width, rect.height}; }

}  // namespace skin::detail
