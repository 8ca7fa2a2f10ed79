// Start-up of both revisions of the layer, as the program does it: each revision's edit context menu
// is built first, then revision 1 and revision 2 are started.
#include "ui_host/module.h"

#include <winternl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "ui_controls/menu.h"
#include "ui_host/text_image.h"

namespace {

namespace gp = Gdiplus::DllExports;

// OSMajorVersion of the process environment block (byte 0xA4 of the 32-bit block, 0x118 of the
// 64-bit one), which no compatibility setting changes; -1 when the block cannot be found.
int pebMajorVersion() {
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0)
        return -1;
    const auto* peb = reinterpret_cast<const unsigned char*>(info.PebBaseAddress);
    return static_cast<int>(*reinterpret_cast<const ULONG*>(peb + (sizeof(void*) == 4 ? 0xA4 : 0x118)));
}

// Global, because each module keeps the address of this variable rather than the menu object
// itself, so the variable must stay valid as long as the modules are used; TearDown releases
// through the same address.
void* editContextMenu1 = nullptr;
void* editContextMenu2 = nullptr;

// A gtest environment runs SetUp once before the first test and TearDown once after the last, so
// every test in this program sees both revisions already started.
class StartedLayer : public ::testing::Environment {
public:
    void SetUp() override {
        // Each revision builds its menu from its own module, and both menus exist before either
        // module is started.
        editContextMenu1 = ex::buildMenu(ex::uiRevision1);
        editContextMenu2 = ex::buildMenu(ex::uiRevision2);
        // The module receives a pointer to the variable, so readers dereference once more to reach
        // the menu object.
        ex::uiRevision1.editContextMenu = &editContextMenu1;
        ex::uiRevision2.editContextMenu = &editContextMenu2;
        // Revision 1 starts first; a non-zero result returns from SetUp before revision 2 is
        // started. HostWindowClass relies on this order, since revision 1 is the one that
        // registers the class.
        ASSERT_EQ(ex::startUiModule(ex::uiRevision1), 0);
        ASSERT_EQ(ex::startUiModule(ex::uiRevision2), 0);
    }
    void TearDown() override {
        // releaseObject takes the variable's address, so it can clear the variable as well as the
        // object.
        ex::releaseObject(&editContextMenu1);
        ex::releaseObject(&editContextMenu2);
    }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new StartedLayer);

// Copies a text the layer allocated and frees it. A null text becomes "", so an empty expected
// text also matches a null result.
std::string text(char* owned) {
    std::string copy = owned ? owned : "";
    rt::release(owned);
    return copy;
}

struct Revisions : ::testing::TestWithParam<int> {
    // Any revision other than 1 maps to revision 2; the instantiation passes only 1 and 2.
    static ex::UiModule& moduleOf(int revision) { return revision == 1 ? ex::uiRevision1 : ex::uiRevision2; }
};
// The name generator gives test names such as
// UiModuleStart/Revisions.ModuleStateIsFilled/Revision1.
INSTANTIATE_TEST_SUITE_P(UiModuleStart, Revisions, ::testing::Values(1, 2),
                         [](const auto& info) { return "Revision" + std::to_string(info.param); });

