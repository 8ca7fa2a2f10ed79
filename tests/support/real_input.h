// Input as the user gives it, through SendInput: the mouse at screen coordinates, keys and typed
// characters.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

namespace qorv_test {

// A mouse event; with MOUSEEVENTF_MOVE the pointer goes to the screen point `screen`.
inline void sendMouse(DWORD flags, POINT screen = {}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    if (flags & MOUSEEVENTF_MOVE) {
        const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
        input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
        flags |= MOUSEEVENTF_ABSOLUTE;
    }
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}
inline void moveTo(POINT screen) { sendMouse(MOUSEEVENTF_MOVE, screen); }
inline void press() { sendMouse(MOUSEEVENTF_LEFTDOWN); }
inline void release() { sendMouse(MOUSEEVENTF_LEFTUP); }

inline void sendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}
// A key, pressed and released, with optional modifiers held.
inline void tapKey(WORD key, std::initializer_list<WORD> modifiers = {}) {
    for (WORD m : modifiers) sendKey(m, false);
    sendKey(key, false);
    sendKey(key, true);
    for (WORD m : modifiers) sendKey(m, true);
}
// Characters typed as Unicode input.
inline void typeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2]{};
        for (int i = 0; i < 2; ++i) {
            input[i].type = INPUT_KEYBOARD;
            input[i].ki.wScan = c;
            input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, input, sizeof input[0]);
    }
}

}  // namespace qorv_test
