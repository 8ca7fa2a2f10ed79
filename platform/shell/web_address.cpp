/*
 * Widens a GBK address and hands it to the shell's "open" verb. ShellExecuteW reports success with
 * a value above 32, and an empty or null address is refused without a call.
 */
#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/shell/shell.h"

namespace shell {

bool openWebAddress(const char* address) {
    if (!address || !*address) return false;
    wchar_t* wide = rt::wideFromText(address);
    HINSTANCE result = ShellExecuteW(nullptr, L"open", wide, nullptr, nullptr, SW_SHOWNORMAL);
    rt::release(wide);
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

}  // namespace shell
