/*
 * Fills one revision's module state. initDirectUi runs the steps in a fixed order: GDI+ start-up,
 * the OS version, the default font, the arrow cursor, the caption sprite, the window class and the
 * edit context menu. The font falls back from the fixed face to a system non-client font face, and
 * systemFontFace falls back to the fixed face again whenever the metrics, the face or GDI+ fail
 * it. Every routine writes only into the UiModule it is given, so the two global instances stay
 * apart.
 */
#include "ui_host/module.h"

#include <cstring>

#include "platform/runtime/fatal.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "resources/resource_ids.h"
#include "ui_host/text_image.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace ex {

// Only the revision number is set here; every other field keeps its default until startUiModule
// fills it.
UiModule uiRevision1{1};
UiModule uiRevision2{2};

namespace {

// Used both as the first family tried and as the text systemFontFace falls back to.
constexpr const char kDefaultFace[] = "宋体";
constexpr float kDefaultFontSize = 12.0f;
constexpr int kClassIconResource = 129;

// kind follows MenuItemArgs (0 item, 1 separator); sendsCommand 1 makes the item send command.
struct EditMenuEntry {
    const char* text;
    std::int32_t kind;
    Word sendsCommand;
    Word command;
};
// The commands are the character codes of the keys X, C, V and A.
const EditMenuEntry kEditMenu[] = {
    {"剪切(&T)", 0, 1, 'X'},
    {"复制(&C)", 0, 1, 'C'},
    {"粘贴(&P)", 0, 1, 'V'},
    {"", 1, 0, 0},
    {"全部选择(&A)", 0, 1, 'A'},
};

// getMethodAddress answers null for a null menu handle, an object without a table or a table with
// fewer than five slots, so without a menu nothing is added. The entries go in table order, the
// separator with empty text.
void fillEditContextMenu(UiModule& module) {
    auto addItem = reinterpret_cast<MenuAddItem>(getMethodAddress(module.editContextMenu, kMenuAddItemSlot));
    if (!addItem) return;
    for (const EditMenuEntry& entry : kEditMenu) {
        // Every member not set here stays "not given", so the colours are the menu's defaults.
        MenuItemArgs args;
        args.kind = entry.kind;
        args.sendsCommand = entry.sendsCommand;
        args.command = entry.command;
        addItem(module.editContextMenu, entry.text, &args);
    }
}

}  // namespace

// Always answers 0, whatever the start-up steps did.
Word startUiModule(UiModule& module) {
    initDirectUi(module);
    return 0;
}

void initDirectUi(UiModule& module) {
    GdiplusStartupInput input;   // version 1, no debug callback, background thread, no external codecs
    // The status is not looked at; only the token is kept.
    GdiplusStartup(&module.gdiplusToken, &input, nullptr);
    readOsMajorVersion(module);
    module.defaultFont = createDefaultFont(module);
    setModuleCursor(module, reinterpret_cast<Word>(IDC_ARROW));
    rt::ByteBlock* sprite = rt::embeddedBlock(IDR_CAPTION_SPRITE);
    // The embedded block is released right after loading.
    module.captionSprite = loadImageFromBytes(sprite, true);
    rt::release(sprite);
    // All windows of this class start with the plain DefWindowProcW procedure.
    registerHostClass(module, "Ex_DirectUI", std::nullopt, std::nullopt, std::nullopt, defWindowProcEntry);
    fillEditContextMenu(module);
}

void readOsMajorVersion(UiModule& module) {
    using RtlGetVersionRoutine = LONG(WINAPI*)(OSVERSIONINFOW*);
    // RtlGetVersion is looked up at run time; when it is missing or does not answer 0,
    // osMajorVersion keeps its earlier value (0 at first).
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto routine = reinterpret_cast<RtlGetVersionRoutine>(
        ntdll ? reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")) : nullptr);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (routine && routine(&version) == 0) module.osMajorVersion = static_cast<int>(version.dwMajorVersion);
}

Gdiplus::GpFont* createDefaultFont(UiModule& module) {
    GpFontFamily* family = fontFamilyFromName(kDefaultFace);
    // Only when GDI+ knows no family of the fixed name is the caption font's face tried.
    if (!family) {
        rt::TextValue face = systemFontFace(module);
        family = fontFamilyFromName(face);
        rt::release(face);
    }
    return fontFromFamily(family, kDefaultFontSize, FontStyleRegular);
}

rt::TextValue systemFontFace(UiModule& module, int kind) {
    // Kinds 1 to 3 only; anything else stops with a fatal error.
    if (kind < MenuFont || kind > MessageFont) rt::fatalError(9, "数组下标超出定义范围");
    // The metrics as they were before the padded border width was added (340 bytes in the ANSI
    // form). The wide form is read so that the face converts to the program's code page correctly
    // on any system locale.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) return rt::copyText(kDefaultFace);
    const LOGFONTW& font = kind == MenuFont      ? metrics.lfMenuFont
                           : kind == CaptionFont ? metrics.lfCaptionFont
                                                 : metrics.lfMessageFont;
    // One element more than lfFaceName, so the copy always ends in a zero even when a face fills
    // all LF_FACESIZE characters.
    wchar_t faceName[LF_FACESIZE + 1] = {};
    std::memcpy(faceName, font.lfFaceName, sizeof font.lfFaceName);
    rt::TextValue face = rt::textFromWide(faceName);
    // Tahoma is never used as the default face; the fixed face replaces it.
    if (std::strcmp(face, "Tahoma") == 0) {
        rt::release(face);
        return rt::copyText(kDefaultFace);
    }
    // The probe font only tests that GDI+ can build this face and is deleted at once.
    GpFont* probe = createFont(module, face, kDefaultFontSize, FontStyleRegular);
    if (!probe) {
        rt::release(face);
        return rt::copyText(kDefaultFace);
    }
    GdipDeleteFont(probe);
    return face;
}

void setModuleCursor(UiModule& module, Word cursor, bool isHandle) {
    // Without isHandle the word is a system cursor id such as IDC_ARROW, loaded with a null
    // instance.
    module.defaultCursor = isHandle ? reinterpret_cast<HCURSOR>(cursor)
                                    : LoadCursorW(nullptr, MAKEINTRESOURCEW(cursor));
}

bool registerHostClass(UiModule& module, const char* className, std::optional<UINT> style,
                       std::optional<HICON> icon, std::optional<HCURSOR> cursor,
                       WNDPROC windowProcedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The program carries no icon 129; the class then has none.
    HICON loaded = LoadIconW(instance, MAKEINTRESOURCEW(kClassIconResource));
    module.classIcon = icon ? *icon : loaded;
    // The UTF-16 name is only needed during RegisterClassExW and is released after it.
    rt::ByteBlock* name = utf16FromText(className ? className : "Ex_DirectUI");
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style ? *style : CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProcedure ? windowProcedure : defWindowProcEntry;
    windowClass.hInstance = instance;
    windowClass.hIcon = module.classIcon;
    windowClass.hCursor = cursor ? *cursor : module.defaultCursor;
    // The system-colour brush convention: colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name ? reinterpret_cast<const wchar_t*>(name->data) : nullptr;
    // A second class of the same name is refused, giving false.
    const bool registered = RegisterClassExW(&windowClass) != 0;
    rt::release(name);
    return registered;
}

LRESULT CALLBACK defWindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace ex
