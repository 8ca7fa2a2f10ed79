// A window class of the test program itself, registered in the program's module.
#pragma once
#include <windows.h>

namespace qorv_test {

// Registers `name` with `procedure`, the class style and the cursor given; 0 when that fails.
inline ATOM registerWindowClass(const wchar_t* name, WNDPROC procedure, UINT style = 0,
                                HCURSOR cursor = nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass);
}

}  // namespace qorv_test
