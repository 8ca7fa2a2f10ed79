// The modal message box of revision 1: a popup "Ex_DirectUI" window with a host, a label for the
// text and one button per answer, painted over with a translucent strip and an icon, and its own
// message loop. Everything a call builds belongs to the call and is released when it returns.
#include "ui_controls/message_box.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/fatal.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "resources/resource_ids.h"
#include "ui_controls/button_base.h"
#include "ui_controls/buttons.h"
#include "ui_controls/control_base.h"
#include "ui_controls/host_members.h"
#include "ui_controls/label.h"
#include "ui_controls/popup_hook.h"
#include "ui_host/drawing.h"
#include "ui_host/host.h"
#include "ui_host/host_animation.h"
#include "ui_host/host_events.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/text_image.h"

namespace ex {

namespace {

// Starting size of the box, before it is fitted to the text; the label rectangles below are laid
// out inside it.
constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 150;
// Button i is created with its left edge at box width - 75 * i - 8, so with the 320-pixel box
// button 1 sits at x 237 and button 2 at x 162; each 70-pixel button leaves a 5-pixel gap to the
// next.
constexpr int kButtonStep = 75;      // from one button position to the next, leftwards
constexpr int kButtonWidth = 70;
constexpr int kPlainButtonHeight = 24;
constexpr int kSkinButtonHeight = 26;
constexpr int kButtonBottom = 35;    // from the button's top to the box's bottom
constexpr int kBandInset = 7;
// Slack for the float comparison of the measured text height with 30.
constexpr float kEpsilon = 1e-7f;

// One button of a set: its text and the answer number its tag carries.
struct ButtonEntry {
    const char* text;
    int answer;
};
// By set, position 1 (the rightmost) first.
constexpr ButtonEntry kButtonSets[6][3] = {
    {{"确认", AnswerOk}},
    {{"取消", AnswerCancel}, {"确认", AnswerOk}},
    {{"忽略", AnswerIgnore}, {"重试", AnswerRetry}, {"放弃", AnswerAbort}},
    {{"取消", AnswerCancel}, {"否(&N)", AnswerNo}, {"是(&Y)", AnswerYes}},
    {{"否(&N)", AnswerNo}, {"是(&Y)", AnswerYes}},
    {{"取消", AnswerCancel}, {"重试", AnswerRetry}},
};
// How many entries of each kButtonSets row are filled; the rows are padded to three, and only the
// first kButtonSetSizes[set] entries of a row may be read.
constexpr int kButtonSetSizes[6] = {1, 2, 3, 3, 2, 2};

// A set number outside 0..5 has no buttons. With no texts given it then yields zero buttons, and
// the default-button check in showMessageBox ends in indexOutOfRange.
int buttonSetSize(int set) { return set >= 0 && set < 6 ? kButtonSetSizes[set] : 0; }

// Ends the program through the runtime's fatal error with code 9; it never returns.
[[noreturn]] void indexOutOfRange() { rt::fatalError(9, "数组下标超出定义范围"); }

// The result cells of the boxes being shown on this thread, innermost first. A button's tag names its
// cell by address; only a cell registered here for the button's own window is ever written.
struct ActiveBox {
    // The box window; a result cell is only given out for a click in this window.
    HWND window;
    // The box's answer, a local of the showMessageBox call on this thread's stack.
    std::int32_t* result;
    // The box whose message loop was running when this one was shown.
    ActiveBox* outer;
};
// Per thread, because each box runs its loop on the thread that showed it; a box shown from inside
// another box's loop is pushed in front of it.
thread_local ActiveBox* activeBoxes = nullptr;

class ActiveBoxRegistration {
public:
    // Pushes this box in front of the list; the entry lives inside the registration object, so it
    // is valid exactly as long as the object.
    ActiveBoxRegistration(HWND window, std::int32_t* result) : entry_{window, result, activeBoxes} {
        activeBoxes = &entry_;
    }
    ~ActiveBoxRegistration() {
        // The entry is unlinked wherever it sits, not only at the head, so registrations that end
        // out of order still leave the list whole.
        for (ActiveBox** link = &activeBoxes; *link; link = &(*link)->outer)
            if (*link == &entry_) {
                *link = entry_.outer;
                break;
            }
    }
    // Copying is refused because the list holds the address of entry_; a copy would be a second
    // entry nobody linked.
    ActiveBoxRegistration(const ActiveBoxRegistration&) = delete;
    ActiveBoxRegistration& operator=(const ActiveBoxRegistration&) = delete;

private:
    ActiveBox entry_;
};

// Only an exact match of both window and address gives a pointer. A tag naming any other address,
// or a box of another window, gives null, so the click handler never writes through an unchecked
// number.
std::int32_t* registeredResult(HWND window, UWord address) {
    for (ActiveBox* box = activeBoxes; box; box = box->outer)
        if (box->window == window && reinterpret_cast<UWord>(box->result) == address) return box->result;
    return nullptr;
}

// A button's tag: "<result cell address>|<answer>|<position>", numbers in decimal.
struct ButtonTag {
    UWord resultAddress = 0;
    long answer = 0;
    long position = 0;
};

// At most 24 characters are copied, which fits the 32-byte buffer with its terminator; strtoll
// must consume every character, so "12a" or an empty part fails, while a leading sign or leading
// spaces pass.
bool parseNumber(const char* begin, const char* end, long long& value) {
    if (begin == end || end - begin > 24) return false;
    char digits[32];
    std::memcpy(digits, begin, static_cast<std::size_t>(end - begin));
    digits[end - begin] = '\0';
    char* stop = nullptr;
    value = std::strtoll(digits, &stop, 10);
    return stop == digits + (end - begin);
}

// True when the tag has exactly three parts, each a decimal number.
bool parseButtonTag(const char* tag, ButtonTag& parsed) {
    if (!tag) return false;
    // Splits at the first two '|'; a third '|' rejects the tag. For example "1234|5|2" gives
    // address 1234, answer 5 and position 2.
    const char* first = std::strchr(tag, '|');
    if (!first) return false;
    const char* second = std::strchr(first + 1, '|');
    if (!second || std::strchr(second + 1, '|')) return false;
    long long address = 0, answer = 0, position = 0;
    if (!parseNumber(tag, first, address) || !parseNumber(first + 1, second, answer) ||
        !parseNumber(second + 1, second + std::strlen(second), position))
        return false;
    parsed.resultAddress = static_cast<UWord>(address);
    parsed.answer = static_cast<long>(answer);
    parsed.position = static_cast<long>(position);
    return true;
}

// Builds the tag that parseButtonTag reads back: the cell's address, the answer and the 1-based
// position, in decimal.
rt::TextValue makeButtonTag(const std::int32_t* result, int answer, int position) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%llu|%d|%d",
                  static_cast<unsigned long long>(reinterpret_cast<UWord>(result)), answer, position);
    return rt::copyText(buffer);
}

