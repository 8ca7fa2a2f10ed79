#include "installer/window_templates.h"

#include "installer/main_window_controls.h"
#include "installer/running_product.h"
#include "installer/shadow_window.h"
#include "resources/resource_ids.h"

namespace {
const rt::EventBinding kMainWindowEvents[] = {
    {rt::EventCreated, OnMainWindowCreated},
    {rt::EventMoved, OnMainWindowMoved},
};
const rt::EventBinding kShadowWindowEvents[] = {
    {rt::EventCreated, OnShadowWindowCreated},
};
}  // namespace

// Event bindings and controls join these templates with the handlers and the skin kit.
const rt::WindowTemplate MainWindow{
    .id = 1,
    .caption = "Qorvane安装包",
    .rect = {50, 50, 520, 380},
    .style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
    .exStyle = WS_EX_APPWINDOW,
    .background = IDR_MAIN_ARTWORK,
    .events = kMainWindowEvents,
    .controls = mainWindowControls(),
    .icon = IDI_APP_ICON,
};

const rt::WindowTemplate ShadowWindow{
    .id = 2,
    .caption = nullptr,
    .rect = {50, 50, 380, 250},
    .style = WS_POPUP,
    // It takes no input and never the activation: its centre is transparent over the main window.
    .exStyle = WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE,
    .background = 0,
    .events = kShadowWindowEvents,
    .controls = {},
};
