// The program's global objects. All are null before ConstructGlobals and after DestroyGlobals.
#pragma once

#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"

// Ten window references, each element the address of its own UnitRef record ({0, 0} at first).
// Element 1 holds the main window once the shadow window is loaded; 2-10 stay unused.
extern rt::ValueArray* WindowTable;
inline constexpr int kWindowTableSize = 10;
// The edit context-menu objects (Ex_Menu) of revision 1 and revision 2 of the UI layer; each
// revision's start-up fills its own.
extern void* EditContextMenu1;
extern void* EditContextMenu2;
// The shadow window's host (Ex_Host of revision 2), built in place; attached by the shadow window.
extern void* ShadowHost;
// The install folder: the folder picker's result, then the edit box's text when the install starts.
extern rt::TextValue InstallDir;

// Builds WindowTable, EditContextMenu1, ShadowHost, EditContextMenu2 in this order; InstallDir
// stays empty.
void ConstructGlobals();
// The exit action: releases WindowTable, EditContextMenu1, InstallDir, ShadowHost,
// EditContextMenu2 in this order.
void DestroyGlobals();

// Element `n` (1-10) of WindowTable; null when the table has no such element.
rt::UnitRef* WindowTableEntry(int n);