// Centres `length` in the reference span that starts at `start`.
float centred(float start, float span, float length) { return start + (span - length) / 2; }

// The attach arguments of a box whose owner is itself a host window: the owner's look, borrowed.
AttachArgs argumentsFromOwnerHost(Handle ownerHost, HWND owner, std::uint32_t style) {
    // ownerHost is never null here; showMessageBox calls this only when findHostOfWindow found a
    // host.
    const Ex_Host& o = *hostOf(ownerHost);
    AttachArgs args;
    args.style = style;
    args.alpha = o.windowAlpha;
    args.placement = o.imagePlacement;
    args.nineGrid = o.nineGrid ? *o.nineGrid : Ex_Rect{};
    // The owner's frame style 1 becomes 7; any other style is taken over unchanged. The show
    // option is reduced to 0 or 1.
    args.frameStyle = o.frameStyle == 1 ? 7 : o.frameStyle;
    args.showOption = o.showOption != 0 ? 1 : 0;
    args.resizable = false;
    args.dragMove = true;
    args.edgeGradients = true;
    args.blurBehind = o.blurBehind != 0;
    args.backgroundSource = owner;
    return args;
}

// Fills the caller's button-text array with the set's texts (copies), in place of what it held.
void fillSetTexts(rt::ValueArray*& texts, int set) {
    // The caller's old array and each text in it are released before the variable receives a fresh
    // array of the set's texts.
    if (texts) {
        for (std::size_t i = 0; i < rt::arrayCount(texts); ++i)
            rt::release(reinterpret_cast<void*>(rt::arrayItems(texts)[i]));
        rt::release(texts);
    }
    texts = rt::makeArray();
    for (int i = 0; i < buttonSetSize(set); ++i)
        rt::arrayAppend(texts, reinterpret_cast<std::intptr_t>(rt::copyText(kButtonSets[set][i].text)));
}

