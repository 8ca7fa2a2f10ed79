/*
 * Implements the menu row control. Its class tables route create, item, openSubmenu, paint and the
 * message handler to the functions here, one table for each UI revision. Each row owns a copy of
 * its menu entry and a string format: create replaces both, WM_DESTROY frees them, and
 * releaseMenuRowMembers frees the entry copy. Hovering paints the row highlighted and arms a
 * window timer keyed by the row's handle; that timer or a click calls openSubmenu. The menu
 * chain's state lives in window properties: the root, the open submenu, the active row and the
 * event control.
 */
#include "ui_controls/menu_row.h"

#include "platform/runtime/memory.h"
#include "resources/resource_ids.h"
#include "ui_controls/control_base.h"
#include "ui_controls/label.h"
#include "ui_controls/menu_window.h"
#include "ui_controls/picture.h"
#include "ui_controls/popup_hook.h"
#include "ui_controls/string_format.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/composition.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {
// Builds one revision's class table: the generic control table with the release, clone and message
// slots, then the four row slots, each filled at its MenuRowSlot index.
ClassTable<MenuRowSlotCount> menuRowTable(UiModule& module) {
    auto table = controlClassTable<MenuRowSlotCount>(module, "Ex_MenuRow", op(&releaseMenuRowMembers),
                                                     op(&cloneMenuRow), &menu_row::handleMessage);
    table.slots[MenuRowCreate] = op(&menu_row::create);
    table.slots[MenuRowItem] = op(&menu_row::item);
    table.slots[MenuRowOpenSubmenu] = op(&menu_row::openSubmenu);
    table.slots[MenuRowPaint] = op(&menu_row::paint);
    return table;
}
}  // namespace

// One table per revision, picked through tableFor in buildMenuRow; both are built during this
// file's static initialisation.
ClassTable<MenuRowSlotCount> menuRowClassTables[2] = {menuRowTable(uiRevision1), menuRowTable(uiRevision2)};

