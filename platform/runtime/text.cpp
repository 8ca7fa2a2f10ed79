#include "text.h"

#include <windows.h>

#include <cstring>

#include "memory.h"
#include "runtime.h"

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

char* copyText(const char* text) {
    if (!text) return nullptr;
    std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(allocate(length + 1));
    std::memcpy(copy, text, length);
    return copy;
}

int textLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

TextValue lowerCase(const char* text) {
    TextValue lowered = copyText(text);
    if (!lowered) return nullptr;
    for (unsigned char* byte = reinterpret_cast<unsigned char*>(lowered); *byte; ++byte) {
        if (isLeadByte(*byte) && byte[1]) {
            ++byte;   // the trail byte may look like a letter ("丄" is 81 41)
        } else if (*byte >= 'A' && *byte <= 'Z') {
            *byte = static_cast<unsigned char>(*byte - 'A' + 'a');
        }
    }
    return lowered;
}

std::wstring wideString(const char* text) {
    wchar_t* wide = wideFromText(text);
    std::wstring copy = wide ? wide : L"";
    release(wide);
    return copy;
}

}  // namespace rt
