// The menu object of each revision: building, adding entries with their defaults, release.
#include "ui_controls/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/memory.h"
#include "ui_host/text_image.h"

namespace {

// The index here counts from 0 into the runtime array, whose entries point at Ex_MenuItem records.
// The menu's own operations count from 1 instead.
const ex::Ex_MenuItem& itemAt(void* menu, std::size_t index) {
    auto* object = static_cast<ex::Ex_Menu*>(menu);
    return *reinterpret_cast<const ex::Ex_MenuItem*>(rt::arrayItems(object->items)[index]);
}

struct Revisions : ::testing::TestWithParam<int> {
    // Parameter 1 selects uiRevision1; any other value selects uiRevision2.
    static ex::UiModule& moduleOf(int revision) { return revision == 1 ? ex::uiRevision1 : ex::uiRevision2; }
};
INSTANTIATE_TEST_SUITE_P(MenuObject, Revisions, ::testing::Values(1, 2),
                         [](const auto& info) { return "Revision" + std::to_string(info.param); });

TEST_P(Revisions, BuiltMenuIsEmptyAndBelongsToItsRevision) {
    ex::UiModule& module = moduleOf(GetParam());
    void* menu = ex::buildMenu(module);
    ASSERT_NE(menu, nullptr);
    // The built block records which revision's module it belongs to.
    EXPECT_EQ(ex::moduleOf(menu), &module);
    auto* object = static_cast<ex::Ex_Menu*>(menu);
    ASSERT_NE(object->items, nullptr);   // an empty list, never a null one
    // The item list is a one-dimensional runtime array.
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
    // releaseObject frees the block and nulls the handle it was given.
    EXPECT_EQ(menu, nullptr);
}

TEST_P(Revisions, AddItemAppendsWithTheRevisionsDefaults) {
    ex::UiModule& module = moduleOf(GetParam());
    void* menu = ex::buildMenu(module);
    // Text only: every other field takes its revision's default, as checked on the first entry
    // below.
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
    // A null text is accepted and stored as a null text block.
    ex::menu::addItem(&menu, nullptr);
    rt::release(icon);   // the menu holds its own copy

    auto* object = static_cast<ex::Ex_Menu*>(menu);
    ASSERT_EQ(rt::arrayCount(object->items), 3u);
    const ex::Ex_MenuItem& plain = itemAt(menu, 0);
    // The text is stored as UTF-16 with its NUL, which is why the wstring constructor can read it
    // up to the terminator.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(plain.text->data)), L"\u6253\u5F00(&O)");
    EXPECT_EQ(plain.icon, nullptr);
    EXPECT_EQ(plain.kind, ex::MenuCommand);
    EXPECT_EQ(plain.sendsCommand, 0);
    EXPECT_EQ(plain.textColor, 0xD2000000u);   // black at alpha 210
    // Only revision 1 gives an entry a non-zero highlight colour by default; revision 2 leaves 0.
    EXPECT_EQ(plain.highlightColor, module.revision == 1 ? 0xE63086C6u : 0u);

    const ex::Ex_MenuItem& full = itemAt(menu, 1);
    // Converts the stored UTF-16 text back to a narrow string that the caller must release.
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
    // Non-null dummy values stand in these fields only so the test can see them cleared; they are
    // never called.
    object->onPopup = reinterpret_cast<ex::Operation>(1);
    object->paintRoutine = reinterpret_cast<ex::Operation>(2);
    object->defaultHighlightColor = 0xFF00FF00;
    // The heap checks that every block freed was one of ours and freed once.
    ex::menu::releaseMembers(menu);
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    // The item list itself is freed and nulled, not just emptied.
    EXPECT_EQ(object->items, nullptr);
    EXPECT_EQ(object->fixedWidth, 0);
    EXPECT_EQ(object->onPopup, nullptr);
    EXPECT_EQ(object->paintRoutine, nullptr);
    EXPECT_EQ(object->defaultHighlightColor, 0xFF00FF00u);   // field 5 is not among those cleared
    ex::menu::releaseMembers(menu);   // a second release finds nothing to free
    // releaseMembers frees only what the block holds, so the block itself still needs releasing.
    rt::release(menu);
    // A zero handle adds nothing.
    ex::menu::addItem(nullptr, "x");
    void* none = nullptr;
    ex::menu::addItem(&none, "x");
    EXPECT_EQ(none, nullptr);
}

}  // namespace

