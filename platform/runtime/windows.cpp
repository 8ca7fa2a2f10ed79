// Loaded windows: creation from templates, their window procedure, events and properties by number.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "images.h"
#include "fatal.h"
#include "memory.h"
#include "message_loop.h"
#include "runtime.h"
#include "text.h"
#include "window_registry.h"

namespace rt {

namespace detail {

namespace {
// The class name that registerWindowClass registers and load passes to CreateWindowExW, so every
// loaded window is served by windowProcedure.
constexpr wchar_t kWindowClass[] = L"Qorv_RuntimeWindow";
// The number that loadStartWindow passes to fatalError when the start window cannot be loaded.
constexpr int kStartWindowFault = 2;

// The records of all loaded windows, in load order, built on first use. A record is added by load
// before its window exists and is removed by forgetWindow at WM_NCDESTROY. Every lookup walks this
// list.
std::vector<std::unique_ptr<LoadedWindow>>& loadedWindows() {
    static std::vector<std::unique_ptr<LoadedWindow>> windows;
    return windows;
}

// Removes the record and frees its artwork bitmap and the icons that setIcons loaded. A pointer
// that is not in the list is ignored, so a second call for the same record does nothing.
void forgetWindow(const LoadedWindow* window) {
    auto& windows = loadedWindows();
    auto found = std::find_if(windows.begin(), windows.end(),
                              [window](const auto& entry) { return entry.get() == window; });
    if (found == windows.end()) return;
    // The record is moved out before the erase so its handles can still be freed. Its controls are
    // destroyed when `gone` goes out of scope.
    std::unique_ptr<LoadedWindow> gone = std::move(*found);
    windows.erase(found);
    if (gone->artwork) DeleteObject(gone->artwork);
    for (HICON icon : gone->icons)
        if (icon) DestroyIcon(icon);
    // The controls' child windows are destroyed by now; their objects go with the record.
}

// The top-left corner of the window's frame in screen coordinates, the point that reportPosition
// compares.
POINT windowPosition(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return POINT{rect.left, rect.top};
}

// Raises `moved` when the window stands somewhere else than at the last report.
void reportPosition(LoadedWindow* window) {
    POINT now = windowPosition(window->hwnd);
    // A change that lands on the same point, such as (100, 50) reported again, raises nothing.
    if (now.x == window->lastPosition.x && now.y == window->lastPosition.y) return;
    // The new point is stored before the event. A handler that moves the window re-enters through
    // WM_WINDOWPOSCHANGED and is then compared with the latest point, not the old one.
    window->lastPosition = now;
    raiseEvent(window->source->events, EventMoved);
}

// The template's icon at the system's big and small icon sizes, as the window's own icons (the task
// bar, Alt+Tab and the window menu take them from there). A missing icon leaves the window without.
void setIcons(LoadedWindow* window, int icon) {
    // A template icon number of 0 or less means no icon, and both slots stay null.
    if (icon <= 0) return;
    const struct {
        WPARAM kind;
        int width, height;
    } sizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    // Index 0 is the big icon and index 1 the small one, matching icons[0] and icons[1] that
    // forgetWindow destroys.
    for (int i = 0; i < 2; ++i) {
        auto* handle = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon),
                                                     IMAGE_ICON, GetSystemMetrics(sizes[i].width),
                                                     GetSystemMetrics(sizes[i].height), LR_DEFAULTCOLOR));
        // The handle is stored even when it is null, so forgetWindow destroys only icons that
        // really loaded.
        window->icons[i] = handle;
        if (handle) SendMessageW(window->hwnd, WM_SETICON, sizes[i].kind, reinterpret_cast<LPARAM>(handle));
    }
}

// Copies the artwork to the top-left corner at its own size and fills the rest of the client area
// white.
void paintWindow(LoadedWindow* window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window->hwnd, &paint);
    if (window->artwork) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, window->artwork);
        BitBlt(dc, 0, 0, window->artworkSize.cx, window->artworkSize.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        // Takes the artwork's area out of the clip region so that the white fill below cannot
        // paint over it.
        ExcludeClipRect(dc, 0, 0, window->artworkSize.cx, window->artworkSize.cy);
    }
    RECT client;
    GetClientRect(window->hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(window->hwnd, &paint);
}

