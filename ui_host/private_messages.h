// The layer's private window messages and control events (0x2800-0x2818, and 0x2819 within the layer
// itself). A control event reaches a control through dispatchControlEvent; a window message is sent to
// a host window. The values between them that are not named here are not used.
#pragma once
#include <windows.h>

namespace ex {

enum Ex_PrivateMessage : UINT {
    Ex_MsgFocusIn = 0x2800,            // event: got the focus / message: give a control the focus
    Ex_MsgFocusOut = 0x2801,           // event: lost the focus
    Ex_MsgMouseEnter = 0x2802,         // event
    Ex_MsgMouseLeave = 0x2803,         // event
    Ex_MsgClick = 0x2804,              // event
    Ex_MsgResized = 0x2805,            // event: new width, new height
    Ex_MsgHidden = 0x2806,             // event
    Ex_MsgShown = 0x2807,              // event
    Ex_MsgDrawTransition = 0x2808,     // event: 0, the transition block; 1 or more = drawn by the control
    Ex_MsgWantCapture = 0x280A,        // event: anything but -1 = capture the mouse
    Ex_MsgSetHotKey = 0x280B,          // message: the control, the key (0 removes)
    Ex_MsgPresent = 0x280D,            // message: present the whole back buffer of a layered host
    Ex_MsgDisabledAlpha = 0x280E,      // event: 0, 1; -1 = draw the disabled control at half alpha
    Ex_MsgInvalidate = 0x2810,         // message: redraw-queue mode, the rectangle
    Ex_MsgMoved = 0x2811,              // message: the control, 1 = recompose old and new rectangle
    Ex_MsgEvent = 0x2812,              // message: the control, the Ex_EventBlock
    Ex_MsgQueryFocus = 0x2814,         // event: 1 or 0 decides, -1 leaves it to the host
    Ex_MsgAlphaChanged = 0x2815,       // event: 0, the new alpha
    Ex_MsgBackgroundChanged = 0x2816,  // event
    Ex_MsgTransitionStart = 0x2817,    // event
    Ex_MsgTransitionEnd = 0x2818,      // event

    // The layer's own posted request to recompose a rectangle (a control's invalidate): wParam and
    // lParam as for Ex_MsgInvalidate, but lParam is a copy of the rectangle (rt::allocate) made for
    // this message, which the receiving host frees in every mode, also when its message hook answers
    // the message or the window goes first. Whoever sends Ex_MsgInvalidate keeps its own rectangle.
    Ex_MsgPostedInvalidate = 0x2819,
};

}  // namespace ex
