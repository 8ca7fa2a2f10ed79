// The main window's drop shadow: a borderless layered window around the main window, 15 pixels wider
// on the left and right and 14 pixels taller at the top and bottom, drawn by the revision-2 host
// `ShadowHost` from the embedded shadow image as a nine-part grid with a transparent centre.
#pragma once

#include "platform/runtime/values.h"

// Records the main window in WindowTable element 1 and loads the shadow window as its non-modal
// companion.
void LoadShadowWindow(rt::UnitRef mainWindow);
// `created` handler of the shadow window: attaches ShadowHost and places the window.
void OnShadowWindowCreated();
// `moved` handler of the main window.
void OnMainWindowMoved();
// Places the shadow window around the main window and copies the main window's visibility.
void PlaceShadowWindow();

// A four-integer record (left, top, right, bottom).
struct FourInts {
    int a, b, c, d;
};
// Stores a, b, c and d into `record` and returns a new copy of it; the caller frees the copy.
FourInts* MakeRect(int a, int b, int c, int d, FourInts& record);
