// The main window's controls as template data: the skin kit's controls with their places, texts,
// skins and event bindings.
#pragma once

#include <span>

#include "platform/runtime/templates.h"

// The controls of MainWindow, in creation (and Tab) order.
std::span<const rt::ControlTemplate> mainWindowControls();

// Handlers bound to the controls' events.
void OnInstallButtonClicked();        // 按钮EX_安装, clicked
void OnAgreementCheckboxClicked();    // 选择框EX_用户协议, clicked
void OnAgreementLabelPressed();       // 标签EX_用户协议, leftButtonDown
void OnDirPanelToggleClicked();       // 图片按钮EX_选择安装目录, clicked
void OnDirPanelLabelPressed();        // 标签EX_选择安装目录, leftButtonDown
void OnChooseDirButtonClicked();      // 按钮EX_选择目录, clicked
void OnMinimiseButtonClicked();       // 图片按钮_最小化, clicked
void OnCloseButtonClicked();          // 图片按钮_关闭, clicked