namespace {

// A null handle gives null; otherwise the object the handle refers to is taken as a row, without a
// type check.
Ex_MenuRow* rowOf(Handle self) { return self ? static_cast<Ex_MenuRow*>(*self) : nullptr; }
Ex_Host* hostOfRow(const Ex_MenuRow* row) {
    // Null when the row is null or its base has no host handle.
    return row && row->base.host ? static_cast<Ex_Host*>(*row->base.host) : nullptr;
}

HWND windowProperty(HWND window, const wchar_t* name) {
    return static_cast<HWND>(GetPropW(window, name));
}

// A fresh block the size of one entry, used where a row must hold some entry rather than null:
// after WM_DESTROY, or when create gets no item.
Ex_MenuItem* emptyItem() { return static_cast<Ex_MenuItem*>(rt::allocate(sizeof(Ex_MenuItem))); }

// The chosen command item: its window hides, the whole chain is asked to close, and the owner of the
// root menu gets the command (or the entry's routine runs) while the menu windows still exist.
void choose(Ex_MenuRow* row) {
    const Ex_MenuItem entry = *row->menuItem;   // the values are read before anything can run
    HWND window = row->base.window;
    // Hiding first takes the chosen row's window off the screen before the rest of the chain
    // closes.
    ShowWindow(window, SW_HIDE);
    HWND root = windowProperty(window, kMenuRootProperty);
    HWND owner = root ? GetParent(root) : nullptr;
    if (owner) SetForegroundWindow(owner);
    // WM_CLOSE is posted, not sent, so the root and its submenus close only after this function
    // has delivered the command.
    if (root) PostMessageW(root, WM_CLOSE, 0, 0);
    // With sendsCommand, the command id goes as WPARAM and the root's kMenuEventProperty control
    // as LPARAM, and nothing is sent without an owner; otherwise the command field holds a
    // routine's address, called with no arguments.
    if (entry.sendsCommand) {
        if (owner)
            SendMessageW(owner, WM_COMMAND, static_cast<WPARAM>(entry.command),
                         reinterpret_cast<LPARAM>(GetPropW(root, kMenuEventProperty)));
    } else {
        callAddress(reinterpret_cast<Operation>(entry.command));
    }
}

// The highlight of revision 2 for an entry without its own colour: the background colour of the host
// of the window that owns the chain's root, at alpha 225 (colour 0 when it has none).
std::uint32_t ownerHighlight(HWND menuWindow) {
    HWND root = windowProperty(menuWindow, kMenuRootProperty);
    HWND owner = root ? GetParent(root) : nullptr;
    Handle host = owner ? findHostOfWindow(owner) : nullptr;
    const std::uint32_t colour = host ? static_cast<const Ex_Host*>(*host)->backgroundColor : 0;
    return argbFromColour(colour, 225);
}

// Draws an image from the bytes into the 20 x 20 cell at (2, 1), clipped to that cell; an empty
// block draws nothing. The image is released whether or not it loaded, and the clip is reset so
// later drawing is not confined to the cell.
void drawImageCell(Gdiplus::GpGraphics* graphics, const rt::ByteBlock* bytes) {
    if (!rt::byteLength(bytes)) return;
    const Ex_RectF cell{2, 1, 20, 20};
    setClipRect(graphics, cell);
    Gdiplus::GpImage* image = loadImageFromBytes(bytes, false);
    if (image) drawImageUnscaled(graphics, image, &cell, true);
    releaseImage(&image);
    resetClip(graphics);
}

// The state is passed by reference: raising it here is seen by paint, which stores the raised
// value as lastState.
void drawRow(Ex_MenuRow* row, Handle self, Gdiplus::GpGraphics* g, const Ex_RectF& area, Word& state) {
    const Ex_MenuItem& entry = *row->menuItem;
    const float w = area.width;
    const float h = area.height;
    // A separator is only a one-pixel line at y 1, stopping 3 pixels short of the right edge; it
    // gets no text, highlight or image.
    if (entry.kind == MenuSeparator) {
        drawLine(g, argbFromColour(0xCCC3B7), 0, 1, w - 3, 1, 1.0f);
        return;
    }
    // A submenu row that holds the focus, which openSubmenu gives it while its submenu is open,
    // stays highlighted even when painted normal.
    if (entry.kind == MenuSubmenu && state == RowNormal && control::hasFocus(self)) state = RowHighlighted;

    const UiModule* module = moduleOf(row);
    const bool second = module && module->revision == 2;
    std::uint32_t textColour = 0;
    std::uint32_t highlight = 0;
    // Normal uses the entry's text colour. Highlighted picks, in revision 2, white or near-black
    // text by the darkness of the highlight; revision 1 always uses near-opaque white on the
    // entry's own colour. Any other state leaves both at 0, so there is no fill and the text
    // colour is 0, alpha included.
    if (state == RowNormal) {
        textColour = entry.textColor;
    } else if (state == RowHighlighted) {
        if (second) {
            highlight = entry.highlightColor ? entry.highlightColor : ownerHighlight(row->base.window);
            textColour = isDarkColour(highlight) ? argbFromColour(0xFFFFFF) : argbFromColour(0, 230);
        } else {
            highlight = entry.highlightColor;
            textColour = argbFromColour(0xFFFFFF, 240);
        }
    }

    // A highlight of 0, for example in revision 1 with no entry colour, skips the fill. The border
    // keeps the highlight's colour with its alpha scaled by 0.82 and truncated: 225 becomes 184.
    if (highlight) {
        picture::fillRect(g, area, highlight);
        const int alpha = splitArgb(highlight);
        drawBorder(g, area, setArgbAlpha(highlight, static_cast<int>(alpha * 0.82)));
    }

    Gdiplus::GpFont* font = module ? module->defaultFont : nullptr;
    Ex_RectF text = area;
    // dy centres the text vertically: a 24-pixel row with a 15-pixel font gives (24 - 15) / 2 + 1
    // = 5.5, truncated to 5. The 30-pixel adjustments leave room for the image column, and a
    // submenu entry gives up 12 more pixels for its arrow.
    const int dy = static_cast<int>((h - getFontHeight(g, font)) / 2 + 1);
    const int arrowRoom = entry.kind == MenuSubmenu ? 12 : 0;
    adjustRectF(30, dy, -30 - arrowRoom, -dy, text);
    drawText(g, text, entry.text, font, textColour, row->formatHandle, static_cast<int>(entry.textEffect),
             entry.effectColor, true);

    if (entry.kind == MenuSubmenu) {
        // A small right-pointing triangle, 3 pixels wide and 7 high, 5 to 8 pixels from the right
        // edge; dark and translucent when normal, light when highlighted. Its outline uses the
        // fill's alpha times 0.8.
        const Gdiplus::PointF arrow[] = {{w - 8, h / 2 - 4.5f}, {w - 5, h / 2 - 1}, {w - 8, h / 2 + 2.5f}};
        const std::uint32_t colour = state == RowNormal ? argbFromColour(0, 120) : argbFromColour(0xFFFFFF, 230);
        fillPolygon(g, arrow, 3, colour);
        drawPolygon(g, arrow, 3, setArgbAlpha(colour, static_cast<int>(splitArgb(colour) * 0.8)), 1.0f);
    }

    // An entry with state 4 shows the embedded check image instead of its icon; the block is
    // released after drawing.
    if (entry.state == 4) {
        rt::ByteBlock* check = rt::embeddedBlock(IDR_MENU_CHECK);
        drawImageCell(g, check);
        rt::release(check);
    } else {
        drawImageCell(g, entry.icon);
    }
}

}  // namespace

