// The menu object: a list of menu entries that a popup menu shows as rows.
//
// Ex_Menu is built in place by its owner (buildMenu) with an empty item list and filled through
// addItem. It owns its item records and their byte blocks; releaseMembers frees them. `popup` shows it
// as a root menu and `openAsSubmenu` as the submenu of a row (menu_window.h); both return when their
// window is gone. Both revisions of the layer have the class; revision 2's has a fifth field, the
// default highlight colour, and one more operation, so its later slots sit one further on.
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
    Int32Field state;                     // -1 disabled, 4 checked, 5 hidden, else normal
    Int32Field kind;                      // 0 command item, 1 separator, 2 submenu
    Int32Field sendsCommand;              // kind 0: not 0 = WM_COMMAND with `command`, 0 = call it
    Word command;                         // command number, routine address, or the submenu's handle
    Uint32Field textColor;                // ARGB
    Uint32Field textEffect;               // 3 soft halo, 4 sharp halo, else none
    Uint32Field effectColor;              // ARGB
    Uint32Field highlightColor;           // ARGB; 0 = none (revision 1) / the owner's colour (revision 2)
};
EX_FIELD_AT(Ex_MenuItem, highlightColor, 9);

enum MenuItemKind : std::int32_t { MenuCommand = 0, MenuSeparator = 1, MenuSubmenu = 2 };

// Fields 1-4 in both revisions; field 5 exists in revision 2 only.
struct Ex_Menu {
    Operation* table;
    rt::ValueArray* items;                        // 1: addresses of Ex_MenuItem records, in display order
    Int32Field fixedWidth;                        // 2: 0 = measure the texts; else the popup's width (at least 50)
    Operation onPopup;                            // 3: (menu window, root flag) after a popup's rows are built
    Operation paintRoutine;                       // 4: the menu window's paint routine; 0 = the default one
    Uint32Field defaultHighlightColor;            // 5: revision 2 only
};
EX_FIELD_AT(Ex_Menu, items, 1);
EX_FIELD_AT(Ex_Menu, fixedWidth, 2);
EX_FIELD_AT(Ex_Menu, onPopup, 3);
EX_FIELD_AT(Ex_Menu, paintRoutine, 4);
EX_FIELD_AT(Ex_Menu, defaultHighlightColor, 5);
inline constexpr std::size_t kMenuSizeRevision1 = offsetof(Ex_Menu, defaultHighlightColor);
inline constexpr std::size_t kMenuSizeRevision2 = sizeof(Ex_Menu);

// Slot numbers of Ex_Menu. Revision 2 has setDefaultHighlightColor in slot 11; every later operation
// sits one slot further on there (menuSlot gives the number for a revision).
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
    // Revision 1's numbers; revision 2 adds one.
    kMenuIsValidIndex = 11,
    kMenuSetMinWidth = 12,
    kMenuPassThrough = 13,
    kMenuSetOnPopup = 14,
    kMenuSetPaintHandler = 15,
};
inline constexpr int kMenuSetDefaultHighlightColor = 11;   // revision 2 only
inline int menuSlot(const UiModule& module, MenuSlot slot) {
    return module.revision == 2 && slot >= kMenuIsValidIndex ? slot + 1 : slot;
}

extern ClassTable<16> menuClassRevision1;
extern ClassTable<17> menuClassRevision2;

// A new empty menu of the module's revision (class table, empty item list); its variable's address
// is its handle. Released with releaseObject.
void* buildMenu(UiModule& module);

// A new record holding a copy of the item, both byte blocks copied; null for null.
Ex_MenuItem* copyMenuItem(const Ex_MenuItem* item);
// Frees the item's byte blocks and the record; nothing for null.
void freeMenuItem(Ex_MenuItem* item);

namespace menu {

// Every operation takes the menu's handle first; indexes count from 1. Accessors are combined:
// with `given` not 0 they store the value first, then return the current one.

// Slot 0: fields 2-4 := 0, then every item's text, icon and record, then the item list.
Word releaseMembers(void* menu);
// Slot 1: a new menu block of the same class holding deep copies of every item.
void* clone(void* menu);
// Slot 2: shows the menu as the submenu of a row of the parent menu window; returns when the submenu
// window is gone.
void openAsSubmenu(Handle menu, HWND parentMenuWindow);
// Slot 3: shows the menu as a root popup owned by `owner` (0: none) at the screen point (x, y), or at
// the pointer when both are 0; returns when the whole menu chain is gone.
void popup(Handle menu, HWND owner = nullptr, Word x = 0, Word y = 0);

// Slot 4: appends one entry. The text is stored as UTF-16, the icon as a copy of its bytes; an empty
// `args`, or members of it left empty, take the defaults: black text at alpha 210, and in revision 1
// the highlight colour 0xC68630 at alpha 230 (revision 2: 0).
void addItem(Handle menu, const char* text, const MenuItemArgs* args = nullptr);
// Slot 5: 1 when the entry was removed (the later ones move up), 0 for an invalid index.
Word removeItem(Handle menu, Word index);
// Slot 6: every entry is freed; the list becomes empty.
void clear(Handle menu);
// Slot 7: the entry's state; 0 (nothing set) for an invalid index.
Word itemState(Handle menu, Word index, Word state = 0, Word given = 0);
// Slot 8: a new text (GBK) the caller owns; an invalid index gives the empty text.
rt::TextValue itemText(Handle menu, Word index, const char* text = nullptr, Word given = 0);
// Slot 9: a copy of the UTF-16 text the caller owns. A given block is stored as a copy; one that
// does not end in a NUL unit gets one added, so the text always ends. Invalid index: the empty block.
rt::ByteBlock* itemTextW(Handle menu, Word index, const rt::ByteBlock* text = nullptr, Word given = 0);
// Slot 10: a copy of the icon's bytes the caller owns; the same rules as itemTextW without the NUL.
rt::ByteBlock* itemIcon(Handle menu, Word index, const rt::ByteBlock* icon = nullptr, Word given = 0);
// Revision 2, slot 11: field 5 := the value (0 when not given); a value other than 0 is given to
// every present entry whose highlight colour is 0.
void setDefaultHighlightColor(Handle menu, Word argb = 0, Word given = 0);
// Slot 11 (revision 2: 12): 1 when 1 <= index <= the number of entries.
Word isValidIndex(Handle menu, Word index);
// Slot 12 (13): field 2 := the value.
void setMinWidth(Handle menu, Word value);
// Slot 13 (14): the handle itself.
Handle passThrough(Handle menu);
// Slots 14 and 15 (15 and 16): field 3 or 4 := the routine; returns its address.
Word setOnPopup(Handle menu, Operation routine);
Word setPaintHandler(Handle menu, Operation routine);

// Zeroes fields 2, 3 and 4 (both revisions).
void clearMenuFields(Handle menu);

}  // namespace menu

}  // namespace ex