// Releases each text in the array, then the array itself.
void releaseTexts(rt::ValueArray* texts) {
    for (std::size_t i = 0; i < rt::arrayCount(texts); ++i)
        rt::release(reinterpret_cast<void*>(rt::arrayItems(texts)[i]));
    rt::release(texts);
}

}  // namespace

// Sprite cells are 40 pixels apart. Stop, none and any unknown kind use cell 0; for example
// information gives x 120.
int messageBoxIconCell(int icon) {
    switch (icon) {
    case IconExclamation: return 40;
    case IconQuestion: return 80;
    case IconInformation: return 120;
    case IconUser: return 160;
    default: return 0;
    }
}

int showMessageBox(HWND owner, const char* text, std::optional<int> buttonSetArg, const char* caption,
                   std::optional<int> iconArg, const MessageBoxOptions* optionsArg) {
    // The answer stays 1 unless a button of this box stores another one, so closing the box by any
    // other way, or failing to build it, returns 1.
    std::int32_t result = AnswerCancel;
    const MessageBoxOptions defaults;
    const MessageBoxOptions& options = optionsArg ? *optionsArg : defaults;
    const int buttonSet = buttonSetArg.value_or(SetOk);
    const int icon = iconArg.value_or(IconNone);
    if (!caption) caption = "提示：";
    const bool sound = options.sound.value_or(true);
    const std::uint32_t hostStyle = options.hostStyle.value_or(StyleTitle | StyleCloseButton);
    const int defaultButton = options.defaultButton.value_or(1);
    const bool skinnedButtons = options.skinnedButtons.value_or(false);
    // The box is always built with the revision 1 module, whatever the owner uses.
    UiModule& module = uiRevision1;

    // Reference rectangle as left, top, width, height.
    float refLeft = 0, refTop = 0, refWidth = 0, refHeight = 0;
    RECT ownerRect{};
    // Centring on the owner needs a live owner whose rectangle can be read; otherwise the box is
    // centred in the work area.
    if (options.centreOnOwner.value_or(false) && owner && IsWindow(owner) &&
        GetWindowRect(owner, &ownerRect)) {
        refLeft = float(ownerRect.left);
        refTop = float(ownerRect.top);
        refWidth = float(ownerRect.right - ownerRect.left);
        refHeight = float(ownerRect.bottom - ownerRect.top);
    } else {
        WorkArea area{};
        getWorkArea(area);
        refLeft = float(area.left);
        refTop = float(area.top);
        refWidth = float(area.width);
        refHeight = float(area.height);
    }

    Ex_RectF box{0, 0, float(kBoxWidth), float(kBoxHeight)};
    // The label leaves room for the 40-pixel icon at x 30 when there is one. The margins keep what
    // the box has around the label: 120 by 100 with an icon, 60 by 100 without.
    Ex_RectF label = icon != IconNone ? Ex_RectF{85, 43, 200, 50} : Ex_RectF{30, 43, 260, 50};
    const float marginX = box.width - label.width;
    const float marginY = box.height - label.height;
    box.x = centred(refLeft, refWidth, box.width);
    box.y = centred(refTop, refHeight, box.height);

    HWND window = createPopupWindow(owner, caption, int(box.x), int(box.y), int(box.width),
                                    int(box.height));
    if (!window) return result;
    // Registered only once the window exists, so the key is a real window. Leaving this function
    // by any return unlinks the box, including the early return after a failed attach.
    ActiveBoxRegistration registration(window, &result);

    // Marks the window as a message box and keeps its icon kind; paintMessageBox reads both back.
    SetPropW(window, kWndKindProperty, reinterpret_cast<HANDLE>(Word{KindMessageBox}));
    SetPropW(window, kMessageBoxProperty, reinterpret_cast<HANDLE>(Word{icon}));
    Handle ownerHost = owner ? findHostOfWindow(owner) : nullptr;

    // The host object lives in this local; the handle is its address, and releaseObject(host)
    // frees it before the function returns.
    void* hostVariable = buildHost(module);
    Handle host = &hostVariable;
    setPaintHandler(host, op(&paintMessageBoxProc));

    AttachArgs attach;
    if (options.useSkin.value_or(false)) {
        attach.image = options.backgroundImage ? *options.backgroundImage : nullptr;
        attach.colour = static_cast<std::uint32_t>(options.backgroundColor.value_or(-1));
        attach.style = hostStyle;
        attach.alpha = options.alpha.value_or(-1);
        attach.placement = options.imagePlacement.value_or(0);
        attach.frameStyle = options.frameStyle.value_or(0);
        attach.resizable = false;
        attach.edgeGradients = options.edgeGradients.value_or(true);
        // Blur behind defaults to on only when an alpha was given and the system's major version
        // is at least 6.
        attach.blurBehind = options.blurBehind.value_or(options.alpha.has_value() &&
                                                        module.osMajorVersion >= 6);
        attach.nineGrid = options.nineGrid ? *options.nineGrid : Ex_Rect{};
    } else if (!ownerHost) {
        // A fixed blue colour and alpha 210 when the owner has no host to borrow a look from.
        attach.colour = 0x00FF8800u;   // RGB (0, 136, 255)
        attach.style = hostStyle;
        attach.alpha = 210;
    } else {
        attach = argumentsFromOwnerHost(ownerHost, owner, hostStyle);
    }
    if (!attachToWindow(host, window, &attach)) {
        // Without its host the window could show nothing to answer: no box, as when no window could
        // be made.
        DestroyWindow(window);
        releaseObject(host);
        return result;
    }

    // The message hook, size handler and click handler are set only once the host is attached to
    // the window.
    setMessageHook(host, op(&popupMessageHookProc));
    setSizeHandler(host, op(&layoutMessageBoxButtonsProc));
    setClickHandler(host, op(&onMessageBoxButtonProc));

    // Fit the box to the text.
    rt::ByteBlock* wideText = utf16FromText(text ? text : "");
    Ex_RectF measured{};
    if (measureText(getHostGraphics(host), wideText, module.defaultFont, nullptr, nullptr, &measured)) {
        if (measured.width > label.width) {
            box.width = measured.width + marginX;
            box.x = centred(refLeft, refWidth, box.width);
            // The window is moved without a repaint; it is not shown yet.
            MoveWindow(window, int(box.x), int(box.y), int(box.width), int(box.height), FALSE);
            label.width = measured.width + 10;
        }
        if (measured.height > label.height) {
            box.height = measured.height + marginY;
            box.y = centred(refTop, refHeight, box.height);
            MoveWindow(window, int(box.x), int(box.y), int(box.width), int(box.height), FALSE);
            label.height = measured.height + 5;
        }
        if (measured.height < 30 - kEpsilon) label.y += 4;
    }
    rt::release(wideText);

    // Texts and answers.
    rt::ValueArray* localTexts = nullptr;
    // Binds either to the caller's variable, which then receives the set's texts and keeps them
    // after the call, or to the local that is released at the end.
    rt::ValueArray*& texts = options.buttonTexts ? *options.buttonTexts : localTexts;
    // An empty array from the caller counts as not given and is replaced by the set's texts.
    const bool textsGiven = options.buttonTexts && rt::arrayCount(*options.buttonTexts) > 0;
    if (!textsGiven) fillSetTexts(texts, buttonSet);
    const int buttonCount = static_cast<int>(rt::arrayCount(texts));
    // More texts than the set has answers is fatal, since each button's answer is read from
    // kButtonSets; fewer texts are allowed and leave the leftmost answers without buttons.
    if (buttonCount > buttonSetSize(buttonSet)) indexOutOfRange();
    if (defaultButton < 1 || defaultButton > buttonCount) indexOutOfRange();

    // One item per button holds its object; a button's handle is the address of its item, and
    // positions are 1-based.
    rt::ValueArray* buttons = rt::makeArray(static_cast<std::size_t>(buttonCount));
    auto buttonHandle = [&](int position) {
        return reinterpret_cast<Handle>(&rt::arrayItems(buttons)[position - 1]);
    };
    for (int i = 1; i <= buttonCount; ++i) {
        Handle button = buttonHandle(i);
        *button = skinnedButtons ? buildSkinButton(module) : buildPlainButton(module);
        ButtonCreateArgs args;
        args.visible = false;
        button::create(button, window, int(box.width - float(kButtonStep * i) - 8),
                       int(box.height - float(kButtonBottom)), kButtonWidth,
                       skinnedButtons ? kSkinButtonHeight : kPlainButtonHeight,
                       reinterpret_cast<const char*>(rt::arrayItems(texts)[i - 1]), &args);
        // The tag carries the address of this call's result; registeredResult only gives it out
        // for this window.
        rt::TextValue tag = makeButtonTag(&result, kButtonSets[buttonSet][i - 1].answer, i);
        // Setting the tag returns the old tag, which is released, as is this copy of the new one.
        rt::release(control::tag(button, tag, 1));
        rt::release(tag);
        if (!skinnedButtons) button::iconOffsetY(button, -1, 1);
        // Each button is created hidden and shown only after its tag and icon offset are set.
        control::visible(button, 1, 1);
    }
    host::setFocus(host, buttonHandle(defaultButton), 0, 0);

    void* labelVariable = buildLabel(module);
    Handle labelHandle = &labelVariable;
    LabelCreateArgs labelArgs;
    labelArgs.multiLine = 1;
    labelArgs.alignment = 0;
    label::create(labelHandle, window, int(label.x), int(label.y), int(label.width), int(label.height),
                  text, &labelArgs);

    if (options.afterBuild) options.afterBuild(window, int(box.width), int(box.height));
    // The icon kinds are the MessageBeep sound types (16, 32, 48, 64, 128), so the kind is passed
    // through unchanged.
    if (icon != IconNone && sound) MessageBeep(static_cast<UINT>(icon));
    if (options.closeAnimation) setCloseAnimation(host, *options.closeAnimation);
    show(host, options.showKind.value_or(0), 0, 0);
    SetForegroundWindow(window);
    makeTopmost(window);

    // Returns once the window is gone, normally after a button posted WM_CLOSE, or at once on
    // WM_QUIT.
    runModalLoop(window);
    // A quit request ended the loop with the box still open: the window goes first, so that no
    // message can reach the host once it is released.
    if (IsWindow(window)) DestroyWindow(window);

    // Buttons, label and host are released only after the window is destroyed. The caller's text
    // array is left to the caller; only a local one is released here.
    for (int i = 1; i <= buttonCount; ++i) releaseObject(buttonHandle(i));
    rt::release(buttons);
    releaseObject(labelHandle);
    releaseObject(host);
    if (localTexts) releaseTexts(localTexts);
    return result;
}

