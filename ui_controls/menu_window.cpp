/*
 * Shows a popup menu window and runs it until it closes. showMenuWindow builds one row object per
 * entry and a host, measures the shown entries, and places the window at the pointer or beside its
 * parent's focused row. It then records the chain in window properties, attaches the host, creates
 * the rows and runs a nested message loop. It returns only once the window is gone, releasing the
 * rows and the host. The paint routines draw the panel, its soft edges and the image column, and
 * the helpers fill and outline paths and reorder ARGB into 0x00BBGGRR.
 */
#include "ui_controls/menu_window.h"

#include <cwchar>
#include <iterator>

#include "platform/runtime/memory.h"
#include "ui_controls/control_base.h"
#include "ui_controls/host_members.h"
#include "ui_controls/menu.h"
#include "ui_controls/menu_row.h"
#include "ui_controls/popup_hook.h"
#include "ui_host/composition.h"
#include "ui_host/host.h"
#include "ui_host/host_animation.h"
#include "ui_host/host_events.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// No bounds check: i must be below arrayCount(items). The slot holds a pointer to an entry, which
// may be null.
const Ex_MenuItem* itemAt(rt::ValueArray* items, std::size_t i) {
    return reinterpret_cast<const Ex_MenuItem*>(rt::arrayItems(items)[i]);
}

// The number of UTF-16 units before the text's NUL, never reading past the block.
int unitsOf(const rt::ByteBlock* text) {
    // An odd trailing byte is ignored.
    const std::size_t units = rt::byteLength(text) / 2;
    if (!units) return 0;
    return static_cast<int>(wcsnlen(reinterpret_cast<const wchar_t*>(text->data), units));
}

struct MenuSize {
    int width;
    int height;
};

// Heights of the shown entries plus the margins; with `width` 0 the widest text + 50 (+ 15 when a
// measured entry opens a submenu), measured on the screen with its own font.
MenuSize measureMenu(rt::ValueArray* items, int width) {
    // Three items and one separator give a height of 3 * kMenuItemHeight + kMenuSeparatorHeight +
    // 2 * kMenuMargin. A given width is kept as it is, without arrow padding, because hasSubmenu
    // is only set while measuring.
    MenuSize size{width, 0};
    bool hasSubmenu = false;
    // The screen DC is released after the loop. Entries with no text measure 0 wide and still
    // count toward the height.
    HDC screen = GetDC(nullptr);
    for (std::size_t i = 0; i < rt::arrayCount(items); ++i) {
        const Ex_MenuItem* item = itemAt(items, i);
        if (!item || item->state == 5) continue;
        if (item->kind == MenuSeparator) {
            size.height += kMenuSeparatorHeight;
            continue;
        }
        size.height += kMenuItemHeight;
        if (width != 0) continue;
        SIZE extent{};
        const int units = unitsOf(item->text);
        if (units) GetTextExtentPoint32W(screen, reinterpret_cast<const wchar_t*>(item->text->data), units, &extent);
        if (extent.cx + kMenuTextPadding > size.width) size.width = extent.cx + kMenuTextPadding;
        if (item->kind == MenuSubmenu) hasSubmenu = true;
    }
    ReleaseDC(nullptr, screen);
    size.height += 2 * kMenuMargin;
    if (hasSubmenu) size.width += kMenuArrowPadding;
    return size;
}

struct Placement {
    int x;
    int y;
    bool onTheLeft;   // a submenu that opened on its parent's left side
};

// A root menu's position: as given, or at the pointer, moved onto the work area near its edges.
Placement placeRootMenu(const WorkArea& area, Word x, Word y, const MenuSize& size) {
    // Any nonzero x or y is used as given, without checking the work area; only (0, 0) means at
    // the pointer.
    if (x != 0 || y != 0) return {static_cast<int>(x), static_cast<int>(y), false};
    POINT pointer{};
    GetCursorPos(&pointer);
    Placement place{pointer.x, pointer.y, false};
    // Near the right edge the menu opens leftwards from the pointer, and near the bottom upwards,
    // overlapping the pointer by 5. Example: pointer x 1800 and width 200 on an area from 0 to
    // 1920 gives 1800 + 195 > 1920, so x becomes 1600.
    if (place.x + size.width - 5 > area.left + area.width) place.x -= size.width;
    if (place.y + size.height > area.top + area.height) place.y = place.y - size.height + 5;
    return place;
}