namespace menu_row {

// Returns -1 for every message; a null row does nothing.
Word handleMessage(Handle self, Handle, Word message, Word, Word) {
    Ex_MenuRow* row = rowOf(self);
    if (!row) return -1;
    switch (message) {
    case WM_CREATE: {
        // A null entry gives an empty caption; the row is painted normal once after its mnemonic
        // is registered.
        rt::TextValue caption = textFromUtf16(row->menuItem ? row->menuItem->text : nullptr);
        registerMnemonic(self, caption);
        rt::release(caption);
        paint(self, RowNormal);
        break;
    }
    case WM_DESTROY:
        // The entry becomes an empty block rather than null, so later paints or clicks still find
        // one. The format is nulled after deletion, so a later create or another destroy does not
        // delete it again.
        freeMenuItem(row->menuItem);
        row->menuItem = emptyItem();
        if (row->formatHandle) gp::GdipDeleteStringFormat(row->formatHandle);
        row->formatHandle = nullptr;
        break;
    case WM_TIMER:
        // The timer id is the row's handle, so each row has its own timer on the shared menu
        // window. Killing it first makes it fire once.
        KillTimer(row->base.window, reinterpret_cast<UINT_PTR>(self));
        openSubmenu(self, 0);
        break;
    case Ex_MsgMouseEnter: {
        // Entering a row clears the host's focused row, then sends that row a mouse-leave so it
        // repaints normal.
        if (Ex_Host* host = hostOfRow(row); host && host->focusedControl) {
            const Handle former = host->focusedControl;
            host->focusedControl = nullptr;
            dispatchControlEvent(former, Ex_MsgMouseLeave, 0, 0);
        }
        paint(self, RowHighlighted);
        // Every row arms the timer, not only submenu rows: openSubmenu then closes a sibling's
        // open submenu, or returns for a row that is not a submenu entry.
        setTimer(row->base.window, reinterpret_cast<UINT_PTR>(self), kSubmenuOpenDelay);
        break;
    }
    case Ex_MsgMouseLeave:
        paint(self, RowNormal);
        break;
    case Ex_MsgClick:
        if (!row->menuItem) break;
        // A click on a submenu row marks it hovered, which openSubmenu requires, and opens its
        // submenu at once; a click on a command entry chooses it. Separators and any other kind
        // ignore clicks.
        if (row->menuItem->kind == MenuSubmenu) {
            if (Ex_Host* host = hostOfRow(row)) host->hoveredControl = self;
            openSubmenu(self, 1);
        } else if (row->menuItem->kind == MenuCommand) {
            choose(row);
        }
        break;
    default:
        break;
    }
    return -1;
}

// May be called on a row that already has an entry and format: both are freed and replaced before
// the control is created.
Handle create(Handle self, HWND parent, Word x, Word y, Word width, Word height, const Ex_MenuItem* item,
              Word visible, Word visibleGiven) {
    Ex_MenuRow* row = rowOf(self);
    if (!row) return nullptr;
    UiModule* module = moduleOf(row);
    if (row->formatHandle) gp::GdipDeleteStringFormat(row->formatHandle);
    // Without a module the row gets no format.
    row->formatHandle = module ? createControlFormat(*module, kFormatNoWrap, 0, 3, 1) : nullptr;
    freeMenuItem(row->menuItem);
    row->menuItem = item ? copyMenuItem(item) : emptyItem();

    Ex_RectF* bounds = makeRectF(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                 static_cast<int>(height));
    control::ControlOptions options;
    // Visible unless the caller passes visibleGiven together with visible 0.
    options.visible = visibleGiven ? visible != 0 : true;
    options.focusable = true;
    options.transitionPeriod = 0;
    const Handle created = control::createControl(self, parent, bounds, CtlMenuRow, &options);
    rt::release(bounds);
    // A row that could not be created gets no WM_DESTROY, which would delete its format.
    if (!created && row->formatHandle && !row->base.self) {
        gp::GdipDeleteStringFormat(row->formatHandle);
        row->formatHandle = nullptr;
    }
    return created;
}

// The copy is made before the old entry is freed, so passing the row's own entry as the
// replacement still copies valid data. The returned copy is the caller's to free.
Ex_MenuItem* item(Handle self, const Ex_MenuItem* replacement) {
    Ex_MenuRow* row = rowOf(self);
    if (!row) return nullptr;
    if (replacement) {
        Ex_MenuItem* copy = copyMenuItem(replacement);
        freeMenuItem(row->menuItem);
        row->menuItem = copy;
    }
    return copyMenuItem(row->menuItem);
}

// If this window has an open submenu, closes it unless the pointer is over it or over the row that
// opened it. Otherwise it opens this row's submenu, but only for the hovered row holding a submenu
// entry.
void openSubmenu(Handle self, Word immediate) {
    Ex_MenuRow* row = rowOf(self);
    Ex_Host* host = hostOfRow(row);
    if (!row || !host) return;
    HWND window = row->base.window;
    HWND submenu = windowProperty(window, kMenuSubmenuProperty);
    if (submenu && IsWindow(submenu)) {
        POINT pointer{};
        GetCursorPos(&pointer);
        const auto active = reinterpret_cast<Handle>(GetPropW(window, kMenuActiveRowProperty));
        if (WindowFromPoint(pointer) == submenu) {
            // Back inside the open submenu: its row keeps the focus and the highlight.
            if (active) {
                host->focusedControl = active;
                dispatchControlEvent(active, Ex_MsgMouseLeave, 0, 0);
            }
            return;
        }
        // The pointer is still on the row that opened the submenu: nothing changes.
        if (controlAtScreenPoint(window, &pointer) == active) return;
        // The foreground returns to the submenu's parent before the submenu is told to close. The
        // property is cleared first so the recursive call below finds no open submenu.
        SetForegroundWindow(GetParent(submenu));
        SetPropW(window, kMenuSubmenuProperty, nullptr);
        PostMessageW(submenu, WM_CLOSE, 0, 0);
        // With immediate, the recursive call opens this row's own submenu at once; otherwise the
        // timer tries again after kSubmenuReopenDelay.
        if (immediate)
            openSubmenu(self, 0);
        else
            setTimer(window, reinterpret_cast<UINT_PTR>(self), kSubmenuReopenDelay);
        return;
    }
    if (host->hoveredControl != self || !row->menuItem || row->menuItem->kind != MenuSubmenu) return;
    // The focus makes this row the parent's focused row, which placeSubmenu uses to place the new
    // submenu beside it and which keeps the row highlighted in drawRow.
    host->focusedControl = self;
    paint(self, RowNormal);   // drawn highlighted: the row has the focus
    // The active row lets later calls recognise the pointer coming back to this row or to its
    // submenu.
    SetPropW(window, kMenuActiveRowProperty, reinterpret_cast<HANDLE>(self));
    // For a submenu entry, the command field holds the submenu object's handle; its
    // kMenuOpenAsSubmenu method gets this menu window as the owner.
    callMethod(reinterpret_cast<Handle>(row->menuItem->command), kMenuOpenAsSubmenu,
               reinterpret_cast<Word>(window));
}

// If painting cannot begin, nothing is drawn, but lastState is still set to the requested state.
void paint(Handle self, Word state) {
    Ex_MenuRow* row = rowOf(self);
    if (!row) return;
    Ex_PaintState paintState{};
    if (beginControlPaint(self, paintState, nullptr, true)) {
        if (row->menuItem) drawRow(row, self, paintState.graphics, paintState.rect, state);
        endControlPaint(self, paintState);
    }
    row->lastState = static_cast<std::int32_t>(state);
}

}  // namespace menu_row

