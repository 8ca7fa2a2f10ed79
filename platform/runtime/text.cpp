#include "text.h"

#include <windows.h>

#include "memory.h"

namespace rt {

wchar_t* wideFromText(const char* text) {
    if (!text) return nullptr;
    int units = MultiByteToWideChar(kTextCodePage, 0, text, -1, nullptr, 0);
    auto* wide = static_cast<wchar_t*>(allocate(sizeof(wchar_t) * (units > 0 ? units : 1)));
    if (units > 0) MultiByteToWideChar(kTextCodePage, 0, text, -1, wide, units);
    return wide;
}

char* textFromWide(const wchar_t* wide) {
    if (!wide) return nullptr;
    int bytes = WideCharToMultiByte(kTextCodePage, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    auto* text = static_cast<char*>(allocate(bytes > 0 ? bytes : 1));
    if (bytes > 0) WideCharToMultiByte(kTextCodePage, 0, wide, -1, text, bytes, nullptr, nullptr);
    return text;
}

}  // namespace rt
