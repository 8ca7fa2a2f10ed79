#include "message_loop.h"

#include <windows.h>

#include "runtime.h"
#include "window_registry.h"

namespace rt {

namespace detail {

void runMessagesWhile(const std::function<bool()>& keepGoing) {
    MSG message;
    while (keepGoing()) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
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

void sleep(int milliseconds) {
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

}  // namespace rt
