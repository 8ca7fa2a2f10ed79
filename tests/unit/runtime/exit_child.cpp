// A small program on the run time whose way of ending is chosen by its first argument; it writes
// what happens into the log file named by the second. Driven by exit_test.cpp.
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/runtime/controls.h"
#include "platform/runtime/fatal.h"
#include "platform/runtime/runtime.h"
#include "tests/support/child_process.h"

namespace {

std::string scenario;
std::wstring logPath;
HWND window = nullptr;

void note(const std::string& line) { qorv_test::appendLine(logPath, line); }

void actionA() { note(std::string("A window=") + (IsWindow(window) ? "alive" : "gone")); }
void actionB() {
    note("B");
    if (scenario == "exit-in-action") rt::exitProgram(4);
}

void onCreated() {
    window = rt::windowHandle(rt::UnitRef{1, 0});
    note("created");
    if (scenario == "exit") rt::exitProgram(3);
    if (scenario == "fatal") rt::fatalError(7, "测试致命错误");
    if (scenario == "return" || scenario == "exit-in-action") PostMessageW(window, WM_CLOSE, 0, 0);
}
void onMoved() { note("moved"); }

constexpr rt::EventBinding kEvents[] = {{rt::EventCreated, onCreated}, {rt::EventMoved, onMoved}};
constexpr rt::WindowTemplate kStart{.id = 1, .caption = "exit child", .rect = {50, 50, 200, 100},
                                     .style = WS_POPUP, .exStyle = 0, .background = 0,
                                     .events = kEvents, .controls = {}};

rt::Control* refuse(const rt::ControlSite&) { return nullptr; }
constexpr rt::ControlKind kBroken{"Broken", refuse};
constexpr rt::ControlTemplate kBrokenControls[] = {{"坏的", &kBroken, {0, 0, 1, 1}, nullptr, nullptr, {}}};
constexpr rt::WindowTemplate kBrokenStart{.id = 1, .caption = "exit child", .rect = {50, 50, 200, 100},
                                           .style = WS_POPUP, .exStyle = 0, .background = 0,
                                           .events = kEvents, .controls = kBrokenControls};

int entry() {
    rt::initRuntime();
    if (scenario == "touch-later") {
        // Writes only once the starter has created "<log>.go", so the starter can tell that it did
        // not wait for this program to end.
        const std::wstring go = logPath + L".go";
        for (int i = 0; i < 600 && GetFileAttributesW(go.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
        note("touched");
        return 0;
    }
    rt::loadStartWindow(scenario == "no-start-window" ? kBrokenStart : kStart);
    rt::runMessageLoop();
    note("loop ended");
    return scenario == "return" ? 5 : 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count < 3) return 100;
    scenario.assign(arguments[1], arguments[1] + wcslen(arguments[1]));   // ASCII
    logPath = arguments[2];
    LocalFree(arguments);
    if (scenario != "touch-later") {
        rt::registerExitCallback(actionA);
        rt::registerExitCallback(actionB);
    }
    return rt::runProgram(entry);
}
