// The menu object: a list of menu entries that a popup menu shows as rows.
//
// Ex_Menu is built in place by its owner (buildMenu) with an empty item list and filled through
// addItem. It owns its item records and their byte blocks; releaseMembers frees them.
#pragma once

#include <cstdint>

#include "platform/runtime/value_array.h"
#include "platform/runtime/values.h"
#include "ui_host/module.h"
#include "ui_host/object_model.h"

namespace ex {

// One menu entry, ten members in this order.
struct Ex_MenuItem {
    rt::ByteBlock* text;                  // NUL-terminated UTF-16; the character after the first "&" is the mnemonic
    rt::ByteBlock* icon;                  // a complete image file, or empty
    EX_WORD std::int32_t state;           // -1 disabled, 4 checked, 5 hidden, else normal
    EX_WORD std::int32_t kind;            // 0 command item, 1 separator, 2 submenu
    EX_WORD std::int32_t sendsCommand;    // kind 0: not 0 = WM_COMMAND with `command`, 0 = call it
    Word command;                         // command number, routine address, or the submenu's handle
    EX_WORD std::uint32_t textColor;      // ARGB
    EX_WORD std::uint32_t textEffect;     // 3 soft halo, 4 sharp halo, else none
    EX_WORD std::uint32_t effectColor;    // ARGB
    EX_WORD std::uint32_t highlightColor; // ARGB; 0 = none (revision 1) / the owner's colour (revision 2)
};
EX_FIELD_AT(Ex_MenuItem, highlightColor, 9);

enum MenuItemKind : std::int32_t { MenuCommand = 0, MenuSeparator = 1, MenuSubmenu = 2 };

// Fields 1-4 in both revisions; field 5 exists in revision 2 only.
struct Ex_Menu {
    Operation* table;
    rt::ValueArray* items;                        // 1: addresses of Ex_MenuItem records, in display order
    EX_WORD std::int32_t fixedWidth;              // 2: 0 = measure the texts; else the popup's width (at least 50)
    Operation onPopup;                            // 3: (menu window, root flag) after a popup's rows are built
    Operation paintRoutine;                       // 4: the menu window's paint routine; 0 = the default one
    EX_WORD std::uint32_t defaultHighlightColor;  // 5: revision 2 only
};
EX_FIELD_AT(Ex_Menu, items, 1);
EX_FIELD_AT(Ex_Menu, fixedWidth, 2);
EX_FIELD_AT(Ex_Menu, onPopup, 3);
EX_FIELD_AT(Ex_Menu, paintRoutine, 4);
EX_FIELD_AT(Ex_Menu, defaultHighlightColor, 5);
inline constexpr std::size_t kMenuSizeRevision1 = offsetof(Ex_Menu, defaultHighlightColor);
inline constexpr std::size_t kMenuSizeRevision2 = sizeof(Ex_Menu);

// Slot numbers of Ex_Menu. Revision 2 has setDefaultHighlightColor in slot 11; every later operation
// sits one slot further on there.
enum MenuSlot : int {
    kMenuReleaseMembers = 0,
    kMenuClone = 1,
    kMenuOpenAsSubmenu = 2,
    kMenuPopup = 3,
    kMenuAddItem = kMenuAddItemSlot,
    kMenuRemoveItem = 5,
    kMenuClear = 6,
    kMenuItemState = 7,
    kMenuItemText = 8,
    kMenuItemTextW = 9,
    kMenuItemIcon = 10,
    kMenuSetDefaultHighlightColor = 11,   // revision 2
};

extern ClassTable<16> menuClassRevision1;
extern ClassTable<17> menuClassRevision2;

// A new empty menu of the module's revision (class table, empty item list); its variable's address
// is its handle. Released with releaseObject.
void* buildMenu(UiModule& module);

namespace menu {

// Slot 0: fields 2-4 := 0, then every item's text, icon and record, then the item list.
Word releaseMembers(void* menu);

// Slot 4: appends one entry. The text is stored as UTF-16, the icon as a copy of its bytes; an empty
// `args`, or members of it left empty, take the defaults: black text at alpha 210, and in revision 1
// the highlight colour 0xC68630 at alpha 230 (revision 2: 0).
void addItem(Handle menu, const char* text, const MenuItemArgs* args = nullptr);

// Zeroes fields 2, 3 and 4 (both revisions).
void clearMenuFields(Handle menu);

}  // namespace menu

}  // namespace ex
