// Program start and end: the entry call, OLE, exit actions and the end of the process.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <vector>

#include "runtime.h"
#include "window_registry.h"

namespace rt {

namespace {
bool oleReady = false;
std::vector<ExitAction>& exitActions() {
    static std::vector<ExitAction> actions;
    return actions;
}

// Windows first, so that no exit action releases an object a window still uses; then the exit
// actions, the last registered first. Each one is taken off the list before it runs, so it runs once
// even when it ends the program itself (the remaining ones then run inside that call).
void shutDown() {
    detail::destroyLoadedWindows();
    auto& actions = exitActions();
    while (!actions.empty()) {
        ExitAction action = actions.back();
        actions.pop_back();
        action();
    }
    if (oleReady) {
        oleReady = false;
        OleUninitialize();
    }
}
}  // namespace

void initRuntime() {
    if (!oleReady) oleReady = SUCCEEDED(OleInitialize(nullptr));
    detail::registerWindowClass();
}

void registerExitCallback(ExitAction action) {
    if (action) exitActions().push_back(action);
}

int runProgram(int (*entry)()) {
    int code = entry ? entry() : 0;
    shutDown();
    return code;
}

void exitProgram(int code) {
    shutDown();
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(code));
}

}  // namespace rt
