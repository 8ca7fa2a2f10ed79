#include "fatal.h"

#include <windows.h>

#include <cstdio>

#include "text.h"

namespace rt {

void fatalError(int code, const char* text) {
    char message[512];
    std::snprintf(message, sizeof message, "运行时出错!\n\n错误号: %d\n%s", code, text ? text : "");
    wchar_t* wideMessage = wideFromText(message);
    wchar_t* wideTitle = wideFromText("错误");
    MessageBoxW(nullptr, wideMessage, wideTitle, MB_ICONERROR | MB_OK | MB_TASKMODAL);
    // Exit actions do not run after a fatal report.
    ExitProcess(static_cast<UINT>(-1));
}

}  // namespace rt
