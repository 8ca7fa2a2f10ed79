// The run time's own bookkeeping of loaded windows, shared by its files (not for the program).
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "controls.h"
#include "templates.h"

namespace rt::detail {

struct LoadedControl {
    const ControlTemplate* source;
    std::unique_ptr<Control> object;
};

struct LoadedWindow {
    const WindowTemplate* source;
    HWND hwnd = nullptr;
    bool loading = true;          // `moved` waits for the end of loading
    POINT lastPosition{};         // the position the last `moved` reported
    HWND modalOwner = nullptr;    // disabled while this modal window exists
    HBITMAP artwork = nullptr;
    SIZE artworkSize{};
    HICON icons[2]{};             // the window's own big and small icon
    std::vector<LoadedControl> controls;
};

// The loaded window with this id or system handle; null when none.
LoadedWindow* findWindow(int id);
LoadedWindow* findWindow(HWND hwnd);
int loadedWindowCount();
// Destroys every loaded window (owners take their owned windows with them).
void destroyLoadedWindows();
// Registers the class of loaded windows once.
void registerWindowClass();
// Runs the handler bound to `event` in `bindings`; true when one ran.
bool raiseEvent(std::span<const EventBinding> bindings, int event);

}  // namespace rt::detail
