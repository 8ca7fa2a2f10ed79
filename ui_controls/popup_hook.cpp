/*
 * Reads each popup window's kind from its "Ex_Wnd_Flags" property and reacts to losing activation,
 * key presses and destruction by that kind. The two exported procedures differ only in the module
 * they pass, and that module alone decides whether a destroyed menu also loses its highlight
 * property.
 */
#include "ui_controls/popup_hook.h"

#include <initializer_list>

#include "ui_host/module.h"

namespace ex {

namespace {

void removeProperties(HWND window, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) RemovePropW(window, name);
}

}  // namespace

int windowKind(HWND window) {
    // The kind is stored as the property's handle value itself; GetPropW gives null for a missing
    // property, so a window without one reads as kind 0.
    return static_cast<int>(reinterpret_cast<Word>(GetPropW(window, kWndKindProperty)));
}

Word popupMessageHook(const UiModule& module, HWND window, Word message, Word wParam, Word lParam) {
    const int kind = windowKind(window);
    switch (message) {
    case WM_ACTIVATE:
        // Only deactivation matters here: WA_ACTIVE and WA_CLICKACTIVE end at the break.
        if (LOWORD(wParam) != WA_INACTIVE) break;
        if (kind == KindMenu) {
            // Activation moving to another window of the chain keeps the menus open.
            auto activated = reinterpret_cast<HWND>(lParam);
            if (activated && GetPropW(activated, kMenuRootProperty)) break;
            // A window without a root would make a null target, which posts to the thread instead.
            if (auto root = static_cast<HWND>(GetPropW(window, kMenuRootProperty)))
                PostMessageW(root, WM_CLOSE, 0, 0);
        } else if (kind == KindAutoClose) {
            // An auto-closing window closes itself wherever activation goes.
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        break;
    case WM_KEYDOWN:
        // A menu sees every key down again as WM_SYSCHAR with the same wParam and lParam; Esc then
        // also closes a menu, after that send.
        if (kind == KindMenu)
            SendMessageW(window, WM_SYSCHAR, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
        if (wParam == VK_ESCAPE) PostMessageW(window, WM_CLOSE, 0, 0);
        break;
    case WM_DESTROY:
        if (kind == KindMenu) {
            removeProperties(window, {kMenuRootProperty, kMenuSubmenuProperty, kMenuActiveRowProperty,
                                      kMenuEventProperty});
            // Telling the revision apart by the module's address is what limits the highlight
            // property's removal to revision 2.
            if (&module == &uiRevision2) RemovePropW(window, kMenuHighlightProperty);
        } else if (kind == KindMessageBox) {
            RemovePropW(window, kMessageBoxProperty);
        }
        // The kind goes last for every window, so windowKind reads 0 after destruction.
        RemovePropW(window, kWndKindProperty);
        break;
    default:
        break;
    }
    return -1;
}

Word popupMessageHookProc(Word window, Word message, Word wParam, Word lParam) {
    return popupMessageHook(uiRevision1, reinterpret_cast<HWND>(window), message, wParam, lParam);
}

Word popupMessageHookProcRevision2(Word window, Word message, Word wParam, Word lParam) {
    return popupMessageHook(uiRevision2, reinterpret_cast<HWND>(window), message, wParam, lParam);
}

}  // namespace ex
