// The message hook of the layer's popup windows (the message box and the popup menus of both
// revisions), the window kinds and the window properties those windows carry.
//
// The hook is offered every message of a popup window before its host handles it and always answers
// -1 (not handled), so the host goes on as usual. By the window's kind ("Ex_Wnd_Flags") it closes a
// menu chain or an auto-closing window when it loses activation, turns a menu's keys into mnemonic
// characters, closes the window on Esc and removes the window's properties when it is destroyed.
#pragma once
#include <windows.h>

#include "ui_host/object_model.h"

namespace ex {

struct UiModule;

// The value of the window property "Ex_Wnd_Flags".
enum Ex_WndKind : int {
    KindMenu = 1,
    KindAutoClose = 2,   // closes when it loses activation
    KindMessageBox = 3,
};

inline constexpr wchar_t kWndKindProperty[] = L"Ex_Wnd_Flags";
// The icon kind of a message box.
inline constexpr wchar_t kMessageBoxProperty[] = L"Ex_DirectUI_MsgBox";
// On menu windows: the root menu window of the chain, the open submenu window, the row whose submenu
// was opened last, the owner's control that receives the menu's commands, and (revision 2) the
// menu's default highlight colour.
inline constexpr wchar_t kMenuRootProperty[] = L"Ex_DirectUI_Host";
inline constexpr wchar_t kMenuSubmenuProperty[] = L"Ex_DirectUI_Sub";
inline constexpr wchar_t kMenuActiveRowProperty[] = L"Ex_DirectUI_Act";
inline constexpr wchar_t kMenuEventProperty[] = L"Ex_DirectUI_Event";
inline constexpr wchar_t kMenuHighlightProperty[] = L"Ex_DirectUI_pWnd";

// The window's kind (its "Ex_Wnd_Flags"); 0 when it has none.
int windowKind(HWND window);

// The hook of `module`'s revision; always -1. Revision 2 also removes "Ex_DirectUI_pWnd" from a
// destroyed menu window.
Word popupMessageHook(const UiModule& module, HWND window, Word message, Word wParam, Word lParam);

// The entry points handed to a host as its message hook (setMessageHook): (window, message, wParam,
// lParam) -> -1, for revision 1 and for revision 2.
Word popupMessageHookProc(Word window, Word message, Word wParam, Word lParam);
Word popupMessageHookProcRevision2(Word window, Word message, Word wParam, Word lParam);

}  // namespace ex
