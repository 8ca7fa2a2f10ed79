// The application run time: program start and end, exit actions, windows loaded from templates,
// window properties by number, the message loop and small text and process commands.
#pragma once
#include <windows.h>

#include "values.h"

namespace rt {

struct WindowTemplate;   // templates.h

// Program start: the process entry calls this with the program's entry routine. It returns the exit
// code after the entry returned and the exit actions ran.
int runProgram(int (*entry)());

// First call of the program's entry: OLE for the process, the allocator, the templates.
void initRuntime();

// Exit actions run exactly once when the program ends, through exitProgram or after the entry
// returned; never after a fatal error report.
using ExitAction = void (*)();
void registerExitCallback(ExitAction action);
[[noreturn]] void exitProgram(int code);

// Loads the start window: created (hidden) with its controls, `created` raised, `moved` raised once,
// shown. Fatal "载入启动窗口失败" when it cannot be loaded.
UnitRef loadStartWindow(const WindowTemplate& window);
// Loads a further window with a parent window (0 for none); modal runs until it is closed.
UnitRef loadWindow(const WindowTemplate& window, HWND parent, bool modal);
HWND windowHandle(UnitRef window);

// Window properties by number.
enum WindowProperty : int {
    PropLeft = 0, PropTop = 1, PropWidth = 2, PropHeight = 3, PropVisible = 5, PropWindowState = 18
};
int readProperty(UnitRef window, int property);
void writeProperty(UnitRef window, int property, int value);

// Dispatches messages until no loaded window is left.
void runMessageLoop();
// Handles the messages waiting now, then returns.
void doEvents();
void sleep(int milliseconds);

int textLength(const char* text);          // bytes
TextValue lowerCase(const char* text);     // a new text

}  // namespace rt