// A submenu beside the row that opened it (its parent's focused row); false when there is none.
bool placeSubmenu(const WorkArea& area, HWND parent, const MenuSize& size, Placement& place) {
    // The parent's focused row is the one openSubmenu focused before asking for this submenu.
    const Handle parentHandle = findHostOfWindow(parent);
    const auto* parentHost = parentHandle ? static_cast<const Ex_Host*>(*parentHandle) : nullptr;
    if (!parentHost || !parentHost->focusedControl) return false;
    const auto* row = static_cast<const Ex_Control*>(*parentHost->focusedControl);
    if (!row || !row->bounds) return false;
    const Ex_RectF b = *row->bounds;
    RECT p{};
    GetWindowRect(parent, &p);
    // The submenu overlaps the parent's right edge by kSubmenuOverlap, with its top 7 pixels above
    // the row's top. If it would pass the work area's right edge, it goes to the parent's left
    // instead. If it would pass the bottom, its bottom lines up 7 pixels below the row's bottom.
    place.x = p.right - kSubmenuOverlap;
    place.y = static_cast<int>(static_cast<float>(p.top) + b.y - 7);
    place.onTheLeft = place.x + size.width - 5 > area.left + area.width;
    if (place.onTheLeft) place.x = p.left - size.width + kSubmenuOverlap;
    if (place.y + size.height > area.top + area.height)
        place.y = static_cast<int>(static_cast<float>(p.top) + b.y + b.height - static_cast<float>(size.height) + 7);
    return true;
}

// Window properties hold Word values cast through HANDLE; an unset property reads back as 0.
void setProperty(HWND window, const wchar_t* name, Word value) {
    SetPropW(window, name, reinterpret_cast<HANDLE>(value));
}
Word property(HWND window, const wchar_t* name) {
    return reinterpret_cast<Word>(GetPropW(window, name));
}

// The background colour (0x00BBGGRR) of the host of the window that owns the chain's root; 0 when
// that window has no host.
std::uint32_t ownerBackgroundColour(HWND menuWindow) {
    HWND owner = GetParent(reinterpret_cast<HWND>(property(menuWindow, kMenuRootProperty)));
    Handle host = owner ? findHostOfWindow(owner) : nullptr;
    return host ? static_cast<const Ex_Host*>(*host)->backgroundColor : 0;
}

