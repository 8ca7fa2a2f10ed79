// The application run time: program start and end, exit actions, windows loaded from templates,
// window properties by number, the message loop and small text and process commands.
// Controls of loaded windows: controls.h. File commands: files.h.
#pragma once
#include <windows.h>

#include "templates.h"
#include "values.h"

namespace rt {

// Program start: the process entry calls this with the program's entry routine. It returns the exit
// code after the entry returned and the run time shut down (loaded windows destroyed, exit actions
// run).
int runProgram(int (*entry)());

// First call of the program's entry: OLE for the process (once), the window class of loaded windows.
void initRuntime();

// Exit actions run exactly once when the program ends, through exitProgram or after the entry
// returned, the last registered first; never after a fatal error report. The windows that are still
// loaded are destroyed before they run.
using ExitAction = void (*)();
void registerExitCallback(ExitAction action);
// Destroys the loaded windows, runs the exit actions (unless they ran already) and ends the process
// with `code`.
[[noreturn]] void exitProgram(int code);

// Loads the start window: created (hidden) with its controls, `created` raised, shown, `moved` raised
// once. Fatal "载入启动窗口失败" when it cannot be loaded (window or control creation failed, or the
// template is loaded already). The window may be gone when this returns (closed by a handler).
UnitRef loadStartWindow(const WindowTemplate& window);
// Loads a further window in the same way, owned by `parent` (null for none). Modal: `parent` is
// disabled and the call runs the window's messages until it is destroyed. {0, 0} when it cannot be
// loaded.
UnitRef loadWindow(const WindowTemplate& window, HWND parent, bool modal);
UnitRef loadWindow(const WindowTemplate& window, UnitRef parent, bool modal);
// The system handle of a loaded window, or of a control's child window; null when none.
HWND windowHandle(UnitRef unit);

// Window properties by number.
enum WindowProperty : int {
    PropLeft = 0, PropTop = 1, PropWidth = 2, PropHeight = 3, PropVisible = 5, PropWindowState = 18
};
// Window states (PropWindowState).
enum WindowState : int { StateNormal = 0, StateMinimised = 2, StateMaximised = 3 };
// Left, top, width and height in screen pixels (the window's outer rectangle); visible 1 or 0; the
// window state. 0 for a window that is not loaded or a property it does not have.
int readProperty(UnitRef window, int property);
// Takes effect at once; a change of position raises `moved`. Visible 1 shows the window without
// activating it. False for a window that is not loaded, a property it does not have or a value the
// property does not take (nothing changes then).
bool writeProperty(UnitRef window, int property, int value);

// Dispatches messages until no loaded window is left (or WM_QUIT arrives).
void runMessageLoop();
// Handles the messages waiting now, then returns. A WM_QUIT is put back for the loop that owns it.
void doEvents();
// Drops the mouse and keyboard input that waits for a loaded window and the windows inside it
// (presses, releases, moves, wheel, keys and their characters, also on the frame): what the user did
// while a long handler kept the window busy. Other messages and other windows' input stay queued.
void discardInput(UnitRef window);
void sleep(int milliseconds);

int textLength(const char* text);          // bytes; 0 for the empty text
TextValue lowerCase(const char* text);     // a new text: "A"-"Z" lowered, double-byte characters kept

// Starts a program. Not waiting: waits at most 1000 ms for it to be ready for input. Waiting: returns
// when it has ended. `showMode` is a SW_ value (SW_SHOWNORMAL when not given). True when it started.
bool runProgram(const char* commandLine, bool wait, int showMode = SW_SHOWNORMAL);

}  // namespace rt
