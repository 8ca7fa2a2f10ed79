// The layer's own modal message box (revision 1): a popup window of class "Ex_DirectUI" with a host,
// one text label and one button per answer, a translucent background strip and an icon. It runs its
// own message loop until the box window is gone and returns the number of the answer chosen.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Answer numbers.
enum MessageBoxAnswer : int {
    AnswerOk = 0,       // "确认"
    AnswerCancel = 1,   // "取消"; also every way of closing the box without a button
    AnswerAbort = 2,    // "放弃"
    AnswerRetry = 3,    // "重试"
    AnswerIgnore = 4,   // "忽略"
    AnswerYes = 5,      // "是(&Y)"
    AnswerNo = 6,       // "否(&N)"
};

// Button sets: 0 OK; 1 Cancel, OK; 2 Ignore, Retry, Abort; 3 Cancel, No, Yes; 4 No, Yes;
// 5 Cancel, Retry (position 1, the rightmost, first).
enum MessageBoxButtonSet : int {
    SetOk = 0,
    SetOkCancel = 1,
    SetAbortRetryIgnore = 2,
    SetYesNoCancel = 3,
    SetYesNo = 4,
    SetRetryCancel = 5,
};

// Icon kinds: 0 none, 16 stop, 32 question, 48 exclamation, 64 information, 128 user icon.
enum MessageBoxIcon : int {
    IconNone = 0,
    IconStop = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64,
    IconUser = 128,
};

// The further options of showMessageBox; every member left empty is "not given".
struct MessageBoxOptions {
    // Called once with (box window, box width, box height) after every control exists and before
    // the box is shown.
    void (*afterBuild)(HWND box, int width, int height) = nullptr;
    std::optional<bool> sound;            // default true: MessageBeep(icon) when there is an icon
    std::optional<bool> centreOnOwner;    // default false: centred in the work area
    std::optional<std::uint32_t> hostStyle;   // Ex_HostStyle bits, default 6 (title, close button)
    // Texts of the buttons by position. When not given, the variable receives the set's texts.
    rt::ValueArray** buttonTexts = nullptr;
    std::optional<int> defaultButton;     // 1-based position of the focused button, default 1
    std::optional<bool> useSkin;          // default false: attach with the skin options below
    const rt::ByteBlock* const* backgroundImage = nullptr;
    std::optional<std::int32_t> backgroundColor;   // 0x00BBGGRR, default -1
    std::optional<std::int32_t> alpha;             // default -1: an ordinary window
    std::optional<std::int32_t> imagePlacement;    // default 0
    std::optional<std::int32_t> frameStyle;        // default 0
    std::optional<bool> edgeGradients;             // default true
    std::optional<bool> blurBehind;
    const Ex_Rect* nineGrid = nullptr;             // default all 0
    std::optional<std::int32_t> showKind;          // default 0: shown at once
    std::optional<std::int32_t> closeAnimation;    // not set unless given
    std::optional<bool> skinnedButtons;            // default false: plain buttons
};

// Shows the box owned by `owner` (0 allowed) and returns the answer; 1 when no window could be
// made. Texts are GBK; `text` may hold "\r\n". `caption` null: "提示：". `buttonSet` and `icon`
// default to 0.
int showMessageBox(HWND owner, const char* text, std::optional<int> buttonSet = {},
                   const char* caption = nullptr, std::optional<int> icon = {},
                   const MessageBoxOptions* options = nullptr);

// The box's parts, also handed to its host (each `...Proc` takes exactly the words the host passes
// and forwards them).

// The box's own message loop: runs while the window exists. Keyboard and mouse messages for any
// other window are dropped, everything else is dispatched. Ends at once on WM_QUIT, which it takes
// out of the queue and does not post again; the window may then still exist.
void runModalLoop(HWND box);

// The host's paint handler: the background strip in three bands inset 7 pixels, and on a message
// box ("Ex_Wnd_Flags" 3) with an icon kind other than 0 the kind's sprite cell at (30, 40).
void paintMessageBox(HWND window, Gdiplus::GpGraphics* graphics, int width, int height);
Word paintMessageBoxProc(Word window, Word graphics, Word width, Word height);

// The host's size handler: every top-level plain button (type CtlButton) whose tag has three parts
// moves to x = width - 75 * position - 10, y = height - 35, without a redraw.
void layoutMessageBoxButtons(HWND window, int width, int height);
Word layoutMessageBoxButtonsProc(Word window, Word width, Word height);

// The host's click handler: for a button (CtlButton or CtlSkinButton) stores the answer of its tag
// into the result cell the tag names, when that is the cell of the box being shown in `window`;
// then posts WM_CLOSE to the window. Other controls change nothing.
void onMessageBoxButton(HWND window, Handle control, Word wParam, Word lParam, Word type);
Word onMessageBoxButtonProc(Word window, Word control, Word wParam, Word lParam, Word type);

// The x of the icon kind's cell in the 200 x 40 icon sprite.
int messageBoxIconCell(int icon);

}  // namespace ex
