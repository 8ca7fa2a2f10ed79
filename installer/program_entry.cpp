#include "installer/program_entry.h"

#include "installer/globals.h"
#include "installer/window_templates.h"
#include "platform/runtime/runtime.h"
#include "ui_host/module.h"

// The order is relied on: the menu objects exist before each revision fills its edit context menu,
// the exit action is registered before any handler can end the program, and both revisions run
// before the start window's `created` handler may show a message box (revision 1) or attach the
// shadow window's host (revision 2).
void StartProgram() {
    rt::initRuntime();
    ConstructGlobals();
    rt::registerExitCallback(DestroyGlobals);
    ex::uiRevision1.editContextMenu = &EditContextMenu1;
    ex::startUiModule(ex::uiRevision1);
    ex::uiRevision2.editContextMenu = &EditContextMenu2;
    ex::startUiModule(ex::uiRevision2);
}

int ProgramEntry() {
    StartProgram();
    rt::loadStartWindow(MainWindow);   // its `created` handler may end the program
    rt::runMessageLoop();
    return 0;
}
