// The program entry with a start window of its own: its handlers write down, at the moment the
// start window is created, what the entry has set up before it, and end the program in the way the
// first argument names (close: the window waits for a close request from outside; exit: exitProgram;
// fatal: a fatal error report). An exit action registered ahead of the program's own one runs after
// it and writes down whether the global objects were released. Driven by entry_test.cpp.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "installer/globals.h"
#include "installer/program_entry.h"
#include "installer/window_templates.h"
#include "platform/runtime/fatal.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "tests/support/child_process.h"
#include "ui_controls/menu.h"
#include "ui_host/module.h"

namespace {

std::string scenario;
std::wstring logPath;

void note(const std::string& line) { qorv_test::appendLine(logPath, line); }

std::size_t itemsOf(void* menu) {
    return menu ? rt::arrayCount(static_cast<ex::Ex_Menu*>(menu)->items) : 0;
}

bool windowTableEmpty() {
    if (rt::arrayCount(WindowTable) != kWindowTableSize) return false;
    for (int n = 1; n <= kWindowTableSize; ++n) {
        rt::UnitRef* entry = WindowTableEntry(n);
        if (!entry || entry->window != 0 || entry->control != 0) return false;
    }
    return !WindowTableEntry(0) && !WindowTableEntry(kWindowTableSize + 1);
}

void onCreated() {
    HRESULT ole = OleInitialize(nullptr);   // S_FALSE: the process has OLE already
    if (SUCCEEDED(ole)) OleUninitialize();
    char line[256];
    std::snprintf(line, sizeof line, "created visible=%d menus=%zu,%zu modules=%d,%d ole=%s table=%s",
                  rt::readProperty(MainWindow, rt::PropVisible), itemsOf(EditContextMenu1),
                  itemsOf(EditContextMenu2),
                  ex::uiRevision1.gdiplusToken != 0 && ex::uiRevision1.editContextMenu == &EditContextMenu1,
                  ex::uiRevision2.gdiplusToken != 0 && ex::uiRevision2.editContextMenu == &EditContextMenu2,
                  ole == S_FALSE ? "ready" : "missing", windowTableEmpty() ? "10 empty" : "wrong");
    note(line);
    InstallDir = rt::copyText("C:\\Program Files\\qorv");   // as the folder picker would leave it
    if (scenario == "exit") rt::exitProgram(0);
    if (scenario == "fatal") rt::fatalError(7, "测试致命错误");
}
void onMoved() { note("moved visible=" + std::to_string(rt::readProperty(MainWindow, rt::PropVisible))); }

void afterProgramExitAction() {
    bool released = !WindowTable && !EditContextMenu1 && !EditContextMenu2 && !InstallDir;
    note(released ? "globals released" : "globals kept");
}

constexpr rt::EventBinding kMainEvents[] = {{rt::EventCreated, onCreated}, {rt::EventMoved, onMoved}};

}  // namespace

const rt::WindowTemplate MainWindow{.id = 1, .caption = "entry test", .rect = {50, 50, 520, 380},
                                    .style = WS_POPUP, .exStyle = 0, .background = 0,
                                    .events = kMainEvents, .controls = {}};

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count < 3) return 100;
    scenario.assign(arguments[1], arguments[1] + std::wcslen(arguments[1]));   // ASCII
    logPath = arguments[2];
    LocalFree(arguments);
    rt::registerExitCallback(afterProgramExitAction);
    return rt::runProgram(ProgramEntry);
}
