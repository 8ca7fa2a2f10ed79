#include "installer/shadow_window.h"

#include "installer/globals.h"
#include "installer/window_templates.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "resources/resource_ids.h"
#include "ui_host/host.h"

namespace {

constexpr int kLeftMargin = 15;
constexpr int kTopMargin = 14;

rt::UnitRef mainWindowRef() {
    const rt::UnitRef* entry = WindowTableEntry(1);
    return entry ? *entry : rt::UnitRef{0, 0};
}

// Left, top, height, width in this order, each read from the main window just before its write.
void applyPlacement() {
    const rt::UnitRef main = mainWindowRef();
    rt::writeProperty(ShadowWindow, rt::PropLeft, rt::readProperty(main, rt::PropLeft) - kLeftMargin);
    rt::writeProperty(ShadowWindow, rt::PropTop, rt::readProperty(main, rt::PropTop) - kTopMargin);
    rt::writeProperty(ShadowWindow, rt::PropHeight,
                      rt::readProperty(main, rt::PropHeight) + 2 * kTopMargin);
    rt::writeProperty(ShadowWindow, rt::PropWidth,
                      rt::readProperty(main, rt::PropWidth) + 2 * kLeftMargin);
}

}  // namespace

FourInts* MakeRect(int a, int b, int c, int d, FourInts& record) {
    record = {a, b, c, d};
    auto* copy = static_cast<FourInts*>(rt::allocate(sizeof(FourInts)));
    *copy = record;
    return copy;
}

void LoadShadowWindow(rt::UnitRef mainWindow) {
    if (rt::UnitRef* entry = WindowTableEntry(1)) *entry = mainWindow;
    rt::loadWindow(ShadowWindow, rt::windowHandle(mainWindow), false);
}

void OnShadowWindowCreated() {
    HWND window = rt::windowHandle(ShadowWindow);
    FourInts centre{};
    FourInts* centreCopy = MakeRect(18, 18, 164, 164, centre);
    // The window, still hidden, takes its place around the main window before the host is attached:
    // the host composes its whole window at attach and again at every change of its size, so it is
    // composed once, at the size it is shown at, and not also at the template's size and after the
    // written height.
    applyPlacement();
    rt::ByteBlock* image = rt::embeddedBlock(IDR_SHADOW_IMAGE);

    ex::AttachArgs args;
    args.image = image;
    args.style = 0;
    args.alpha = 255;
    args.placement = 2;
    args.frameStyle = 1;
    args.showOption = 0;
    args.resizable = false;
    args.dragMove = false;
    args.edgeGradients = false;
    args.blurBehind = false;
    args.nineGrid = ex::Ex_Rect{centreCopy->a, centreCopy->b, centreCopy->c, centreCopy->d};
    ex::attachToWindow(&ShadowHost, window, &args);

    rt::release(image);
    rt::release(centreCopy);
    applyPlacement();
}

void OnMainWindowMoved() { PlaceShadowWindow(); }

void PlaceShadowWindow() {
    applyPlacement();
    const int visible = rt::readProperty(mainWindowRef(), rt::PropVisible);
    if (visible == 1 || visible == 0) rt::writeProperty(ShadowWindow, rt::PropVisible, visible);
}
