/*
 * Implements the menu object for both revisions of the layer. menuTable fills each revision's
 * class table, and buildMenu makes a menu with an empty item list. The menu owns its entries:
 * every entry is a separately allocated Ex_MenuItem holding its own text and icon blocks, created
 * by copyMenuItem and freed by freeMenuItem. The accessors find an entry through itemAt by 1-based
 * index, and popup and openAsSubmenu hand the menu's fields to showMenuWindow. Only revision 2
 * objects have field 5, so each read or write of it first checks the revision.
 */
#include "ui_controls/menu.h"

#include <cstring>

#include "platform/runtime/memory.h"
#include "ui_controls/control_record.h"
#include "ui_controls/menu_window.h"
#include "ui_host/geometry.h"
#include "ui_host/text_image.h"

namespace ex {

namespace {

// The slots both revisions share up to itemIcon, then each revision's own tail.
template <std::size_t N>
ClassTable<N> menuTable(UiModule& module) {
    ClassTable<N> table{{&module, "Ex_Menu"}, {}};
    Operation* s = table.slots;
    s[kMenuReleaseMembers] = op(&menu::releaseMembers);
    s[kMenuClone] = op(&menu::clone);
    s[kMenuOpenAsSubmenu] = op(&menu::openAsSubmenu);
    s[kMenuPopup] = op(&menu::popup);
    s[kMenuAddItem] = op(&menu::addItem);
    s[kMenuRemoveItem] = op(&menu::removeItem);
    s[kMenuClear] = op(&menu::clear);
    s[kMenuItemState] = op(&menu::itemState);
    s[kMenuItemText] = op(&menu::itemText);
    s[kMenuItemTextW] = op(&menu::itemTextW);
    s[kMenuItemIcon] = op(&menu::itemIcon);
    // Revision 2 puts setDefaultHighlightColor in slot 11 and moves the five later operations one
    // slot on. For example, isValidIndex goes from slot 11 to slot 12, and setPaintHandler from 15
    // to the last slot, 16, of the 17-slot table.
    const int shift = module.revision == 2 ? 1 : 0;
    if (shift) s[kMenuSetDefaultHighlightColor] = op(&menu::setDefaultHighlightColor);
    s[kMenuIsValidIndex + shift] = op(&menu::isValidIndex);
    s[kMenuSetMinWidth + shift] = op(&menu::setMinWidth);
    s[kMenuPassThrough + shift] = op(&menu::passThrough);
    s[kMenuSetOnPopup + shift] = op(&menu::setOnPopup);
    s[kMenuSetPaintHandler + shift] = op(&menu::setPaintHandler);
    return table;
}

}  // namespace

ClassTable<16> menuClassRevision1 = menuTable<16>(uiRevision1);
ClassTable<17> menuClassRevision2 = menuTable<17>(uiRevision2);

void* buildMenu(UiModule& module) {
    const bool second = module.revision == 2;
    // The revision 1 block ends before defaultHighlightColor, so field 5 may be touched only after
    // checking the revision.
    auto* object = static_cast<Ex_Menu*>(
        buildObject(second ? kMenuSizeRevision2 : kMenuSizeRevision1,
                    second ? tableAddress(menuClassRevision2) : tableAddress(menuClassRevision1)));
    object->items = rt::makeArray();
    return object;
}

Ex_MenuItem* copyMenuItem(const Ex_MenuItem* item) {
    if (!item) return nullptr;
    auto* copy = static_cast<Ex_MenuItem*>(rt::allocate(sizeof(Ex_MenuItem)));
    *copy = *item;
    copy->text = copyByteBlock(item->text);
    copy->icon = copyByteBlock(item->icon);
    return copy;
}

void freeMenuItem(Ex_MenuItem* item) {
    if (!item) return;
    rt::release(item->text);
    rt::release(item->icon);
    rt::release(item);
}

namespace menu {

namespace {

// A handle is the address of a variable that holds the object's address; null gives null.
Ex_Menu* menuOf(Handle menu) { return menu ? static_cast<Ex_Menu*>(*menu) : nullptr; }

bool isSecondRevision(const Ex_Menu* object) {
    const UiModule* module = moduleOf(object);
    return module && module->revision == 2;
}

// The entry at a 1-based index; null for an index outside 1..count.
Ex_MenuItem* itemAt(Ex_Menu* object, Word index) {
    // For a menu of 3 entries, index 3 gives items[2], while 0, a negative index or 4 gives null.
    // The `index < 1` test runs before the unsigned cast, so a negative index never wraps into
    // range.
    if (!object || index < 1 || static_cast<std::size_t>(index) > rt::arrayCount(object->items))
        return nullptr;
    return reinterpret_cast<Ex_MenuItem*>(rt::arrayItems(object->items)[index - 1]);
}

// Frees the records but not the array itself; every caller releases or replaces the array next.
void freeItems(Ex_Menu* object) {
    const std::size_t count = rt::arrayCount(object->items);
    std::intptr_t* items = rt::arrayItems(object->items);
    for (std::size_t i = 0; i < count; ++i) freeMenuItem(reinterpret_cast<Ex_MenuItem*>(items[i]));
}

// The old block is released before the new one is stored, so `value` must be a fresh block that
// the item can own.
void replaceBlock(rt::ByteBlock*& slot, rt::ByteBlock* value) {
    rt::release(slot);
    slot = value;
}

void show(Handle menu, HWND owner, Word x, Word y, bool root) {
    Ex_Menu* object = menuOf(menu);
    if (!object) return;
    UiModule* module = moduleOf(object);
    if (!module) return;
    // A revision 1 object has no field 5, so 0 is passed there instead of reading past its block.
    showMenuWindow(*module, owner, x, y, object->fixedWidth, object->items, root ? 1 : 0,
                   object->onPopup, object->paintRoutine,
                   module->revision == 2 ? object->defaultHighlightColor : 0);
}

}  // namespace

void clearMenuFields(Handle menu) {
    if (Ex_Menu* object = menuOf(menu)) {
        object->fixedWidth = 0;
        object->onPopup = nullptr;
        object->paintRoutine = nullptr;
    }
}

Word releaseMembers(void* menu) {
    // The address of the local `menu` serves as a handle, which menuOf dereferences back to this
    // object.
    clearMenuFields(&menu);
    auto* object = static_cast<Ex_Menu*>(menu);
    freeItems(object);
    rt::release(object->items);
    object->items = nullptr;
    return 0;
}

void* clone(void* menu) {
    auto* object = static_cast<Ex_Menu*>(menu);
    if (!object) return nullptr;
    const bool second = isSecondRevision(object);
    const std::size_t size = second ? kMenuSizeRevision2 : kMenuSizeRevision1;
    auto* copy = static_cast<Ex_Menu*>(rt::allocate(size));
    // Copies the table pointer and the revision's scalar fields; the routines are copied as
    // addresses, and `items` is replaced just below so no record is shared.
    std::memcpy(copy, object, size);
    const std::size_t count = rt::arrayCount(object->items);
    copy->items = rt::makeArray(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* item = reinterpret_cast<const Ex_MenuItem*>(rt::arrayItems(object->items)[i]);
        rt::arrayItems(copy->items)[i] = reinterpret_cast<std::intptr_t>(copyMenuItem(item));
    }
    return copy;
}

void openAsSubmenu(Handle menu, HWND parentMenuWindow) {
    show(menu, parentMenuWindow, 0, 0, false);
}

void popup(Handle menu, HWND owner, Word x, Word y) { show(menu, owner, x, y, true); }

void addItem(Handle menu, const char* text, const MenuItemArgs* args) {
    Ex_Menu* object = menuOf(menu);
    if (!object) return;
    // A null `args` becomes a value-initialised record, so every option takes its default.
    const MenuItemArgs given = args ? *args : MenuItemArgs{};

    Ex_MenuItem item{};
    item.text = utf16FromText(text);
    item.icon = const_cast<rt::ByteBlock*>(given.icon);   // only read: copied with the record below
    item.state = given.state;
    item.kind = given.kind;
    item.sendsCommand = static_cast<std::int32_t>(given.sendsCommand);
    item.command = given.command;
    item.textColor = given.textColor ? *given.textColor : argbFromColour(0, 210);
    item.textEffect = given.textEffect;
    item.effectColor = given.effectColor;
    // In revision 2 the colour stays 0 unless given, so a later setDefaultHighlightColor can fill
    // it in.
    item.highlightColor = given.highlightColor    ? *given.highlightColor
                          : isSecondRevision(object) ? 0
                                                     : argbFromColour(0xC68630, 230);
    // copyMenuItem copies both blocks, so the temporary UTF-16 text is released next. The icon is
    // not released, because it still belongs to the caller.
    Ex_MenuItem* record = copyMenuItem(&item);
    rt::release(item.text);
    rt::arrayAppend(object->items, reinterpret_cast<std::intptr_t>(record));
}

Word removeItem(Handle menu, Word index) {
    Ex_Menu* object = menuOf(menu);
    Ex_MenuItem* item = itemAt(object, index);
    if (!item) return 0;
    const std::size_t count = rt::arrayCount(object->items);
    // Copies every entry except the removed one. For example, with 3 entries and index 2, `rest`
    // holds entries 1 and 3, and only then is entry 2 freed.
    rt::ValueArray* rest = rt::makeArray(count - 1);
    for (std::size_t i = 0, j = 0; i < count; ++i)
        if (i != static_cast<std::size_t>(index - 1)) rt::arrayItems(rest)[j++] = rt::arrayItems(object->items)[i];
    freeMenuItem(item);
    rt::release(object->items);
    object->items = rest;
    return 1;
}

void clear(Handle menu) {
    Ex_Menu* object = menuOf(menu);
    if (!object) return;
    freeItems(object);
    rt::release(object->items);
    object->items = rt::makeArray();
}

Word itemState(Handle menu, Word index, Word state, Word given) {
    Ex_MenuItem* item = itemAt(menuOf(menu), index);
    if (!item) return 0;
    if (given) item->state = static_cast<std::int32_t>(state);
    return item->state;
}

rt::TextValue itemText(Handle menu, Word index, const char* text, Word given) {
    Ex_MenuItem* item = itemAt(menuOf(menu), index);
    if (!item) return nullptr;
    // With or without a new text, the result is converted fresh from the stored UTF-16 block.
    if (given) replaceBlock(item->text, utf16FromText(text));
    return textFromUtf16(item->text);
}

rt::ByteBlock* itemTextW(Handle menu, Word index, const rt::ByteBlock* text, Word given) {
    Ex_MenuItem* item = itemAt(menuOf(menu), index);
    if (!item) return nullptr;
    if (given) replaceBlock(item->text, terminatedUtf16Copy(text));
    return copyByteBlock(item->text);
}

rt::ByteBlock* itemIcon(Handle menu, Word index, const rt::ByteBlock* icon, Word given) {
    Ex_MenuItem* item = itemAt(menuOf(menu), index);
    if (!item) return nullptr;
    if (given) replaceBlock(item->icon, copyByteBlock(icon));
    return copyByteBlock(item->icon);
}

void setDefaultHighlightColor(Handle menu, Word argb, Word given) {
    Ex_Menu* object = menuOf(menu);
    if (!object || !isSecondRevision(object)) return;
    // Without `given`, 0 is stored and the function returns at once, leaving the entries' colours
    // as they are. A nonzero colour fills only entries whose colour is still 0, so colours set per
    // entry are kept; entries added later are not touched by this call.
    const auto colour = static_cast<std::uint32_t>(given ? argb : 0);
    object->defaultHighlightColor = colour;
    if (!colour) return;
    const std::size_t count = rt::arrayCount(object->items);
    for (std::size_t i = 0; i < count; ++i) {
        auto* item = reinterpret_cast<Ex_MenuItem*>(rt::arrayItems(object->items)[i]);
        if (item && item->highlightColor == 0) item->highlightColor = colour;
    }
}

Word isValidIndex(Handle menu, Word index) { return itemAt(menuOf(menu), index) ? 1 : 0; }

void setMinWidth(Handle menu, Word value) {
    if (Ex_Menu* object = menuOf(menu)) object->fixedWidth = static_cast<std::int32_t>(value);
}

Handle passThrough(Handle menu) { return menu; }

Word setOnPopup(Handle menu, Operation routine) {
    if (Ex_Menu* object = menuOf(menu)) object->onPopup = routine;
    // The routine's address is returned even when the handle is null and nothing was stored.
    return reinterpret_cast<Word>(routine);
}

Word setPaintHandler(Handle menu, Operation routine) {
    if (Ex_Menu* object = menuOf(menu)) object->paintRoutine = routine;
    return reinterpret_cast<Word>(routine);
}

}  // namespace menu

}  // namespace ex