namespace {

// Reads up to the first NUL; a null block gives an empty string.
std::wstring wideOf(const rt::ByteBlock* block) {
    return block ? std::wstring(reinterpret_cast<const wchar_t*>(block->data)) : std::wstring();
}

// Three entries "a", "b", "c" in a menu of the revision.
struct Filled {
    explicit Filled(ex::UiModule& module) : menu(ex::buildMenu(module)) {
        for (const char* text : {"a", "b", "c"}) ex::menu::addItem(&menu, text);
    }
    ~Filled() { ex::releaseObject(&menu); }
    // Concatenates every entry's text in order. A null text adds nothing, so after removals the
    // result shows exactly which entries are left.
    std::string texts() {
        std::string out;
        for (std::size_t i = 0; i < rt::arrayCount(object()->items); ++i) {
            char* text = ex::textFromUtf16(itemAt(menu, i).text);
            out += text ? text : "";
            rt::release(text);
        }
        return out;
    }
    ex::Ex_Menu* object() { return static_cast<ex::Ex_Menu*>(menu); }
    // Public so that tests can pass &m.menu, the form that the operations take.
    void* menu;
};

TEST_P(Revisions, EveryOperationSitsInItsRevisionsSlot) {
    ex::UiModule& module = moduleOf(GetParam());
    Filled m(module);
    // Revision 2 puts setDefaultHighlightColor in slot 11, which pushes every later operation one
    // slot up.
    const int shift = module.revision == 2 ? 1 : 0;
    // removeItem and itemIcon sit in the same slot in both revisions.
    EXPECT_EQ(ex::getMethodAddress(&m.menu, ex::kMenuRemoveItem), ex::op(&ex::menu::removeItem));
    EXPECT_EQ(ex::getMethodAddress(&m.menu, ex::kMenuItemIcon), ex::op(&ex::menu::itemIcon));
    // isValidIndex therefore sits in slot 11 or 12, and setPaintHandler in slot 15 or 16.
    EXPECT_EQ(ex::getMethodAddress(&m.menu, 11 + shift), ex::op(&ex::menu::isValidIndex));
    EXPECT_EQ(ex::getMethodAddress(&m.menu, 15 + shift), ex::op(&ex::menu::setPaintHandler));
    EXPECT_EQ(ex::getMethodAddress(&m.menu, 11),
              shift ? ex::op(&ex::menu::setDefaultHighlightColor) : ex::op(&ex::menu::isValidIndex));
    // menuSlot turns an operation's name into its slot number for the given revision, here 12 or
    // 13.
    EXPECT_EQ(ex::menuSlot(module, ex::kMenuSetMinWidth), 12 + shift);
    // Called by number as the rows and other callers do.
    EXPECT_EQ(ex::callMethod(&m.menu, ex::menuSlot(module, ex::kMenuIsValidIndex), 3), 1);
    EXPECT_EQ(ex::callMethod(&m.menu, ex::menuSlot(module, ex::kMenuIsValidIndex), 4), 0);
    ex::callMethod(&m.menu, ex::menuSlot(module, ex::kMenuSetMinWidth), 77);
    EXPECT_EQ(m.object()->fixedWidth, 77);
    // This operation hands back the handle address it was given.
    EXPECT_EQ(ex::callMethod(&m.menu, ex::menuSlot(module, ex::kMenuPassThrough)),
              reinterpret_cast<ex::Word>(&m.menu));
    // Both setters return the value they store.
    EXPECT_EQ(ex::callMethod(&m.menu, ex::menuSlot(module, ex::kMenuSetOnPopup), 0x1234), 0x1234);
    EXPECT_EQ(reinterpret_cast<ex::Word>(m.object()->onPopup), 0x1234);
    EXPECT_EQ(ex::callMethod(&m.menu, ex::menuSlot(module, ex::kMenuSetPaintHandler), 0x5678), 0x5678);
    EXPECT_EQ(reinterpret_cast<ex::Word>(m.object()->paintRoutine), 0x5678);
    // Restored to null so that Filled's destructor releases the menu as it was built.
    m.object()->onPopup = nullptr;
    m.object()->paintRoutine = nullptr;
}

TEST_P(Revisions, IndexesCountFromOneAndInvalidOnesChangeNothing) {
    Filled m(moduleOf(GetParam()));
    struct Case {
        ex::Word index;
        bool valid;
    };
    // Indexes run from 1 to the entry count, so 0, 4 and -1 are all invalid for three entries.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}, Case{4, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ex::menu::isValidIndex(&m.menu, c.index), c.valid ? 1 : 0);
        // With the trailing 1 the call stores state 4 and returns it; an invalid index returns 0
        // and stores nothing.
        EXPECT_EQ(ex::menu::itemState(&m.menu, c.index, 4, 1), c.valid ? 4 : 0);
        // A read hands out a new text, released at once; an invalid index gives null.
        char* text = ex::menu::itemText(&m.menu, c.index);
        EXPECT_EQ(text != nullptr, c.valid);
        rt::release(text);
        rt::ByteBlock* wide = ex::menu::itemTextW(&m.menu, c.index);
        EXPECT_EQ(wide != nullptr, c.valid);
        rt::release(wide);
        EXPECT_EQ(ex::menu::itemIcon(&m.menu, c.index), nullptr);   // no entry has an icon
    }
    // Removing at an invalid index reports 0 and leaves "abc" whole.
    EXPECT_EQ(ex::menu::removeItem(&m.menu, 0), 0);
    EXPECT_EQ(ex::menu::removeItem(&m.menu, 4), 0);
    EXPECT_EQ(m.texts(), "abc");
    // Entry 2 was never written in the loop, while entry 3 was, so reading them gives 0 and 4.
    EXPECT_EQ(ex::menu::itemState(&m.menu, 2), 0);   // read only: the state set above stays
    EXPECT_EQ(ex::menu::itemState(&m.menu, 3), 4);
}

