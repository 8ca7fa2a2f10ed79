// The check for a running product when the main window is created, and the process functions it
// uses.
#pragma once

#include <optional>

// `created` handler of the main window: when "Qorvane.exe" runs, asks whether it may be ended (any
// answer but 是 ends the installer) and ends every such process; then loads the shadow window.
void OnMainWindowCreated();

// 1 when a process with the executable name `name` exists, else 0. Without `exact` the names are
// compared after lower-casing A-Z (the bytes of double-byte characters are kept).
int IsProcessRunning(const char* name, bool exact);
// The id of the first process in snapshot order whose executable name matches; 0 when none does.
unsigned long FindProcessId(const char* name, bool exact = false);
// Terminates a process with exit code 0 (the installer's own when no id is given). True when it was
// terminated.
bool KillProcess(std::optional<unsigned long> processId = std::nullopt);
unsigned long OwnProcessId();

// How often the termination passes try at most, and how long each waits for an ended process.
inline constexpr int kTerminationPasses = 10;
inline constexpr unsigned long kTerminationWaitMs = 2000;
