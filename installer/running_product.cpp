#include "installer/running_product.h"

#include "installer/shadow_window.h"
#include "installer/window_templates.h"

void OnMainWindowCreated() {
    LoadShadowWindow(MainWindow);
}
