// Window templates: the program's windows and their controls as data, loaded by the run time.
//
// A template names the window it loads: its id is the window part of the window's UnitRef while the
// window is loaded, so a template can stand wherever a window reference is asked for
// (`readProperty(MainWindow, PropLeft)`). A template is loaded at most once at a time.
#pragma once
#include <windows.h>

#include <span>

#include "values.h"

namespace rt {

// Handlers take no arguments; the run time calls them on the UI thread.
using EventHandler = void (*)();

// Window events.
enum WindowEvent : int {
    EventCreated = 0,   // the window and its controls exist, the window is still hidden
    EventMoved = 3,     // once while the window is loaded (after it is shown), then at every change of its position
};

struct EventBinding {
    int event;
    EventHandler handler;
};

// Position and size in pixels: screen coordinates for a window, window (client) coordinates for a
// control.
struct Rect {
    int x;
    int y;
    int width;
    int height;
};

struct ControlKind;   // controls.h

struct ControlTemplate {
    const char* name;             // GBK; how the program addresses the control
    const ControlKind* kind;      // the factory that makes it
    Rect rect;
    const char* text;             // initial text (caption, label text, edit text), null for none
    const void* skin;             // the kind's own skin data, null for none
    std::span<const EventBinding> events;
};

struct WindowTemplate {
    int id;                       // > 0
    const char* caption;          // GBK window text, null for none
    Rect rect;
    DWORD style;                  // window styles (WS_VISIBLE is ignored: a window is shown when loaded)
    DWORD exStyle;
    int background;               // number of an embedded image (RCDATA) painted at (0, 0); 0 for none
    std::span<const EventBinding> events;
    std::span<const ControlTemplate> controls;   // created in this order
    int icon = 0;                 // number of an embedded icon group, the window's big and small icon;
                                  // 0 for none

    constexpr operator UnitRef() const { return UnitRef{id, 0}; }
};

}  // namespace rt