// Offers each message to the window's controls in order until one claims it. It then reports
// moves, and finally does its own handling for unclaimed messages.
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record's hwnd is set here, so findWindow(hwnd) can find it for every later message, even
    // while CreateWindowExW is still running.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (auto* window = static_cast<LoadedWindow*>(create->lpCreateParams)) window->hwnd = hwnd;
    }
    LoadedWindow* window = findWindow(hwnd);
    // Messages for a window without a record get default handling: those before WM_NCCREATE, and
    // those after forgetWindow.
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);

    bool claimed = false;
    LRESULT result = 0;
    for (std::size_t i = 0; i < window->controls.size() && !claimed; ++i) {
        claimed = window->controls[i].object->handleWindowMessage(message, wParam, lParam, result);
        // A control's handler may have destroyed this window and freed its record. After each
        // unclaimed step the record is looked up again, and the procedure returns 0 when it is
        // gone.
        if (!claimed && !(window = findWindow(hwnd))) return 0;
    }
    // Moves are not reported during loading, because load raises `moved` itself once the window is
    // shown. A claimed WM_WINDOWPOSCHANGED is still reported.
    if (message == WM_WINDOWPOSCHANGED && !window->loading &&
        !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE)) {
        // Every change of position, also each step of a drag's move loop.
        reportPosition(window);
        // The `moved` handler may have closed the window.
        if (!(window = findWindow(hwnd))) return 0;
    }
    if (claimed) return result;

    switch (message) {
    // WM_PAINT fills the whole client area itself, so erasing is skipped.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case WM_DESTROY:
        // An owner that was disabled by a modal load takes input again once this window goes.
        if (window->modalOwner) EnableWindow(window->modalOwner, TRUE);
        break;
    case WM_NCDESTROY: {
        // Default handling runs first and the record is forgotten afterwards. By this message the
        // child windows of the controls have already been destroyed.
        LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        forgetWindow(window);
        return done;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Creates the window and its controls, raises `created`, shows it and raises `moved`.
UnitRef load(const WindowTemplate& source, HWND owner, bool modal) {
    // Ids must be positive and unique among loaded windows. Loading a template that is already
    // loaded gives {0, 0}, which loadStartWindow treats as a failure.
    if (source.id <= 0 || findWindow(source.id)) return UnitRef{0, 0};
    registerWindowClass();
    // The record must exist before CreateWindowExW, because windowProcedure finds it by hwnd from
    // WM_NCCREATE on.
    loadedWindows().push_back(std::make_unique<LoadedWindow>());
    LoadedWindow* window = loadedWindows().back().get();
    window->source = &source;

    wchar_t* caption = wideFromText(source.caption);
    // The window is created hidden so that its controls are built and `created` runs before it is
    // first shown.
    HWND hwnd = CreateWindowExW(source.exStyle, kWindowClass, caption ? caption : L"",
                                source.style & ~WS_VISIBLE, source.rect.x, source.rect.y,
                                source.rect.width, source.rect.height, owner, nullptr,
                                GetModuleHandleW(nullptr), window);
    release(caption);
    // forgetWindow ignores a record that is already gone, so this call holds whether or not
    // WM_NCDESTROY was reached.
    if (!hwnd) {
        forgetWindow(window);
        return UnitRef{0, 0};
    }
    window->artwork = embeddedImageBitmap(source.background, window->artworkSize);
    setIcons(window, source.icon);

    window->controls.reserve(source.controls.size());
    for (std::size_t i = 0; i < source.controls.size(); ++i) {
        const ControlTemplate& control = source.controls[i];
        // Control units are numbered from 1 in template order, because 0 stands for the window
        // itself. For example, the third control becomes {source.id, 3}.
        ControlSite site{hwnd, UnitRef{source.id, static_cast<std::int32_t>(i + 1)}, &control};
        Control* object = control.kind && control.kind->create ? control.kind->create(site) : nullptr;
        if (!object) {
            // DestroyWindow reaches WM_NCDESTROY, where forgetWindow drops the record.
            DestroyWindow(hwnd);   // takes the record and the controls made so far
            return UnitRef{0, 0};
        }
        window->controls.push_back(LoadedControl{&control, std::unique_ptr<Control>(object)});
    }

    // The unit is kept in a local because the handlers below may close the window and free the
    // record.
    const UnitRef unit = source;
    raiseEvent(source.events, EventCreated);
    if (!findWindow(hwnd)) return unit;   // closed by its handler
    // A modal load without an owner disables nothing, but it still waits below.
    if (modal && owner) {
        window->modalOwner = owner;
        EnableWindow(owner, FALSE);
    }
    // Showing and painting run messages through windowProcedure, and those can destroy the window,
    // hence the lookup that follows.
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    if (!(window = findWindow(hwnd))) return unit;
    // Moves are reported from this point on. The start position is stored, and `moved` is raised
    // once without a comparison.
    window->loading = false;
    window->lastPosition = windowPosition(hwnd);
    raiseEvent(source.events, EventMoved);
    // For a modal load, load does not return until the window's record is gone.
    if (modal) runMessagesWhile([hwnd] { return findWindow(hwnd) != nullptr; });
    return unit;
}
}  // namespace

// Returns the first record with this template id. The check in load keeps ids unique.
LoadedWindow* findWindow(int id) {
    for (auto& window : loadedWindows())
        if (window->source->id == id) return window.get();
    return nullptr;
}

LoadedWindow* findWindow(HWND hwnd) {
    // A null handle must not match records whose window has not yet reached WM_NCCREATE, since
    // their hwnd is still null.
    if (!hwnd) return nullptr;
    for (auto& window : loadedWindows())
        if (window->hwnd == hwnd) return window.get();
    return nullptr;
}

int loadedWindowCount() {
    return static_cast<int>(loadedWindows().size());
}

// The handles are copied first because each DestroyWindow erases records from the list. The check
// skips windows that were already destroyed together with their owner.
void destroyLoadedWindows() {
    std::vector<HWND> handles;
    for (auto& window : loadedWindows()) handles.push_back(window->hwnd);
    for (HWND hwnd : handles)
        if (findWindow(hwnd)) DestroyWindow(hwnd);
}

void registerWindowClass() {
    static bool registered = false;
    // A failed registration leaves `registered` false, so the next call tries again.
    if (registered) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /*IDC_ARROW*/);
    windowClass.lpszClassName = kWindowClass;
    registered = RegisterClassExW(&windowClass) != 0;
}

