// The popup window of a menu: a borderless, topmost, layered window of class "Ex_DirectUI" with its
// own host and one menu row per shown entry, placed near the pointer (a root menu) or beside the row
// that opened it (a submenu), and its own message loop, which returns when the window is gone.
//
// The root menu window and its open submenus form a chain, linked by window properties (popup_hook.h):
// every window names the chain's root in "Ex_DirectUI_Host", a window its open submenu in
// "Ex_DirectUI_Sub"; the root keeps the owner's control that was under the pointer in
// "Ex_DirectUI_Event". Choosing an entry, a click outside the chain or deactivating it closes the root,
// which takes the submenus with it.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/value_array.h"
#include "ui_host/drawing.h"
#include "ui_host/object_model.h"

namespace ex {

struct UiModule;

// Sizes of a popup menu.
inline constexpr int kMenuItemHeight = 22;
inline constexpr int kMenuSeparatorHeight = 3;
inline constexpr int kMenuMargin = 8;          // above the first and below the last row
inline constexpr int kMenuTextPadding = 50;    // added to the widest text
inline constexpr int kMenuArrowPadding = 15;   // added when a measured entry opens a submenu
inline constexpr int kMenuMinimumWidth = 50;   // the least fixed width
inline constexpr int kMenuWindowAlpha = 240;
inline constexpr int kSubmenuOverlap = 10;     // a submenu lies this far over its parent's side

// Shows one popup of a menu and returns when its window is gone; the host and the rows it built are
// released before it returns.
//   owner: the window owning a root menu (0: none), the parent menu window of a submenu;
//   x, y: screen position of a root menu, both 0 = at the pointer (not used for a submenu);
//   width: 0 measures the texts, any other value is the width (below 50 counts as 50);
//   items: the menu's Ex_MenuItem list; isRoot: 1 root, 0 submenu;
//   onPopup: 0 or a routine (menu window, isRoot) called once the rows exist;
//   paintRoutine: 0 (the default menu painting) or the host's paint handler;
//   highlight: revision 2's default highlight colour (ARGB), also the host's background colour.
void showMenuWindow(UiModule& module, HWND owner, Word x, Word y, Word width,
                    rt::ValueArray* items, Word isRoot, Operation onPopup, Operation paintRoutine,
                    std::uint32_t highlight = 0);

// The control of the window's host under a screen point (the pointer when none is given), found from
// the host's last top-level control; 0 when the window has no host or no control is there.
Handle controlAtScreenPoint(HWND window, const POINT* screenPoint = nullptr);

// The default painting of a menu window on its host's back buffer: a translucent white rounded panel
// with a soft dark edge and the icon column on its left.
void paintMenuWindow(const UiModule& module, HWND window, Gdiplus::GpGraphics* graphics, Word width,
                     Word height);
// The entry points given to the host as its paint handler, one per revision: (window, graphics,
// width, height).
void paintMenuWindowProc(Word window, Word graphics, Word width, Word height);
void paintMenuWindowProcRevision2(Word window, Word graphics, Word width, Word height);

// Fills or outlines a GDI+ path with a solid colour (the outline `width` wide, 1.0 when empty).
void fillPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path, Argb colour);
void drawPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path, Argb colour,
              std::optional<float> width = std::nullopt);
// The inverse of argbFromColour: the colour 0x00BBGGRR of an ARGB value; its alpha goes to `alpha`
// when given.
std::uint32_t colourFromArgb(std::uint32_t argb, int* alpha = nullptr);

}  // namespace ex