// Runs the thread's messages until the window is gone or WM_QUIT arrives (which is not posted again).
void runMenuLoop(HWND window) {
    MSG message;
    while (IsWindow(window)) {
        // GetMessageW returns 0 on WM_QUIT and -1 on failure, and both end the loop. Messages for
        // every window of the thread are dispatched, so parent menus and the owner keep working.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

// Runs synchronously: returns only after the menu window is gone or could not be made, and
// releases the rows and host in every case.
void showMenuWindow(UiModule& module, HWND owner, Word x, Word y, Word width, rt::ValueArray* items,
                    Word isRoot, Operation onPopup, Operation paintRoutine, std::uint32_t highlight) {
    // A nonzero width below kMenuMinimumWidth is raised to it; 0 means the width is measured.
    if (width != 0 && width < kMenuMinimumWidth) width = kMenuMinimumWidth;
    WorkArea area{};
    getWorkArea(area);

    const std::size_t count = rt::arrayCount(items);
    // At least one slot is allocated, so an empty list still gets a block. Every entry, even a
    // hidden or null one, gets a row object, so row indices match item indices.
    auto** rows = static_cast<void**>(rt::allocate((count ? count : 1) * sizeof(void*)));
    for (std::size_t i = 0; i < count; ++i) rows[i] = buildMenuRow(module);
    void* host = buildHost(module);
    const bool second = module.revision == 2;

    const MenuSize size = measureMenu(items, static_cast<int>(width));
    Placement place{};
    bool shown = true;
    if (isRoot) {
        place = placeRootMenu(area, x, y, size);
    } else {
        // Submenus close with animation 4, switched to 3 when placed on the parent's left.
        setCloseAnimation(&host, 4);
        // A submenu whose parent has no focused row is not shown at all.
        shown = placeSubmenu(area, owner, size, place);
        if (place.onTheLeft) setCloseAnimation(&host, 3);
    }

    HWND window = shown ? createPopupWindow(owner, "Ex_DirectUI_Menu", place.x, place.y, size.width,
                                            size.height, nullptr, WS_POPUP,
                                            WS_EX_TOPMOST | WS_EX_TOOLWINDOW, false)
                        : nullptr;
    if (window) {
        setProperty(window, kWndKindProperty, KindMenu);
        if (isRoot) {
            // A root names itself as the root, and each submenu copies the root from its owner, so
            // every window in the chain leads to the same root.
            setProperty(window, kMenuRootProperty, reinterpret_cast<Word>(window));
            if (owner) {
                // The owner's control under the pointer becomes the event control, later passed as
                // LPARAM with WM_COMMAND; the owner gets it with Ex_MsgFocusIn.
                const Handle control = controlAtScreenPoint(owner);
                setProperty(window, kMenuEventProperty, reinterpret_cast<Word>(control));
                SendMessageW(owner, Ex_MsgFocusIn, 0, reinterpret_cast<LPARAM>(control));
            }
        } else {
            setProperty(window, kMenuRootProperty, property(owner, kMenuRootProperty));
            // The parent records this window as its open submenu, which openSubmenu checks and
            // clears.
            setProperty(owner, kMenuSubmenuProperty, reinterpret_cast<Word>(window));
        }
        if (second) setProperty(window, kMenuHighlightProperty, highlight);

        // A caller's paint routine replaces the revision's default one.
        setPaintHandler(&host, paintRoutine ? paintRoutine
                                            : second ? op(&paintMenuWindowProcRevision2)
                                                     : op(&paintMenuWindowProc));
        AttachArgs args;
        // Revision 2 gives the host the highlight colour, revision 1 gives it white.
        args.colour = second ? highlight : 0xFFFFFFu;
        args.style = 0;
        args.alpha = kMenuWindowAlpha;
        args.frameStyle = 1;
        args.showOption = 0;
        args.resizable = false;
        args.dragMove = false;
        if (!attachToWindow(&host, window, &args)) {
            // Without its host the window could show nothing and nobody could close it: no menu,
            // as when no window could be made. The window goes without the menu's properties (the
            // hook's own clean-up takes them), and a parent no longer names it as its submenu.
            popupMessageHook(module, window, WM_DESTROY, 0, 0);
            if (!isRoot && property(owner, kMenuSubmenuProperty) == reinterpret_cast<Word>(window))
                setProperty(owner, kMenuSubmenuProperty, 0);
            DestroyWindow(window);
            window = nullptr;
        }
    }
    if (window) {
        // The message hook is set only once the host is attached.
        setMessageHook(&host, second ? op(&popupMessageHookProcRevision2) : op(&popupMessageHookProc));
        clearWindowStyleBits(window, 0x804B0);

        // Rows stack from the top margin. Separators are indented to x 33 and 40 pixels narrower
        // than the window, while items span the width inside the margins. Null entries and those
        // with state 5 take no space; an entry with state -1 gets a disabled row.
        int top = kMenuMargin;
        for (std::size_t i = 0; i < count; ++i) {
            const Ex_MenuItem* item = itemAt(items, i);
            if (!item || item->state == 5) continue;
            if (item->kind == MenuSeparator) {
                menu_row::create(&rows[i], window, 33, top, size.width - 40, kMenuSeparatorHeight, item);
                top += kMenuSeparatorHeight;
            } else {
                menu_row::create(&rows[i], window, kMenuMargin, top, size.width - 2 * kMenuMargin,
                                 kMenuItemHeight, item);
                top += kMenuItemHeight;
            }
            if (item->state == -1) control::disabled(&rows[i], 1, 1);
        }

        // onPopup runs after the rows exist and before the window shows, with the window and 1 for
        // a root or 0 for a submenu.
        callAddress(onPopup, reinterpret_cast<Word>(window), isRoot ? 1 : 0);
        // A root shows with all zero arguments; a submenu shows with 4 when on the parent's left
        // and 3 otherwise, plus 100 and 1.
        if (isRoot)
            show(&host, 0, 0, 0);
        else
            show(&host, place.onTheLeft ? 4 : 3, 100, 1);
        SetForegroundWindow(window);

        runMenuLoop(window);
        // A loop ended by WM_QUIT leaves the window: it goes now, before its host is released.
        if (IsWindow(window)) DestroyWindow(window);
    }

    // Released only after the loop, once the window and its rows are done with.
    for (std::size_t i = 0; i < count; ++i) releaseObject(&rows[i]);
    rt::release(rows);
    releaseObject(&host);
}

// Null when the window has no host or the host holds no object. The point, the cursor by default,
// is made relative to the window's top-left, then searched from the host's lastChild.
Handle controlAtScreenPoint(HWND window, const POINT* screenPoint) {
    Handle host = findHostOfWindow(window);
    if (!host || !*host) return nullptr;
    POINT point{};
    if (screenPoint)
        point = *screenPoint;
    else
        GetCursorPos(&point);
    RECT frame{};
    GetWindowRect(window, &frame);
    return controlFromPoint(static_cast<const Ex_Host*>(*host)->lastChild, point.x - frame.left,
                            point.y - frame.top);
}

// Clears to transparent and fills a white rounded panel inset 6 pixels. Four outlines follow, each
// 1 pixel larger with a bigger corner and fainter alpha: the first on the panel's edge at alpha
// 125, the last 3 pixels out at alpha 5.
void paintMenuWindow(const UiModule& module, HWND window, Gdiplus::GpGraphics* graphics, Word width,
                     Word height) {
    if (!graphics) return;
    gp::GdipGraphicsClear(graphics, argbFromColour(0xFFFFFF, 0));
    Ex_RectF panel{6, 6, static_cast<float>(width - 12), static_cast<float>(height - 12)};
    fillRoundRect(graphics, panel, 4, argbFromColour(0xFFFFFF, 234));
    struct Edge {
        int diameter;
        int alpha;
    };
    constexpr Edge kEdges[] = {{4, 125}, {7, 35}, {10, 15}, {13, 5}};
    for (std::size_t i = 0; i < std::size(kEdges); ++i) {
        if (i) adjustRectF(-1, -1, 2, 2, panel);
        drawRoundRect(graphics, panel, kEdges[i].diameter, argbFromColour(0, kEdges[i].alpha),
                      Gdiplus::DashStyleSolid, 1.0f);
    }

    // The 24-pixel column at x 8 behind the row images. Revision 2 tints it with the stored
    // highlight turned into 0x00BBGGRR, or with the owner's background when none is stored, at
    // alpha 102 for the fill and 51 for the outline. Revision 1 uses one fixed colour for both.
    const Ex_RectF column{8, 8, 24, static_cast<float>(height - 16)};
    Gdiplus::GpPath* path = createRoundRectPath(column, 3, Gdiplus::FillModeAlternate);
    if (module.revision == 2) {
        auto colour = static_cast<std::uint32_t>(property(window, kMenuHighlightProperty));
        colour = colour ? colourFromArgb(colour) : ownerBackgroundColour(window);
        fillPath(graphics, path, argbFromColour(colour, 102));
        drawPath(graphics, path, argbFromColour(colour, 51), 1.0f);
    } else {
        fillPath(graphics, path, argbFromColour(0xECE4D1));
        drawPath(graphics, path, argbFromColour(0xECE4D1), 1.0f);
    }
    deletePath(path);
}

// Entry points with the paint routine's signature, one per revision; the window and graphics
// arrive as Words.
void paintMenuWindowProc(Word window, Word graphics, Word width, Word height) {
    paintMenuWindow(uiRevision1, reinterpret_cast<HWND>(window),
                    reinterpret_cast<Gdiplus::GpGraphics*>(graphics), width, height);
}

void paintMenuWindowProcRevision2(Word window, Word graphics, Word width, Word height) {
    paintMenuWindow(uiRevision2, reinterpret_cast<HWND>(window),
                    reinterpret_cast<Gdiplus::GpGraphics*>(graphics), width, height);
}

// A null graphics, a null path or a failed brush draw nothing; the brush is deleted after filling.
void fillPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path, Argb colour) {
    if (!graphics || !path) return;
    Gdiplus::GpSolidFill* brush = createSolidBrush(colour);
    if (!brush) return;
    gp::GdipFillPath(graphics, brush, path);
    gp::GdipDeleteBrush(brush);
}

void drawPath(Gdiplus::GpGraphics* graphics, Gdiplus::GpPath* path, Argb colour,
              std::optional<float> width) {
    // The same guards as fillPath; the pen, 1.0 wide when no width is given, is deleted after
    // drawing.
    if (!graphics || !path) return;
    Gdiplus::GpPen* pen = createPen(colour, width.value_or(1.0f));
    if (!pen) return;
    gp::GdipDrawPath(graphics, pen, path);
    gp::GdipDeletePen(pen);
}

// Swaps the red and blue bytes and drops the alpha, reporting it through alpha when given:
// 0x80112233 gives 0x332211 with alpha 128.
std::uint32_t colourFromArgb(std::uint32_t argb, int* alpha) {
    if (alpha) *alpha = static_cast<int>(argb >> 24);
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

}  // namespace ex