TEST_P(Revisions, ModuleStateIsFilled) {
    const ex::UiModule& module = moduleOf(GetParam());
    // A zero token would mean GDI+ was never started for this module.
    EXPECT_NE(module.gdiplusToken, 0u);
    // The system's own record of its version: OSMajorVersion of the process environment block.
    EXPECT_EQ(module.osMajorVersion, pebMajorVersion());
    // LoadCursorW with a null instance returns the shared system cursor, so the same handle
    // compares equal on every call.
    EXPECT_EQ(module.defaultCursor, LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(module.classIcon, nullptr);   // the program has no icon 129
}

TEST_P(Revisions, DefaultFontIsSongTi12PixelsRegular) {
    Gdiplus::GpFont* font = moduleOf(GetParam()).defaultFont;
    ASSERT_NE(font, nullptr);
    // The prefix maps "宋体" to WenQuanYi Micro Hei, whose family GDI+ names "文泉驿微米黑" in this
    // locale: the font is the family that GDI+ gives for "宋体".
    Gdiplus::GpFontFamily* songTi = ex::fontFamilyFromName("宋体");
    ASSERT_NE(songTi, nullptr);
    WCHAR expected[LF_FACESIZE] = {};
    // Language 0 asks for the neutral name. LF_FACESIZE units are enough for any family name GDI+
    // returns.
    gp::GdipGetFamilyName(songTi, expected, 0);
    // Only the name copied into expected is needed, so the family is deleted before the
    // comparison.
    gp::GdipDeleteFontFamily(songTi);
    rt::TextValue expectedText = rt::textFromWide(expected);
    // Both sides pass through text(), which frees the allocated strings and compares them in the
    // program's code page.
    EXPECT_EQ(text(ex::getFontFaceName(font)), text(expectedText));
    float size = 0;
    gp::GdipGetFontSize(font, &size);
    // 12 together with UnitPixel below means 12 pixels, not 12 points.
    EXPECT_FLOAT_EQ(size, 12.0f);
    INT style = -1;
    gp::GdipGetFontStyle(font, &style);
    EXPECT_EQ(style, Gdiplus::FontStyleRegular);
    Gdiplus::Unit unit{};
    gp::GdipGetFontUnit(font, &unit);
    EXPECT_EQ(unit, Gdiplus::UnitPixel);
}

TEST_P(Revisions, CaptionSpriteIsA729By20ArgbBitmap) {
#ifndef QORV_HAS_IMAGES
    // GTEST_SKIP returns from the body, so the checks below run only in builds that define
    // QORV_HAS_IMAGES.
    GTEST_SKIP() << "the program's images are not built yet";
#endif
    Gdiplus::GpImage* sprite = moduleOf(GetParam()).captionSprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(ex::getImageWidth(sprite), 729u);
    EXPECT_EQ(ex::getImageHeight(sprite), 20u);
    Gdiplus::PixelFormat format = 0;
    gp::GdipGetImagePixelFormat(sprite, &format);
    EXPECT_EQ(format, PixelFormat32bppARGB);
}

// The five entries of the edit context menu, in each revision.
TEST_P(Revisions, EditContextMenuHoldsItsFiveEntries) {
    const ex::UiModule& module = moduleOf(GetParam());
    ASSERT_NE(module.editContextMenu, nullptr);
    // editContextMenu holds the address of the global set in SetUp; one dereference gives the
    // menu.
    auto* menu = static_cast<ex::Ex_Menu*>(*module.editContextMenu);
    // This is an ASSERT because the loop below indexes entries 0 to 4 without checking the count.
    ASSERT_EQ(rt::arrayCount(menu->items), 5u);
    struct Entry {
        const char* text;
        std::int32_t kind, sendsCommand;
        ex::Word command;
    };
    const Entry expected[] = {
        {"剪切(&T)", 0, 1, 88}, {"复制(&C)", 0, 1, 67}, {"粘贴(&P)", 0, 1, 86}, {"", 1, 0, 0}, {"全部选择(&A)", 0, 1, 65},
    };
    // Only revision 1 items carry a highlight colour; in revision 2 it is zero.
    const std::uint32_t highlight = module.revision == 1 ? 0xE63086C6u : 0u;
    for (int i = 0; i < 5; ++i) {
        // Failure messages number the entries from 1.
        SCOPED_TRACE(i + 1);
        const auto* item = reinterpret_cast<const ex::Ex_MenuItem*>(rt::arrayItems(menu->items)[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(text(ex::textFromUtf16(item->text)), expected[i].text);
        EXPECT_EQ(item->kind, expected[i].kind);
        EXPECT_EQ(item->sendsCommand, expected[i].sendsCommand);
        EXPECT_EQ(item->command, expected[i].command);
        EXPECT_EQ(item->state, 0);
        EXPECT_EQ(item->icon, nullptr);
        EXPECT_EQ(item->textColor, 0xD2000000u);
        EXPECT_EQ(item->highlightColor, highlight);
        EXPECT_EQ(item->textEffect, 0u);
        EXPECT_EQ(item->effectColor, 0u);
    }
    // The separator's text is the empty text as UTF-16: one NUL unit.
    const auto* separator = reinterpret_cast<const ex::Ex_MenuItem*>(rt::arrayItems(menu->items)[3]);
    ASSERT_NE(separator->text, nullptr);
    // length counts bytes, so the single UTF-16 NUL unit gives 2.
    EXPECT_EQ(separator->text->length, 2);
    EXPECT_EQ(*reinterpret_cast<const wchar_t*>(separator->text->data), L'\0');
    // The texts are the GBK literals of the program.
    const auto* first = reinterpret_cast<const ex::Ex_MenuItem*>(rt::arrayItems(menu->items)[0]);
    // The wstring constructor stops at the first NUL, so exactly the units before the terminator
    // are compared.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(first->text->data)), L"\u526A\u5207(&T)");
}

TEST(HostWindowClass, OneClassAsRevisionOneRegisteredIt) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // The class is looked up under the program's own module instance, where revision 1 registered
    // it during environment set-up.
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Ex_DirectUI", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.lpfnWndProc, &ex::defWindowProcEntry);
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.cbWndExtra, 0);
    EXPECT_EQ(info.hIcon, nullptr);
    EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    // COLOR_BTNFACE + 1 is the Win32 form for naming a system-colour background brush.
    EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(info.lpszMenuName, nullptr);

    // A further registration of the name fails and leaves the class as it was.
    HCURSOR other = LoadCursorW(nullptr, IDC_CROSS);
    // Revision 2 tries with a different style and cursor and no icon; the false result shows the
    // name is already taken.
    EXPECT_FALSE(ex::registerHostClass(ex::uiRevision2, "Ex_DirectUI", CS_HREDRAW, std::nullopt, other));
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Ex_DirectUI", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, IDC_ARROW));

    // Windows of the class get the default procedure's behaviour.
    HWND window = CreateWindowExW(0, L"Ex_DirectUI", L"x", WS_POPUP, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SetWindowTextW(window, L"\u5B8B\u4F53");
    WCHAR caption[8] = {};
    GetWindowTextW(window, caption, 8);
    // The text set and read back shows the class procedure passes WM_SETTEXT and WM_GETTEXT to
    // default handling; 8 units hold the 2 characters and the NUL.
    EXPECT_STREQ(caption, L"\u5B8B\u4F53");
    DestroyWindow(window);
}

TEST(HostWindowClass, RegisterHostClassTakesTheGivenValues) {
    // This is a fresh module, not either running revision, so its class and cursor changes touch
    // neither of them.
    ex::UiModule module;
    module.defaultCursor = LoadCursorW(nullptr, IDC_ARROW);
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(ex::registerHostClass(module, "Qorv_Test_Class", CS_HREDRAW, icon));
    // registerHostClass records the icon it registered in the module.
    EXPECT_EQ(module.classIcon, icon);
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Qorv_Test_Class", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW));
    EXPECT_EQ(info.hIcon, icon);
    // No cursor was passed, so the class takes module.defaultCursor.
    EXPECT_EQ(info.hCursor, module.defaultCursor);
    EXPECT_EQ(info.lpfnWndProc, &ex::defWindowProcEntry);
    // Unregistering frees the name, so a repeated run in the same process can register it again.
    UnregisterClassW(L"Qorv_Test_Class", GetModuleHandleW(nullptr));

    // With the flag set, the value is used as a handle directly: the icon handle becomes the
    // cursor.
    ex::setModuleCursor(module, reinterpret_cast<ex::Word>(icon), true);
    EXPECT_EQ(module.defaultCursor, reinterpret_cast<HCURSOR>(icon));
    // Without the flag, the value is a system cursor id loaded with a null instance, giving the
    // shared I-beam cursor.
    ex::setModuleCursor(module, reinterpret_cast<ex::Word>(IDC_IBEAM));
    EXPECT_EQ(module.defaultCursor, LoadCursorW(nullptr, IDC_IBEAM));
}

}  // namespace