TEST_P(Revisions, RemoveAndClearFreeTheirEntries) {
    Filled m(moduleOf(GetParam()));
    // Removing entry 2 of "abc" leaves "ac", so the former entry 3 is now entry 2.
    EXPECT_EQ(ex::menu::removeItem(&m.menu, 2), 1);
    EXPECT_EQ(m.texts(), "ac");
    EXPECT_EQ(ex::menu::removeItem(&m.menu, 2), 1);
    EXPECT_EQ(ex::menu::removeItem(&m.menu, 1), 1);
    EXPECT_EQ(m.texts(), "");
    // On an empty list even index 1 is invalid.
    EXPECT_EQ(ex::menu::removeItem(&m.menu, 1), 0);
    ex::menu::addItem(&m.menu, "x");
    ex::menu::addItem(&m.menu, "y");
    // clear empties the list but keeps it, so later adds still work.
    ex::menu::clear(&m.menu);
    ASSERT_NE(m.object()->items, nullptr);
    EXPECT_EQ(rt::arrayCount(m.object()->items), 0u);
    ex::menu::addItem(&m.menu, "z");   // usable after clear
    EXPECT_EQ(m.texts(), "z");
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

TEST_P(Revisions, TextAndIconAccessorsStoreCopiesAndHandOutCopies) {
    Filled m(moduleOf(GetParam()));
    // With the trailing 1 the text is written, and a copy of the new text is returned.
    char* text = ex::menu::itemText(&m.menu, 2, "剪切(&T)", 1);
    EXPECT_STREQ(text, "剪切(&T)");
    rt::release(text);
    // Entry 2 in the menu's count is array index 1.
    EXPECT_EQ(wideOf(itemAt(m.menu, 1).text), L"\u526A\u5207(&T)");
    // Reading hands out a new text each time.
    rt::ByteBlock* first = ex::menu::itemTextW(&m.menu, 2);
    rt::ByteBlock* second = ex::menu::itemTextW(&m.menu, 2);
    // The two reads and the stored text are three separate blocks.
    EXPECT_NE(first, second);
    EXPECT_NE(first, itemAt(m.menu, 1).text);
    rt::release(first);
    rt::release(second);

    // A wide text is stored as given, and one without its NUL gets one.
    const wchar_t terminated[] = L"Wide";
    // sizeof includes the NUL: 5 wide characters, which is 10 bytes.
    rt::ByteBlock* given = rt::makeByteBlock(terminated, sizeof terminated);
    rt::ByteBlock* back = ex::menu::itemTextW(&m.menu, 1, given, 1);
    // The length comes back unchanged, so a terminated text is not given a second NUL.
    EXPECT_EQ(back->length, given->length);
    EXPECT_EQ(wideOf(back), L"Wide");
    rt::release(back);
    rt::release(given);
    // 3 wide characters with no NUL, which is 6 bytes.
    rt::ByteBlock* unterminated = rt::makeByteBlock(L"Cut", 3 * sizeof(wchar_t));
    ex::menu::itemTextW(&m.menu, 3, unterminated, 1);
    rt::release(unterminated);
    const rt::ByteBlock* stored = itemAt(m.menu, 2).text;
    // 6 bytes plus a 2-byte NUL appended on storing gives 8.
    ASSERT_EQ(stored->length, 8);
    EXPECT_EQ(wideOf(stored), L"Cut");
    char* narrow = ex::menu::itemText(&m.menu, 3);
    EXPECT_STREQ(narrow, "Cut");
    rt::release(narrow);

    rt::ByteBlock* icon = rt::makeByteBlock("PNG", 3);
    // Writing an icon returns a copy, distinct from the block the entry keeps.
    rt::ByteBlock* iconBack = ex::menu::itemIcon(&m.menu, 1, icon, 1);
    rt::release(icon);
    ASSERT_NE(iconBack, nullptr);
    EXPECT_NE(iconBack, itemAt(m.menu, 0).icon);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(iconBack->data), iconBack->length), "PNG");
    rt::release(iconBack);
    // Writing a null icon removes the entry's icon, and the returned value is released.
    rt::release(ex::menu::itemIcon(&m.menu, 1, nullptr, 1));   // given empty: the icon goes
    EXPECT_EQ(itemAt(m.menu, 0).icon, nullptr);
}

