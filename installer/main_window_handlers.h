// Handlers of the main window's agreement row, folder row, minimise and close buttons.
#pragma once

void OnAgreementCheckboxClicked();    // 选择框EX_用户协议, clicked: the install button follows the tick
void OnAgreementLabelPressed();       // 标签EX_用户协议, leftButtonDown: opens the agreement page
void OnDirPanelToggleClicked();       // 图片按钮EX_选择安装目录, clicked: folds or unfolds the folder row
void OnDirPanelLabelPressed();        // 标签EX_选择安装目录, leftButtonDown: as the toggle
void OnChooseDirButtonClicked();      // 按钮EX_选择目录, clicked: the folder picker
void OnMinimiseButtonClicked();       // 图片按钮_最小化, clicked
void OnCloseButtonClicked();          // 图片按钮_关闭, clicked: asks before ending the installer

// Folds (false) or unfolds (true) the folder row: the toggle's state, the window's height and the
// shadow window follow.
void SetDirPanelUnfolded(bool unfolded);
