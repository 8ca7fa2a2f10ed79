// The process entry: the run time starts the program.
#include <windows.h>

#include "installer/program_entry.h"
#include "platform/runtime/runtime.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return rt::runProgram(ProgramEntry);
}
