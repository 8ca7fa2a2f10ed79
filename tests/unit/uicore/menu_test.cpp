// The menu object of each revision: building, adding entries with their defaults, release.
#include "ui_controls/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/memory.h"
#include "ui_host/text_image.h"

namespace {

const ex::Ex_MenuItem& itemAt(void* menu, std::size_t index) {
    auto* object = static_cast<ex::Ex_Menu*>(menu);
    return *reinterpret_cast<const ex::Ex_MenuItem*>(rt::arrayItems(object->items)[index]);
}

struct Revisions : ::testing::TestWithParam<int> {
    static ex::UiModule& moduleOf(int revision) { return revision == 1 ? ex::uiRevision1 : ex::uiRevision2; }
};
INSTANTIATE_TEST_SUITE_P(MenuObject, Revisions, ::testing::Values(1, 2),
                         [](const auto& info) { return "Revision" + std::to_string(info.param); });

TEST_P(Revisions, BuiltMenuIsEmptyAndBelongsToItsRevision) {
    ex::UiModule& module = moduleOf(GetParam());
    void* menu = ex::buildMenu(module);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ex::moduleOf(menu), &module);
    auto* object = static_cast<ex::Ex_Menu*>(menu);
    ASSERT_NE(object->items, nullptr);   // an empty list, never a null one
    EXPECT_EQ(object->items->dimensions, 1);
    EXPECT_EQ(rt::arrayCount(object->items), 0u);
    EXPECT_EQ(object->fixedWidth, 0);
    EXPECT_EQ(object->onPopup, nullptr);
    EXPECT_EQ(object->paintRoutine, nullptr);
    // Revision 2's block has its fifth field; revision 1's ends before it.
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, menu),
              module.revision == 2 ? 6 * sizeof(ex::Word) : 5 * sizeof(ex::Word));
    // addItem sits in slot 4 of both tables.
    EXPECT_EQ(ex::getMethodAddress(&menu, 4), ex::op(&ex::menu::addItem));
    ex::releaseObject(&menu);
    EXPECT_EQ(menu, nullptr);
}

TEST_P(Revisions, AddItemAppendsWithTheRevisionsDefaults) {
    ex::UiModule& module = moduleOf(GetParam());
    void* menu = ex::buildMenu(module);
    ex::menu::addItem(&menu, "打开(&O)");
    rt::ByteBlock* icon = rt::makeByteBlock("icon bytes", 10);
    ex::MenuItemArgs args;
    args.icon = icon;
    args.state = -1;
    args.kind = ex::MenuSubmenu;
    args.command = 1234;
    args.textColor = 0x11223344;
    args.textEffect = 3;
    args.effectColor = 0x55667788;
    args.highlightColor = 0;   // given: kept as 0 in both revisions
    ex::menu::addItem(&menu, "更多", &args);
    ex::menu::addItem(&menu, nullptr);
    rt::release(icon);   // the menu holds its own copy

    auto* object = static_cast<ex::Ex_Menu*>(menu);
    ASSERT_EQ(rt::arrayCount(object->items), 3u);
    const ex::Ex_MenuItem& plain = itemAt(menu, 0);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(plain.text->data)), L"\u6253\u5F00(&O)");
    EXPECT_EQ(plain.icon, nullptr);
    EXPECT_EQ(plain.kind, ex::MenuCommand);
    EXPECT_EQ(plain.sendsCommand, 0);
    EXPECT_EQ(plain.textColor, 0xD2000000u);   // black at alpha 210
    EXPECT_EQ(plain.highlightColor, module.revision == 1 ? 0xE63086C6u : 0u);

    const ex::Ex_MenuItem& full = itemAt(menu, 1);
    char* back = ex::textFromUtf16(full.text);
    EXPECT_STREQ(back, "更多");
    rt::release(back);
    ASSERT_NE(full.icon, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(full.icon->data), full.icon->length), "icon bytes");
    EXPECT_EQ(full.state, -1);
    EXPECT_EQ(full.kind, ex::MenuSubmenu);
    EXPECT_EQ(full.command, 1234);
    EXPECT_EQ(full.textColor, 0x11223344u);
    EXPECT_EQ(full.textEffect, 3u);
    EXPECT_EQ(full.effectColor, 0x55667788u);
    EXPECT_EQ(full.highlightColor, 0u);

    EXPECT_EQ(itemAt(menu, 2).text, nullptr);   // the empty text
    ex::releaseObject(&menu);
}

TEST(MenuObject, ReleaseMembersClearsTheFieldsAndFreesTheItems) {
    void* menu = ex::buildMenu(ex::uiRevision2);
    auto* object = static_cast<ex::Ex_Menu*>(menu);
    for (const char* text : {"a", "b", "c"}) ex::menu::addItem(&menu, text);
    object->fixedWidth = 120;
    object->onPopup = reinterpret_cast<ex::Operation>(1);
    object->paintRoutine = reinterpret_cast<ex::Operation>(2);
    object->defaultHighlightColor = 0xFF00FF00;
    // The heap checks that every block freed was one of ours and freed once.
    ex::menu::releaseMembers(menu);
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    EXPECT_EQ(object->items, nullptr);
    EXPECT_EQ(object->fixedWidth, 0);
    EXPECT_EQ(object->onPopup, nullptr);
    EXPECT_EQ(object->paintRoutine, nullptr);
    EXPECT_EQ(object->defaultHighlightColor, 0xFF00FF00u);   // field 5 is not among those cleared
    ex::menu::releaseMembers(menu);   // a second release finds nothing to free
    rt::release(menu);
    // A zero handle adds nothing.
    ex::menu::addItem(nullptr, "x");
    void* none = nullptr;
    ex::menu::addItem(&none, "x");
    EXPECT_EQ(none, nullptr);
}

}  // namespace
