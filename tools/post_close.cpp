// post_close TITLE: sends every visible top-level window titled TITLE the close request the system
// sends when a user closes a window from outside (WM_CLOSE). Exit code 0 when there was one, 1 when
// none was found. Used by scripts/run.sh.
#include <windows.h>
#include <shellapi.h>

namespace {
struct Search {
    const wchar_t* title;
    int closed;
};

BOOL CALLBACK closeIfTitled(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t title[256] = L"";
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && lstrcmpW(title, search->title) == 0) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ++search->closed;
    }
    return TRUE;
}
}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 2) return 2;
    Search search{arguments[1], 0};
    EnumWindows(closeIfTitled, reinterpret_cast<LPARAM>(&search));
    LocalFree(arguments);
    return search.closed ? 0 : 1;
}
