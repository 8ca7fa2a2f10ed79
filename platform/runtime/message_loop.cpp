/*
 * Pumps the thread's message queue in three ways: a blocking loop while a condition holds, a
 * non-blocking drain of waiting messages, and a purge of input for one window and its descendants.
 * Any WM_QUIT taken is posted again.
 */
#include "message_loop.h"

#include <windows.h>

#include <vector>

#include "runtime.h"
#include "window_registry.h"

namespace rt {

namespace detail {

void runMessagesWhile(const std::function<bool()>& keepGoing) {
    MSG message;
    // The condition is checked before each wait, so runMessageLoop ends right after the message
    // whose handling closed the last loaded window.
    while (keepGoing()) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // -1 is GetMessageW's error result; the loop stops without posting anything.
        if (got < 0) return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace detail

void runMessageLoop() {
    detail::runMessagesWhile([] { return detail::loadedWindowCount() > 0; });
}

void doEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

namespace {
BOOL CALLBACK collectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}
}  // namespace

void discardInput(UnitRef window) {
    HWND top = windowHandle(window);
    if (!top) return;
    std::vector<HWND> windows{top};
    // EnumChildWindows walks all descendants, not only direct children, so nested controls are
    // purged too.
    EnumChildWindows(top, collectWindow, reinterpret_cast<LPARAM>(&windows));
    struct Range {
        UINT first, last;
    };
    constexpr Range kInput[] = {{WM_KEYFIRST, WM_KEYLAST},
                                {WM_MOUSEFIRST, WM_MOUSELAST},
                                {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}};
    MSG message;
    for (HWND hwnd : windows)
        for (const Range& range : kInput)
            while (PeekMessageW(&message, hwnd, range.first, range.last, PM_REMOVE)) {
                if (message.message == WM_QUIT) {   // handed out whatever the filter: put it back
                    PostQuitMessage(static_cast<int>(message.wParam));
                    return;
                }
            }
}

void sleep(int milliseconds) {
    // A negative time is taken as 0, which only gives up the rest of the time slice.
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

}  // namespace rt
