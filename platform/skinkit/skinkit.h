// The skin kit: the main window's controls, made by the run time from control templates.
//
// Every kind but WindowEx and ShapeframeEx is a real child window of the loaded window, painted
// double-buffered from the embedded skin images over the window's background. A template's `skin`
// points to the kind's skin record (skins.h); a kind that draws images fails to load without one, or
// when its image is missing.
//
// Properties by number (rt::readControlProperty / rt::writeControlProperty): integers are 0 or 1
// (other values are refused), texts are GBK. A write takes effect on the screen at once.
// Events (rt::raiseControlEvent): `clicked` when the left button is released over the control it was
// pressed on, or Space/Enter on the focused control; a label's `leftButtonDown` when the button is
// pressed on it.
// Keyboard: Tab moves the focus among the shown, enabled controls; a control that lies wholly outside
// the window's client area (cut off by a smaller window) is passed over, and loses the focus to the
// window when the window's new size cuts it off.
#pragma once

#include "platform/runtime/controls.h"
#include "platform/skinkit/skins.h"

namespace skin {

// The window skin: paints the artwork as the window's background and lets the user drag the window
// by it; Tab from the window itself reaches its first control.
extern const rt::ControlKind WindowEx;
// A push button with a caption, drawn from a strip of cells (normal, hover, pressed, disabled).
extern const rt::ControlKind ButtonEx;
// A text over the window's background; with LabelSkin::link a link (hand cursor, underline on hover).
extern const rt::ControlKind LabelEx;
// An image stretched over the control's rectangle.
extern const rt::ControlKind PictureEx;
// A picture button with a `selected` state; the handler changes the state, a click does not.
extern const rt::ControlKind ImagebuttonEx;
// A check box; a click flips the tick before `clicked` is raised.
extern const rt::ControlKind ChoiceboxEx;
// A frame around a part of the window's artwork: no window of its own, drawn by the artwork.
extern const rt::ControlKind ShapeframeEx;
// A real single-line edit box inside a frame drawn from the skin.
extern const rt::ControlKind EditboxEx;

// Property numbers.
enum Property : int {
    PropButtonCaption = 8,        // ButtonEx `caption`, text
    PropButtonDisabled = 15,      // ButtonEx `disabled`
    PropChoiceboxChecked = 10,    // ChoiceboxEx `checked`
    PropChoiceboxVisible = 14,    // ChoiceboxEx `visible`
    PropLabelVisible = 15,        // LabelEx `visible`
    PropImagebuttonSelected = 8,  // ImagebuttonEx `selected`
    PropImagebuttonVisible = 11,  // ImagebuttonEx `visible`
    PropEditboxText = 8,          // EditboxEx `text`
};

// Event numbers.
enum Event : int {
    EventClicked = 0,             // ButtonEx, ChoiceboxEx, ImagebuttonEx
    EventLeftButtonDown = 4,      // LabelEx
};

}  // namespace skin
