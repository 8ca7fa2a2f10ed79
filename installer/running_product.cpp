#include "installer/running_product.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>

#include "installer/install_texts.h"
#include "installer/shadow_window.h"
#include "installer/window_templates.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "ui_controls/message_box.h"

// The process records are read in their ANSI form.
#undef PROCESSENTRY32
#undef Process32First
#undef Process32Next

namespace {

bool namesMatch(const char* wanted, const char* found, bool exact) {
    if (exact) return std::strcmp(wanted, found) == 0;
    rt::TextValue a = rt::lowerCase(wanted);
    rt::TextValue b = rt::lowerCase(found);
    const bool same = std::strcmp(a ? a : "", b ? b : "") == 0;
    rt::release(a);
    rt::release(b);
    return same;
}

// Walks a snapshot of `kind` up to the first process whose name matches. False when none does or
// the snapshot cannot be taken; else true with that process's id.
bool firstMatch(DWORD kind, const char* name, bool exact, DWORD& id) {
    if (!name) return false;
    HANDLE snapshot = CreateToolhelp32Snapshot(kind, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
        if (namesMatch(name, entry.szExeFile, exact)) {
            id = entry.th32ProcessID;
            found = true;
            break;
        }
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

int IsProcessRunning(const char* name, bool exact) {
    DWORD id = 0;
    return firstMatch(TH32CS_SNAPALL, name, exact, id) ? 1 : 0;
}

unsigned long FindProcessId(const char* name, bool exact) {
    DWORD id = 0;
    return firstMatch(TH32CS_SNAPPROCESS, name, exact, id) ? id : 0;
}

bool KillProcess(std::optional<unsigned long> processId) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId.value_or(OwnProcessId()));
    if (!process) return false;
    const bool terminated = TerminateProcess(process, 0);
    CloseHandle(process);
    return terminated;
}

unsigned long OwnProcessId() {
    return GetCurrentProcessId();
}

void OnMainWindowCreated() {
    if (IsProcessRunning(kProductExeName, false) == 1) {
        const int answer = ex::showMessageBox(rt::windowHandle(MainWindow), kEndRunningProductQuestion,
                                              ex::SetYesNo, kSetupCaption, ex::IconQuestion);
        if (answer != ex::AnswerYes) rt::exitProgram(0);
        for (int pass = 0; pass < kTerminationPasses && IsProcessRunning(kProductExeName, false) == 1; ++pass) {
            const DWORD id = FindProcessId(kProductExeName);
            // Held across the termination so that the wait is for this process, whatever its id
            // becomes afterwards.
            HANDLE waitable = OpenProcess(SYNCHRONIZE, FALSE, id);
            if (KillProcess(id) && waitable)
                WaitForSingleObject(waitable, kTerminationWaitMs);
            else
                Sleep(100);   // it could not be ended (or is ending already): look again shortly
            if (waitable) CloseHandle(waitable);
        }
    }
    LoadShadowWindow(MainWindow);
}
