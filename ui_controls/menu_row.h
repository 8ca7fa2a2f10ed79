// The menu row: the windowless control that shows one entry of an open popup menu (an item, a
// separator or a submenu entry) on the menu window's host. It highlights under the pointer, opens its
// submenu after the pointer has rested on it (or at once on a click), closes a sibling's open submenu,
// and carries out a chosen entry: it closes the whole menu chain and either sends WM_COMMAND to the
// window that owns the root menu or calls the entry's routine. It draws its highlight, its text (the
// character after "&" underlined), a submenu arrow and a 20 x 20 image: the entry's icon, or the
// built-in check image for a checked entry.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <optional>

#include "ui_controls/control_record.h"
#include "ui_controls/menu.h"
#include "ui_host/drawing.h"
#include "ui_host/object_model.h"

namespace ex {

struct Ex_MenuRow {
    Ex_Control base;                          // 1-28
    Ex_MenuItem* menuItem;                    // 29 the row's own copy of its entry
    Int32Field lastState;                     // 30 the look last painted: 0 normal, 1 highlighted
    Gdiplus::GpStringFormat* formatHandle;    // 31 no wrap, ellipsis, hot-key prefix shown; owned
};
static_assert(offsetof(Ex_MenuRow, base) == 0);
EX_FIELD_AT(Ex_MenuRow, menuItem, 29);
EX_FIELD_AT(Ex_MenuRow, lastState, 30);
EX_FIELD_AT(Ex_MenuRow, formatHandle, 31);
static_assert(sizeof(Ex_MenuRow) == 32 * sizeof(Word));

enum MenuRowSlot : int {
    MenuRowHandleMessage = SlotHandleMessage,
    MenuRowCreate,
    MenuRowItem,
    MenuRowOpenSubmenu,
    MenuRowPaint,
    MenuRowSlotCount
};
EX_SLOT_AT(MenuRowHandleMessage, 40);
EX_SLOT_AT(MenuRowCreate, 41);
EX_SLOT_AT(MenuRowItem, 42);
EX_SLOT_AT(MenuRowOpenSubmenu, 43);
EX_SLOT_AT(MenuRowPaint, 44);
EX_SLOT_AT(MenuRowSlotCount, 45);

extern ClassTable<MenuRowSlotCount> menuRowClassTables[2];

// Timings of the submenu protocol (window timers on the menu window, id = the row's handle).
inline constexpr UINT kSubmenuOpenDelay = 500;    // after the pointer entered a submenu row
inline constexpr UINT kSubmenuReopenDelay = 300;  // after a row closed another row's submenu

enum MenuRowState : int { RowNormal = 0, RowHighlighted = 1 };

namespace menu_row {

// Slot 40: the row's answers to its host's events; always -1 (the host and the subscribers go on).
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam);
// Slot 41: creates the row on the menu window at (x, y, width, height) with its own copy of the
// entry: focusable, no cursor, no transition; visible unless `visible` is given as 0. The handle, or 0
// when the window has no host.
Handle create(Handle self, HWND parent, Word x, Word y, Word width, Word height,
              const Ex_MenuItem* item, Word visible = 0, Word visibleGiven = 0);
// Slot 42: a new copy of the row's entry, owned by the caller; a given entry replaces it first.
Ex_MenuItem* item(Handle self, const Ex_MenuItem* replacement = nullptr);
// Slot 43: closes a sibling's open submenu that the pointer has left, or opens this row's submenu
// while the row is hovered (returning only when that submenu is gone).
void openSubmenu(Handle self, Word immediate = 0);
// Slot 44: draws the row normal (0) or highlighted (1); other values draw without highlight and with
// transparent text.
void paint(Handle self, Word state);

}  // namespace menu_row

// Slot 0: frees the base's fields 10, 11, 12 and 26 and the entry copy; the string format is the
// row's WM_DESTROY's to delete.
Word releaseMenuRowMembers(void* row);
// Slot 1: a new row with the base's records and the entry copied deeply; the format handle is shared.
void* cloneMenuRow(void* row);
// A new row for the revision, built in place, with an empty entry; usable through `create`.
void* buildMenuRow(UiModule& module);

// The colour with its alpha byte replaced.
std::uint32_t setArgbAlpha(std::uint32_t argb, int alpha);
// Fills or outlines the polygon through the points (fill mode alternate; the outline `width` wide,
// 1.0 when empty) with a solid colour.
void fillPolygon(Gdiplus::GpGraphics* graphics, const Gdiplus::PointF* points, int count, Argb colour);
void drawPolygon(Gdiplus::GpGraphics* graphics, const Gdiplus::PointF* points, int count, Argb colour,
                 std::optional<float> width = std::nullopt);

}  // namespace ex