TEST_P(Revisions, CloneIsADeepCopy) {
    ex::UiModule& module = moduleOf(GetParam());
    Filled m(module);
    rt::ByteBlock* icon = rt::makeByteBlock("icon", 4);
    rt::release(ex::menu::itemIcon(&m.menu, 1, icon, 1));
    rt::release(icon);
    m.object()->fixedWidth = 90;
    if (module.revision == 2) m.object()->defaultHighlightColor = 0x11223344;   // revision 2's field 5
    // The clone operation is fetched from its slot and called directly with the menu as its one
    // argument.
    void* copy = reinterpret_cast<void* (*)(void*)>(ex::getMethodAddress(&m.menu, ex::kMenuClone))(m.menu);
    auto* c = static_cast<ex::Ex_Menu*>(copy);
    // The copy shares the operation table of the original.
    EXPECT_EQ(c->table, m.object()->table);
    EXPECT_EQ(c->fixedWidth, 90);
    // Equal block sizes mean the copy carries revision 2's fifth field too.
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, copy), HeapSize(GetProcessHeap(), 0, m.menu));
    if (module.revision == 2) {
        EXPECT_EQ(c->defaultHighlightColor, 0x11223344u);
    }
    ASSERT_EQ(rt::arrayCount(c->items), 3u);
    // Every level is copied: the list, each entry, each text and the icon.
    EXPECT_NE(c->items, m.object()->items);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(&itemAt(copy, i), &itemAt(m.menu, i));
        EXPECT_NE(itemAt(copy, i).text, itemAt(m.menu, i).text);
        EXPECT_EQ(wideOf(itemAt(copy, i).text), wideOf(itemAt(m.menu, i).text));
    }
    EXPECT_NE(itemAt(copy, 0).icon, itemAt(m.menu, 0).icon);
    // Each frees only its own: changing and releasing the copy leaves the original whole.
    rt::release(ex::menu::itemText(&copy, 1, "changed", 1));
    ex::releaseObject(&copy);
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    EXPECT_EQ(m.texts(), "abc");
    EXPECT_EQ(itemAt(m.menu, 0).icon->length, 4);
}

TEST(MenuObject, DefaultHighlightColourReachesOnlyEntriesWithoutTheirOwn) {
    void* menu = ex::buildMenu(ex::uiRevision2);
    ex::MenuItemArgs own;
    own.highlightColor = 0xFF00FF00;
    ex::menu::addItem(&menu, "plain");
    ex::menu::addItem(&menu, "own", &own);
    // With the trailing 1 the colour is also applied to existing entries that have highlight 0;
    // entries with their own colour keep it.
    ex::menu::setDefaultHighlightColor(&menu, 0xFF804020, 1);
    EXPECT_EQ(static_cast<ex::Ex_Menu*>(menu)->defaultHighlightColor, 0xFF804020u);
    EXPECT_EQ(itemAt(menu, 0).highlightColor, 0xFF804020u);
    EXPECT_EQ(itemAt(menu, 1).highlightColor, 0xFF00FF00u);
    ex::menu::addItem(&menu, "later");   // added later: keeps its own (none)
    EXPECT_EQ(itemAt(menu, 2).highlightColor, 0u);
    // 0 only clears the field; the entries keep what they took.
    ex::menu::setDefaultHighlightColor(&menu, 0, 1);
    EXPECT_EQ(static_cast<ex::Ex_Menu*>(menu)->defaultHighlightColor, 0u);
    EXPECT_EQ(itemAt(menu, 0).highlightColor, 0xFF804020u);
    ex::releaseObject(&menu);

    // Revision 1's menu has no field 5: the operation changes nothing there.
    void* first = ex::buildMenu(ex::uiRevision1);
    ex::menu::addItem(&first, "a");
    ex::menu::setDefaultHighlightColor(&first, 0xFF804020, 1);
    EXPECT_EQ(itemAt(first, 0).highlightColor, 0xE63086C6u);
    // Writing the colour on revision 1's shorter block must not touch the heap past its end.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    ex::releaseObject(&first);
}

}  // namespace
