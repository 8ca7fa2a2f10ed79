// Module-wide state of the UI layer and its start-up.
//
// The layer exists in two revisions: one body of code, two instances of this state (uiRevision1
// serves the message boxes and their menus, uiRevision2 the shadow window's host and its menus) and
// one set of class tables per revision, whose headers name the revision's module. The program sets
// `editContextMenu` of each revision to its menu variable and then calls startUiModule for
// revision 1 and later for revision 2, once each, before any window of the layer exists. Nothing of
// this state is released: GDI+ is never shut down, the default font, the caption sprite and the
// window class stay until the process ends.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "platform/runtime/values.h"
#include "ui_host/object_model.h"

namespace ex {

struct UiModule {
    int revision = 0;                              // 1 or 2
    ULONG_PTR gdiplusToken = 0;                    // GdiplusStartup's token
    Gdiplus::GpFont* defaultFont = nullptr;        // "宋体" 12 px, else the caption font's face; never deleted
    Gdiplus::GpImage* captionSprite = nullptr;     // 729×20 ARGB bitmap of the caption-button glyphs
    int osMajorVersion = 0;
    HCURSOR defaultCursor = nullptr;               // the arrow; every new host's cursor
    HICON classIcon = nullptr;                     // icon given to the window class
    Handle editContextMenu = nullptr;              // the program's variable holding this revision's Ex_Menu
    // Shared scratch surface of control transitions (made on first use by the host).
    HDC scratchDc = nullptr;
    Gdiplus::GpGraphics* scratchGraphics = nullptr;
    HBITMAP scratchBitmap = nullptr;
    HGDIOBJ scratchOldBitmap = nullptr;
    Gdiplus::GpImage* skinButtonImage = nullptr;   // revision 1: the skinned button's cell image
    // Builds a new caption button of this revision in place (fields 0 but its member records). The
    // control library, which holds the class, sets it whenever it builds a host; without it a host
    // gets no caption buttons.
    void* (*buildCaptionButton)(UiModule& module) = nullptr;
};

extern UiModule uiRevision1;
extern UiModule uiRevision2;

// Arguments of Ex_Menu's addItem (slot 4 in both revisions), which the start-up calls by slot number
// to fill the edit context menu: addItem(menu handle, text, const MenuItemArgs*). Members left empty
// are "not given": 0, except the text colour (black at alpha 210) and the highlight colour (the
// revision's default).
struct MenuItemArgs {
    const rt::ByteBlock* icon = nullptr;   // a complete image file, copied
    std::int32_t state = 0;                // -1 disabled, 4 checked, 5 hidden
    std::int32_t kind = 0;                 // 0 item, 1 separator, 2 submenu
    Word sendsCommand = 0;
    Word command = 0;                      // command number, routine address or submenu handle
    std::optional<std::uint32_t> textColor;
    std::uint32_t textEffect = 0;
    std::uint32_t effectColor = 0;
    std::optional<std::uint32_t> highlightColor;
};
inline constexpr int kMenuAddItemSlot = 4;
using MenuAddItem = void (*)(Handle menu, const char* text, const MenuItemArgs* args);

// Fills the revision's state (initDirectUi); returns 0.
Word startUiModule(UiModule& module);

// In this order, checking nothing: GDI+ start-up, OS major version, default font, arrow cursor,
// caption sprite, the window class "Ex_DirectUI" (a second registration fails silently), and the five
// entries of the edit context menu (when the program built one).
void initDirectUi(UiModule& module);

// osMajorVersion from RtlGetVersion, which reads the process environment block's OSMajorVersion
// (the true version, not the one compatibility settings give GetVersionEx).
void readOsMajorVersion(UiModule& module);

// GDI+ font of 12 px, regular: "宋体" when GDI+ finds that family, else the caption font's face;
// null when neither exists.
Gdiplus::GpFont* createDefaultFont(UiModule& module);

enum SystemFontKind { MenuFont = 1, CaptionFont = 2, MessageFont = 3 };
// New text with the face of one non-client font; "宋体" when the metrics cannot be read, when the face
// is "Tahoma", or when GDI+ cannot make a font of it. A kind outside 1-3 is a fatal fault.
rt::TextValue systemFontFace(UiModule& module, int kind = CaptionFont);

// defaultCursor := the cursor itself when isHandle, else LoadCursorW(NULL, cursor) of a system id.
void setModuleCursor(UiModule& module, Word cursor, bool isHandle = false);

// Registers a window class of the program's module; true when RegisterClassExW gave an atom.
// Defaults: name "Ex_DirectUI", style CS_DBLCLKS, the program's icon 129 (classIcon), cursor
// defaultCursor, procedure defWindowProcEntry.
bool registerHostClass(UiModule& module, const char* className = nullptr,
                       std::optional<UINT> style = std::nullopt,
                       std::optional<HICON> icon = std::nullopt,
                       std::optional<HCURSOR> cursor = std::nullopt,
                       WNDPROC windowProcedure = nullptr);

// The class's window procedure: every message goes to DefWindowProcW unchanged.
LRESULT CALLBACK defWindowProcEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ex
