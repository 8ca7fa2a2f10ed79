// The main window's `created` handler: the check for a running product, then the shadow window.
#pragma once

void OnMainWindowCreated();
