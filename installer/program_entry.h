// The program's entry routine, called once by the run time.
#pragma once

// Start-up in a fixed order (run time, global objects and their exit action, both revisions of the
// UI layer, the start window), then the message loop. Returns 0 when the loop has ended.
int ProgramEntry();

// The start-up before any window: the run time, the global objects and their exit action, and both
// revisions of the UI layer, in this order.
void StartProgram();
