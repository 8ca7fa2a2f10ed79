// A program for the checks of the Wine wrapper: it raises an exception inside a window procedure
// that DestroyWindow calls, where Wine drops it and goes on.
//   callback_fault fault [CODE]   writes through a null pointer there, then ends with CODE (0)
//   callback_fault caught         throws a C++ exception there and catches it, then ends with 0
//   callback_fault child MODE     starts itself with MODE, waits for it and ends with 0
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/support/child_process.h"

namespace {

int* volatile nowhere = nullptr;
const char* mode = "";

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        if (std::strcmp(mode, "fault") == 0) {
            *nowhere = 1;
        } else if (std::strcmp(mode, "caught") == 0) {
            try {
                throw std::runtime_error("thrown and caught");
            } catch (const std::exception& e) {
                std::printf("%s\n", e.what());
            }
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int runChild(const char* childMode) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    qorv_test::Child child(path, std::wstring(childMode, childMode + std::strlen(childMode)));
    const qorv_test::ChildRun run = child.finish(60000);
    if (!run.started) {
        std::printf("the child did not start\n");
        return 2;
    }
    std::printf(run.finished ? "the child ended\n" : "the child did not end\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    mode = argv[1];
    if (std::strcmp(mode, "child") == 0) return argc > 2 ? runChild(argv[2]) : 2;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CallbackFault";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"CallbackFault", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window) return 2;
    DestroyWindow(window);
    std::printf("closed\n");
    return argc > 2 ? std::atoi(argv[2]) : 0;
}
