// Starting programs.
#include <windows.h>

#include "memory.h"
#include "runtime.h"
#include "text.h"

namespace rt {

bool runProgram(const char* commandLine, bool wait, int showMode) {
    if (!commandLine || !*commandLine) return false;
    wchar_t* command = wideFromText(commandLine);   // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // STARTF_USESHOWWINDOW makes the new process use wShowWindow as its first show mode.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showMode);
    PROCESS_INFORMATION process{};
    bool started = CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process);
    release(command);
    if (!started) return false;
    // The wait result is not checked, so a program still counts as started when it is not ready
    // for input within 1000 ms.
    if (wait)
        WaitForSingleObject(process.hProcess, INFINITE);
    else
        WaitForInputIdle(process.hProcess, 1000);
    // Both handles are closed in either case; the started process itself keeps running.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace rt
