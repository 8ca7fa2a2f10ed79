#include "ui_controls/menu.h"

#include <cstring>

#include "platform/runtime/memory.h"
#include "ui_host/geometry.h"
#include "ui_host/text_image.h"

namespace ex {

ClassTable<16> menuClassRevision1{
    {&uiRevision1, "Ex_Menu"},
    {op(&menu::releaseMembers), nullptr, nullptr, nullptr, op(&menu::addItem)}};
ClassTable<17> menuClassRevision2{
    {&uiRevision2, "Ex_Menu"},
    {op(&menu::releaseMembers), nullptr, nullptr, nullptr, op(&menu::addItem)}};

void* buildMenu(UiModule& module) {
    const bool second = module.revision == 2;
    auto* object = static_cast<Ex_Menu*>(
        buildObject(second ? kMenuSizeRevision2 : kMenuSizeRevision1,
                    second ? tableAddress(menuClassRevision2) : tableAddress(menuClassRevision1)));
    object->items = rt::makeArray();
    return object;
}

namespace menu {

namespace {

Ex_Menu* menuOf(Handle menu) { return menu ? static_cast<Ex_Menu*>(*menu) : nullptr; }

void freeItem(Ex_MenuItem* item) {
    if (!item) return;
    rt::release(item->text);
    rt::release(item->icon);
    rt::release(item);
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
    clearMenuFields(&menu);
    auto* object = static_cast<Ex_Menu*>(menu);
    const std::size_t count = rt::arrayCount(object->items);
    std::intptr_t* items = rt::arrayItems(object->items);
    for (std::size_t i = 0; i < count; ++i) freeItem(reinterpret_cast<Ex_MenuItem*>(items[i]));
    rt::release(object->items);
    object->items = nullptr;
    return 0;
}

void addItem(Handle menu, const char* text, const MenuItemArgs* args) {
    Ex_Menu* object = menuOf(menu);
    if (!object) return;
    const MenuItemArgs given = args ? *args : MenuItemArgs{};
    const UiModule* module = moduleOf(object);
    const bool second = module && module->revision == 2;

    auto* item = static_cast<Ex_MenuItem*>(rt::allocate(sizeof(Ex_MenuItem)));
    item->text = utf16FromText(text);
    item->icon = given.icon ? rt::makeByteBlock(given.icon->data, rt::byteLength(given.icon)) : nullptr;
    item->state = given.state;
    item->kind = given.kind;
    item->sendsCommand = static_cast<std::int32_t>(given.sendsCommand);
    item->command = given.command;
    item->textColor = given.textColor ? *given.textColor : argbFromColour(0, 210);
    item->textEffect = given.textEffect;
    item->effectColor = given.effectColor;
    item->highlightColor = given.highlightColor ? *given.highlightColor
                           : second             ? 0
                                                : argbFromColour(0xC68630, 230);

    // The list grows by one entry.
    const std::size_t count = rt::arrayCount(object->items);
    rt::ValueArray* grown = rt::makeArray(count + 1);
    if (count) std::memcpy(rt::arrayItems(grown), rt::arrayItems(object->items), count * sizeof(std::intptr_t));
    rt::arrayItems(grown)[count] = reinterpret_cast<std::intptr_t>(item);
    rt::release(object->items);
    object->items = grown;
}

}  // namespace menu

}  // namespace ex
