/*
 * Handles the main window's agreement row, folder row and window buttons by reading and writing
 * control properties by name. The folder row's state lives only in the toggle's selected property.
 * SetDirPanelUnfolded writes that property together with the window height, and the toggle and its
 * label read it back to flip it.
 */
#include "installer/main_window_handlers.h"

#include <cstring>
#include <string>

#include "installer/globals.h"
#include "installer/install_texts.h"
#include "installer/main_window_controls.h"
#include "installer/settings.h"
#include "installer/shadow_window.h"
#include "installer/window_templates.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "platform/shell/shell.h"
#include "platform/skinkit/skinkit.h"
#include "ui_controls/message_box.h"

void SetDirPanelUnfolded(bool unfolded) {
    rt::writeControlProperty(MainWindow, kDirToggle, skin::PropImagebuttonSelected, unfolded ? 1 : 0);
    // The 35-pixel difference between the heights shows or hides the folder row; the shadow window
    // is then placed again to fit the new height.
    rt::writeProperty(MainWindow, rt::PropHeight, unfolded ? kUnfoldedHeight : kFoldedHeight);
    PlaceShadowWindow();
}

void OnAgreementCheckboxClicked() {
    const int checked = rt::readControlInt(MainWindow, kAgreementCheckbox, skin::PropChoiceboxChecked);
    // A tick of 0 disables the install button; any other value enables it.
    rt::writeControlProperty(MainWindow, kInstallButton, skin::PropButtonDisabled, checked == 0 ? 1 : 0);
}

void OnAgreementLabelPressed() {
    shell::openWebAddress(AgreementPageUrl);
}

void OnDirPanelToggleClicked() {
    // Selected 0 (folded) unfolds the row; any other value folds it.
    SetDirPanelUnfolded(rt::readControlInt(MainWindow, kDirToggle, skin::PropImagebuttonSelected) == 0);
}

void OnDirPanelLabelPressed() {
    OnDirPanelToggleClicked();
}

void OnChooseDirButtonClicked() {
    rt::TextValue chosen = shell::browseForFolder("选择安装位置", false);
    rt::release(InstallDir);
    InstallDir = chosen;
    const int length = rt::textLength(chosen);
    // On cancel the text is empty: InstallDir becomes empty and the edit box keeps its text.
    if (length == 0) return;
    // The product gets a folder of its own inside the chosen one; a drive root ("C:\") has its
    // backslash already.
    std::string folder = chosen;
    // "D:\" (length 3) becomes "D:\qorv"; "D:\Games" becomes "D:\Games\qorv".
    folder += length == 3 ? "qorv" : "\\qorv";
    rt::writeControlProperty(MainWindow, kInstallDirEdit, skin::PropEditboxText, folder.c_str());
}

void OnMinimiseButtonClicked() {
    rt::writeProperty(MainWindow, rt::PropWindowState, rt::StateMinimised);
}

void OnCloseButtonClicked() {
    rt::TextValue caption = rt::readControlText(MainWindow, kInstallButton, skin::PropButtonCaption);
    const bool installed = caption && std::strcmp(caption, kCaptionInstalled) == 0;
    rt::release(caption);
    // Once installed, closing ends the installer without asking.
    if (installed) rt::exitProgram(0);
    const int answer = ex::showMessageBox(rt::windowHandle(MainWindow), "您确定要退出Qorvane的安装吗？",
                                          ex::SetOkCancel, "Qorvane安装包", ex::IconQuestion);
    if (answer == ex::AnswerOk) rt::exitProgram(0);
}