// Runs only the first binding for this event that has a handler. Any later bindings for the same
// event are never run.
bool raiseEvent(std::span<const EventBinding> bindings, int event) {
    for (const EventBinding& binding : bindings) {
        if (binding.event == event && binding.handler) {
            binding.handler();
            return true;
        }
    }
    return false;
}

}  // namespace detail

UnitRef loadStartWindow(const WindowTemplate& window) {
    UnitRef unit = detail::load(window, nullptr, false);
    // The program cannot go on without its start window.
    if (unit.window == 0) fatalError(detail::kStartWindowFault, "载入启动窗口失败");
    return unit;
}

UnitRef loadWindow(const WindowTemplate& window, HWND parent, bool modal) {
    return detail::load(window, parent, modal);
}

UnitRef loadWindow(const WindowTemplate& window, UnitRef parent, bool modal) {
    // A unit that names no loaded window gives a null owner. The window is then top-level without
    // an owner, and a modal load disables nothing.
    return detail::load(window, windowHandle(parent), modal);
}

// For a control unit, returns the control's own window. Otherwise returns the loaded window's
// handle, or null when that window is not loaded.
HWND windowHandle(UnitRef unit) {
    if (unit.control != 0) {
        Control* control = controlObject(unit);
        return control ? control->handle() : nullptr;
    }
    detail::LoadedWindow* window = detail::findWindow(unit.window);
    return window ? window->hwnd : nullptr;
}

// Control properties come back as integers only: a text or other kind of value reads as 0, as do
// unknown properties and missing units. For windows the values come from the frame rectangle in
// screen coordinates; for example, left 100 and right 420 give a width of 320.
int readProperty(UnitRef unit, int property) {
    if (unit.control != 0) {
        Control* control = controlObject(unit);
        Value value;
        if (!control || !control->readProperty(property, value)) return 0;
        int number = value.kind == ValueKind::Integer ? value.number : 0;
        // The value may own a text, so it is released once the number has been taken.
        releaseValue(value);
        return number;
    }
    HWND hwnd = windowHandle(unit);
    if (!hwnd) return 0;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    switch (property) {
    case PropLeft: return rect.left;
    case PropTop: return rect.top;
    case PropWidth: return rect.right - rect.left;
    case PropHeight: return rect.bottom - rect.top;
    // The window's own WS_VISIBLE bit is read, not whether it can be seen on screen.
    case PropVisible: return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) ? 1 : 0;
    // Minimised is checked first, so a maximised window that is minimised reads StateMinimised.
    case PropWindowState: return IsIconic(hwnd) ? StateMinimised : IsZoomed(hwnd) ? StateMaximised : StateNormal;
    default: return 0;
    }
}

bool writeProperty(UnitRef unit, int property, int value) {
    if (unit.control != 0) {
        Control* control = controlObject(unit);
        return control && control->writeProperty(property, integerValue(value));
    }
    HWND hwnd = windowHandle(unit);
    if (!hwnd) return false;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // Moves and resizes neither change the z-order nor activate the window. Each SetWindowPos
    // leads to WM_WINDOWPOSCHANGED, so a change of Left or Top raises `moved` before this returns.
    constexpr UINT kQuiet = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    switch (property) {
    case PropLeft:
        // Changing Left keeps Top and the size; PropTop below does the same for Left.
        return SetWindowPos(hwnd, nullptr, value, rect.top, 0, 0, kQuiet | SWP_NOSIZE);
    case PropTop:
        return SetWindowPos(hwnd, nullptr, rect.left, value, 0, 0, kQuiet | SWP_NOSIZE);
    case PropWidth:
        // A negative size is refused, while 0 is accepted.
        if (value < 0) return false;
        return SetWindowPos(hwnd, nullptr, 0, 0, value, rect.bottom - rect.top, kQuiet | SWP_NOMOVE);
    case PropHeight:
        if (value < 0) return false;
        return SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, value, kQuiet | SWP_NOMOVE);
    case PropVisible:
        // Only 0 and 1 are accepted. SW_SHOWNA shows the window without activating it.
        if (value != 0 && value != 1) return false;
        ShowWindow(hwnd, value ? SW_SHOWNA : SW_HIDE);
        return true;
    case PropWindowState:
        switch (value) {
        case StateNormal:
            // A window that is already normal is left alone, and the call still counts as done.
            if (IsIconic(hwnd) || IsZoomed(hwnd)) ShowWindow(hwnd, SW_RESTORE);
            return true;
        case StateMinimised:
            ShowWindow(hwnd, SW_MINIMIZE);
            return true;
        case StateMaximised:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

}  // namespace rt