void runModalLoop(HWND box) {
    MSG message{};
    while (IsWindow(box)) {
        // 0 is WM_QUIT, taken and not posted again; -1 a failed call, which would only repeat.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) return;
        // Keyboard messages (0x00FF to 0x0107) and mouse messages (0x0200 to 0x020D) are dropped
        // for every window other than the box itself, which keeps other windows inert while the
        // box is up.
        if (message.hwnd != box) {
            const UINT m = message.message;
            if ((m >= 0x00FF && m <= 0x0107) || (m >= 0x0200 && m <= 0x020D))
                continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void paintMessageBox(HWND window, Gdiplus::GpGraphics* graphics, int width, int height) {
    // Each band stretches a 1-pixel-wide column of the strip image across the inner width.
    const float inner = float(width - 2 * kBandInset);
    rt::ByteBlock* stripBytes = rt::embeddedBlock(IDR_MSGBOX_STRIP);
    if (Gdiplus::GpImage* strip = loadImageFromBytes(stripBytes, false)) {
        // The three bands meet: top 7 to 103, middle 103 to height - 42, bottom height - 42 to
        // height - 7. With height 150 the middle band is 5 pixels tall.
        drawImageRectRect(graphics, strip, {7, 7, inner, 96}, {0, 0, 1, 96}, true, nullptr);
        drawImageRectRect(graphics, strip, {7, 103, inner, float(height - 145)}, {0, 97, 1, 32}, true,
                          nullptr);
        drawImageRectRect(graphics, strip, {7, float(height - 42), inner, 35}, {0, 129, 1, 31}, true,
                          nullptr);
        releaseImage(&strip);
    }
    rt::release(stripBytes);

    const int icon = static_cast<int>(reinterpret_cast<Word>(GetPropW(window, kMessageBoxProperty)));
    // The paint handler may run for a window that is not a message box; only a message box with an
    // icon gets the sprite.
    if (windowKind(window) != KindMessageBox || icon == IconNone) return;
    rt::ByteBlock* spriteBytes = rt::embeddedBlock(IDR_MSGBOX_ICONS);
    if (Gdiplus::GpImage* sprite = loadImageFromBytes(spriteBytes, false)) {
        drawImageRectRect(graphics, sprite, {30, 40, 40, 40},
                          {float(messageBoxIconCell(icon)), 0, 40, 40}, true, nullptr);
        releaseImage(&sprite);
    }
    rt::release(spriteBytes);
}

void layoutMessageBoxButtons(HWND window, int width, int height) {
    // Only top-level controls of type CtlButton are visited; the search continues from the last
    // one found.
    for (Handle control = findControlByType(window, nullptr, nullptr, CtlButton, true); control;
         control = findControlByType(window, nullptr, control, CtlButton, true)) {
        ButtonTag tag;
        rt::TextValue text = control::tag(control);
        const bool parsed = parseButtonTag(text, tag);
        rt::release(text);
        // A control whose tag is not a box tag keeps its place.
        if (!parsed) continue;
        void* plainButton = nullptr;
        // The control is bound to a temporary plain-button object so setBounds can act on it, and
        // unbound right after.
        bindObjectToControl(control, &plainButton);
        BoundsArgs bounds;
        // Keeps each button's distance from the right edge as the box is resized; for example
        // width 420 and position 1 give x 335.
        bounds.x = static_cast<std::int32_t>(width - kButtonStep * tag.position - 10);
        bounds.y = height - kButtonBottom;
        bounds.redraw = false;
        control::setBounds(&plainButton, bounds);
        unbindObjectFromControl(control, &plainButton);
    }
}

void onMessageBoxButton(HWND window, Handle control, Word, Word, Word type) {
    if (type != CtlButton && type != CtlSkinButton) return;
    rt::TextValue text = control::tag(control);
    ButtonTag tag;
    if (parseButtonTag(text, tag))
        if (std::int32_t* result = registeredResult(window, tag.resultAddress))
            *result = static_cast<std::int32_t>(tag.answer);
    rt::release(text);
    // Any button click closes the box, even when its tag could not be read; the answer then stays
    // 1.
    PostMessageW(window, WM_CLOSE, 0, 0);
}

// Converts the host's words to the handler's types; the host gets 0 back.
Word paintMessageBoxProc(Word window, Word graphics, Word width, Word height) {
    paintMessageBox(reinterpret_cast<HWND>(window), reinterpret_cast<Gdiplus::GpGraphics*>(graphics),
                    static_cast<int>(width), static_cast<int>(height));
    return 0;
}

// Converts the host's words to the layout handler's types and returns 0.
Word layoutMessageBoxButtonsProc(Word window, Word width, Word height) {
    layoutMessageBoxButtons(reinterpret_cast<HWND>(window), static_cast<int>(width),
                            static_cast<int>(height));
    return 0;
}

// Forwards the click's words to onMessageBoxButton and returns 0.
Word onMessageBoxButtonProc(Word window, Word control, Word wParam, Word lParam, Word type) {
    onMessageBoxButton(reinterpret_cast<HWND>(window), reinterpret_cast<Handle>(control), wParam,
                       lParam, type);
    return 0;
}

}  // namespace ex
