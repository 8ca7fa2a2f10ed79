/*
 * Describes the main window as a static table of control templates: each entry gives a skin-kit
 * control type, its rectangle, its first text, its skin and its event bindings, and
 * mainWindowControls hands the whole table out as a span. The skins share cell sets that pick, for
 * each visual state, a cell of the control's image. The bindings connect clicks and presses to the
 * handlers in main_window_handlers and install_product. The controls named through the header's
 * constants are the ones those handlers later find by name.
 */
#include "installer/main_window_controls.h"

#include "installer/install_product.h"
#include "installer/install_texts.h"
#include "installer/main_window_handlers.h"

#include "platform/skinkit/skinkit.h"
#include "resources/resource_ids.h"

namespace {

using skin::ButtonSkin;
using skin::CellSet;
using skin::EventClicked;
using skin::EventLeftButtonDown;

// Text colours chosen for the artwork under each text: white on the blue header, dark on the light
// body and folder row.
constexpr COLORREF kLightText = RGB(255, 255, 255);
constexpr COLORREF kDarkText = RGB(51, 51, 51);
constexpr COLORREF kGreyText = RGB(160, 166, 176);
constexpr COLORREF kLinkText = RGB(30, 120, 240);
constexpr COLORREF kLinkHoverText = RGB(10, 85, 200);

// Each CellSet gives, in the order of its comment, the cell index that a state draws; -1 stands
// where the comment names no state.
constexpr CellSet kFourStates{0, 1, 2, 3};        // normal, hover, pressed, disabled
constexpr CellSet kThreeStates{0, 1, 2, -1};      // normal, hover, pressed
// The checkbox and the folder toggle pass both sets to one image: unselected they draw cells 0 and
// 1, selected cells 2 and 3.
constexpr CellSet kOffStates{0, 1, -1, -1};       // not selected: normal, hover
constexpr CellSet kOnStates{2, 3, -1, -1};        // selected: normal, hover

constexpr skin::WindowSkin kWindowSkin{IDR_MAIN_ARTWORK};
// image, cells, selected cells, caption colour, disabled caption colour, selected at first
constexpr ButtonSkin kInstallButtonSkin{IDR_SKIN_INSTALL_BUTTON, kFourStates, kFourStates,
                                        kLightText, kLightText, false};
// Unlike the install button, whose caption stays white in both colour slots, the folder button
// greys its caption when disabled.
constexpr ButtonSkin kDirButtonSkin{IDR_SKIN_DIR_BUTTON, kFourStates, kFourStates, kDarkText, kGreyText, false};
// The agreement starts ticked, so the install button starts usable.
constexpr ButtonSkin kCheckboxSkin{IDR_SKIN_CHECKBOX, kOffStates, kOnStates, kDarkText, kGreyText, true};
// The folder row starts folded.
constexpr ButtonSkin kDirToggleSkin{IDR_SKIN_DIR_TOGGLE, kOffStates, kOnStates, kDarkText, kGreyText, false};
// The minimise and close buttons use only three cells, so their images have no disabled cell.
constexpr ButtonSkin kMinButtonSkin{IDR_SKIN_MIN_BUTTON, kThreeStates, kThreeStates,
                                    kLightText, kLightText, false};
constexpr ButtonSkin kCloseButtonSkin{IDR_SKIN_CLOSE_BUTTON, kThreeStates, kThreeStates,
                                      kLightText, kLightText, false};
// The header and body label skins differ only in colour; the link skin alone sets the middle flag
// and gives a second colour distinct from its first.
constexpr skin::LabelSkin kHeaderLabelSkin{kLightText, false, kLightText};
constexpr skin::LabelSkin kBodyLabelSkin{kDarkText, false, kDarkText};
constexpr skin::LabelSkin kLinkLabelSkin{kLinkText, true, kLinkHoverText};
constexpr skin::PictureSkin kSeparatorSkin{IDR_SKIN_SEPARATOR};
constexpr skin::EditboxSkin kEditboxSkin{IDR_SKIN_EDIT_FRAME, 24, {4, 4, 20, 19}, kDarkText};

// Buttons, the checkbox and the toggle answer EventClicked, while both labels answer
// EventLeftButtonDown, so a press on a label acts at once.
constexpr rt::EventBinding kInstallButtonEvents[] = {{EventClicked, OnInstallButtonClicked}};
constexpr rt::EventBinding kAgreementCheckboxEvents[] = {{EventClicked, OnAgreementCheckboxClicked}};
constexpr rt::EventBinding kAgreementLabelEvents[] = {{EventLeftButtonDown, OnAgreementLabelPressed}};
constexpr rt::EventBinding kDirToggleEvents[] = {{EventClicked, OnDirPanelToggleClicked}};
constexpr rt::EventBinding kDirLabelEvents[] = {{EventLeftButtonDown, OnDirPanelLabelPressed}};
constexpr rt::EventBinding kChooseDirEvents[] = {{EventClicked, OnChooseDirButtonClicked}};
constexpr rt::EventBinding kMinimiseEvents[] = {{EventClicked, OnMinimiseButtonClicked}};
constexpr rt::EventBinding kCloseEvents[] = {{EventClicked, OnCloseButtonClicked}};

// The window is 520×380 while the folder row (y 381-410) is folded and 415 high when it is shown.
constexpr rt::ControlTemplate kControls[] = {
    {"窗口EX1", &skin::WindowEx, {0, 0, 520, 415}, nullptr, &kWindowSkin, {}},
    {"外形框EX2", &skin::ShapeframeEx, {35, 65, 450, 120}, nullptr, nullptr, {}},
    {"外形框EX1", &skin::ShapeframeEx, {0, 225, 520, 190}, nullptr, nullptr, {}},
    {"标签EX1", &skin::LabelEx, {450, 207, 72, 16}, "版本：4.0", &kHeaderLabelSkin, {}},
    {kInstallButton, &skin::ButtonEx, {148, 272, 224, 37}, kCaptionReady, &kInstallButtonSkin, kInstallButtonEvents},
    {kAgreementCheckbox, &skin::ChoiceboxEx, {9, 357, 15, 15}, nullptr, &kCheckboxSkin, kAgreementCheckboxEvents},
    {kAgreementText, &skin::LabelEx, {24, 356, 80, 18}, "同意Qorvane", &kBodyLabelSkin, {}},
    {kAgreementLink, &skin::LabelEx, {100, 356, 56, 16}, "用户协议", &kLinkLabelSkin, kAgreementLabelEvents},
    {kDirToggle, &skin::ImagebuttonEx, {407, 355, 17, 17}, nullptr, &kDirToggleSkin, kDirToggleEvents},
    {kDirToggleLabel, &skin::LabelEx, {426, 353, 93, 20}, "选择安装目录", &kBodyLabelSkin, kDirLabelEvents},
    {"图片框EX1", &skin::PictureEx, {8, 381, 504, 1}, nullptr, &kSeparatorSkin, {}},
    {kInstallDirEdit, &skin::EditboxEx, {18, 387, 378, 23}, "C:\\Program Files\\qorv", &kEditboxSkin, {}},
    {"按钮EX_选择目录", &skin::ButtonEx, {400, 387, 104, 23}, "选择目录", &kDirButtonSkin, kChooseDirEvents},
    {"图片按钮_最小化", &skin::ImagebuttonEx, {471, 5, 18, 18}, nullptr, &kMinButtonSkin, kMinimiseEvents},
    {"图片按钮_关闭", &skin::ImagebuttonEx, {496, 5, 18, 18}, nullptr, &kCloseButtonSkin, kCloseEvents},
};

}  // namespace

// The span views the namespace-level array of 15 templates, so it stays valid for the whole
// program.
std::span<const rt::ControlTemplate> mainWindowControls() {
    return kControls;
}
