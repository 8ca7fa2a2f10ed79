// The main window's controls as template data: the skin kit's controls with their places, texts,
// skins and event bindings.
#pragma once

#include <span>

#include "platform/runtime/templates.h"

// The controls of MainWindow, in creation (and Tab) order.
std::span<const rt::ControlTemplate> mainWindowControls();

// Names of the controls that the handlers read and write.
inline constexpr const char* kInstallButton = "按钮EX_安装";
inline constexpr const char* kAgreementCheckbox = "选择框EX_用户协议";
inline constexpr const char* kAgreementText = "标签EX2";
inline constexpr const char* kAgreementLink = "标签EX_用户协议";
inline constexpr const char* kDirToggle = "图片按钮EX_选择安装目录";
inline constexpr const char* kDirToggleLabel = "标签EX_选择安装目录";
inline constexpr const char* kInstallDirEdit = "编辑框EX_安装目录";
