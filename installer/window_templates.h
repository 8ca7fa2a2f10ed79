// The program's windows. Each template also names its window while it is loaded.
#pragma once

#include "platform/runtime/templates.h"

// The start window: 520×380 at (50, 50), caption "Qorvane安装包", the main artwork as background, the
// program's icon.
extern const rt::WindowTemplate MainWindow;
// The main window's drop shadow: 380×250 at (50, 50), no caption, no icon; its host sizes and places
// it before it is seen.
extern const rt::WindowTemplate ShadowWindow;
