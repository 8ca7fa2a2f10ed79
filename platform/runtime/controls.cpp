// Controls of loaded windows: lookup by name, property access and event dispatch.
#include "controls.h"

#include <cstring>

#include "memory.h"
#include "window_registry.h"

namespace rt {

namespace {
// Control numbers start at 1: control 1 is element 0 of its window's controls. A number of 0 or
// one out of range gives null.
detail::LoadedControl* loadedControl(UnitRef control) {
    detail::LoadedWindow* window = detail::findWindow(control.window);
    if (!window || control.control <= 0 ||
        static_cast<std::size_t>(control.control) > window->controls.size())
        return nullptr;
    return &window->controls[control.control - 1];
}
}  // namespace

void releaseValue(Value& value) {
    release(value.text);
    value = Value{};
}

UnitRef findControl(UnitRef window, const char* name) {
    // A reference whose control part is nonzero names a control, not a window, so nothing is
    // found.
    detail::LoadedWindow* loaded = window.control == 0 ? detail::findWindow(window.window) : nullptr;
    if (!loaded || !name) return UnitRef{0, 0};
    for (std::size_t i = 0; i < loaded->controls.size(); ++i) {
        const char* controlName = loaded->controls[i].source->name;
        if (controlName && std::strcmp(controlName, name) == 0)
            return UnitRef{window.window, static_cast<std::int32_t>(i + 1)};
    }
    return UnitRef{0, 0};
}

Control* controlObject(UnitRef control) {
    detail::LoadedControl* loaded = loadedControl(control);
    return loaded ? loaded->object.get() : nullptr;
}

Value readControlProperty(UnitRef window, const char* controlName, int property) {
    Value value;
    Control* control = controlObject(findControl(window, controlName));
    // A failed read is emptied, so the caller sees a None value.
    if (control && !control->readProperty(property, value)) releaseValue(value);
    return value;
}

bool writeControlProperty(UnitRef window, const char* controlName, int property, const Value& value) {
    Control* control = controlObject(findControl(window, controlName));
    return control && control->writeProperty(property, value);
}

bool writeControlProperty(UnitRef window, const char* controlName, int property, int number) {
    return writeControlProperty(window, controlName, property, integerValue(number));
}

bool writeControlProperty(UnitRef window, const char* controlName, int property, const char* text) {
    return writeControlProperty(window, controlName, property, textValue(text));
}

int readControlInt(UnitRef window, const char* controlName, int property) {
    Value value = readControlProperty(window, controlName, property);
    // A text value gives 0, and its text is still freed below.
    int number = value.kind == ValueKind::Integer ? value.number : 0;
    releaseValue(value);
    return number;
}

TextValue readControlText(UnitRef window, const char* controlName, int property) {
    Value value = readControlProperty(window, controlName, property);
    if (value.kind != ValueKind::Text) {
        releaseValue(value);
        return nullptr;
    }
    // Ownership of the text passes to the caller, so it is not released here.
    return value.text;
}

bool raiseControlEvent(UnitRef control, int event) {
    detail::LoadedControl* loaded = loadedControl(control);
    // The handler is looked up in the event bindings of the control's template.
    return loaded && detail::raiseEvent(loaded->source->events, event);
}

}  // namespace rt