// Returns 0; the entry pointer is nulled after it is freed.
Word releaseMenuRowMembers(void* object) {
    auto* row = static_cast<Ex_MenuRow*>(object);
    releaseControlMembers(row->base);
    freeMenuItem(row->menuItem);
    row->menuItem = nullptr;
    return 0;
}

// Copies the whole row first, then duplicates the base's records and the entry; formatHandle stays
// shared with the source row.
void* cloneMenuRow(void* object) {
    auto* copy = static_cast<Ex_MenuRow*>(rt::allocate(sizeof(Ex_MenuRow)));
    *copy = *static_cast<Ex_MenuRow*>(object);
    duplicateControlMembers(copy->base);
    copy->menuItem = copyMenuItem(copy->menuItem);
    return copy;
}

// Built through the revision's class table and given an empty entry, so the row has an entry even
// before create.
void* buildMenuRow(UiModule& module) {
    auto* row = buildObject<Ex_MenuRow>(tableFor(menuRowClassTables, module));
    buildControlMembers(row->base);
    row->menuItem = emptyItem();
    return row;
}

// Keeps the low 24 colour bits and puts the low byte of alpha on top: 0x80FF0000 with 300 gives
// 0x2CFF0000, since 300 & 0xFF is 0x2C.
std::uint32_t setArgbAlpha(std::uint32_t argb, int alpha) {
    return (argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha & 0xFF) << 24);
}

// A null graphics, null points, a count below 1 or a failed brush draw nothing; the brush is
// deleted after filling.
void fillPolygon(Gdiplus::GpGraphics* graphics, const Gdiplus::PointF* points, int count, Argb colour) {
    if (!graphics || !points || count < 1) return;
    Gdiplus::GpSolidFill* brush = createSolidBrush(colour);
    if (!brush) return;
    gp::GdipFillPolygon(graphics, brush, points, count, Gdiplus::FillModeAlternate);
    gp::GdipDeleteBrush(brush);
}

void drawPolygon(Gdiplus::GpGraphics* graphics, const Gdiplus::PointF* points, int count, Argb colour,
                 std::optional<float> width) {
    // The same guards as fillPolygon; the pen is deleted after drawing.
    if (!graphics || !points || count < 1) return;
    Gdiplus::GpPen* pen = createPen(colour, width.value_or(1.0f));
    if (!pen) return;
    gp::GdipDrawPolygon(graphics, pen, points, count);
    gp::GdipDeletePen(pen);
}

}  // namespace ex
