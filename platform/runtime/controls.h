// Controls of loaded windows: the interface a control kind implements, and the program's access to
// controls by name.
//
// Every control template names a ControlKind; while its window is loaded the run time makes one
// Control object per template through the kind's factory (in template order, before `created`),
// reads and writes its properties by number through the object, offers it the window's messages, and
// deletes it when the window is destroyed. A control raises its events with raiseControlEvent; the
// run time calls the handler that the template binds to that event number.
//
// Property numbers 8 and up are the kind's own; the kind decides what every number means.
#pragma once
#include <windows.h>

#include "templates.h"
#include "values.h"

namespace rt {

// A property value: an integer or a text.
// - A Value that a read returns owns its text: release it with releaseValue, or take the text.
// - A Value passed to a write is only read; the control copies a text it keeps.
enum class ValueKind : int { None = 0, Integer = 1, Text = 2 };
struct Value {
    ValueKind kind = ValueKind::None;
    int number = 0;
    TextValue text = nullptr;
};
inline Value integerValue(int number) { return Value{ValueKind::Integer, number, nullptr}; }
// A Value that refers to `text` without owning it (for writes).
inline Value textValue(const char* text) { return Value{ValueKind::Text, 0, const_cast<char*>(text)}; }
// Frees an owned text and leaves the Value empty.
void releaseValue(Value& value);

class Control {
public:
    virtual ~Control() = default;
    // Reads property `property` into `out`; a text as a new TextValue from the run time's allocator
    // (rt::copyText, rt::textFromWide), which the caller frees. False when the kind has no such
    // property.
    virtual bool readProperty(int property, Value& out) = 0;
    // Writes a property; it takes effect at once. False when the kind has no such property or the
    // value's kind does not fit it (nothing changes then).
    virtual bool writeProperty(int property, const Value& value) = 0;
    // The control's own child window; null for a control without one.
    virtual HWND handle() const { return nullptr; }
    // Every message of the control's window is offered to its controls, in template order, before
    // the run time handles it (painting, WM_COMMAND and WM_CTLCOLOR* of child windows, hit tests...).
    // Return true and set `result` to claim it.
    virtual bool handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }
    // The destructor runs when the window has been destroyed: the control's child windows are gone.
};

// What a factory is given: the window (still hidden) that becomes the parent of the control's child
// window, the control's reference for raiseControlEvent, and its template.
struct ControlSite {
    HWND window;
    UnitRef unit;
    const ControlTemplate* source;
};
// Makes a control; null when it cannot, which fails the loading of the window.
using ControlFactory = Control* (*)(const ControlSite& site);

struct ControlKind {
    const char* name;   // e.g. "ButtonEx"
    ControlFactory create;
};

// The control `name` (GBK, exact) of a loaded window; {0, 0} when there is none.
UnitRef findControl(UnitRef window, const char* name);
// The object of a control reference; null when the reference names no loaded control.
Control* controlObject(UnitRef control);

// Property access by control name. Reads give a None value when the window, the control or the
// property does not exist; writes then give false and change nothing.
Value readControlProperty(UnitRef window, const char* controlName, int property);
bool writeControlProperty(UnitRef window, const char* controlName, int property, const Value& value);
bool writeControlProperty(UnitRef window, const char* controlName, int property, int number);
bool writeControlProperty(UnitRef window, const char* controlName, int property, const char* text);
// Typed reads: the integer (0 when the property is missing or a text), or a new text (null when the
// property is missing or an integer).
int readControlInt(UnitRef window, const char* controlName, int property);
TextValue readControlText(UnitRef window, const char* controlName, int property);

// Called by a control: runs the handler its template binds to `event`. True when one ran.
bool raiseControlEvent(UnitRef control, int event);

}  // namespace rt
