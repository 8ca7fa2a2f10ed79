#include "text.h"

#include <windows.h>

#include <cstring>

#include "memory.h"
#include "runtime.h"

namespace rt {

namespace {

// Units of the UTF-16 form of a GBK text, its NUL included; 0 when there is none.
int unitsWithNul(const char* text) {
    return text ? MultiByteToWideChar(kTextCodePage, 0, text, -1, nullptr, 0) : 0;
}

// Writes the UTF-16 form of the text with its NUL into `units` units at `out`.
void writeWide(const char* text, wchar_t* out, int units) {
    MultiByteToWideChar(kTextCodePage, 0, text, -1, out, units);
}

}  // namespace

wchar_t* wideFromText(const char* text) {
    if (!text) return nullptr;
    const int units = unitsWithNul(text);
    auto* wide = static_cast<wchar_t*>(allocate(sizeof(wchar_t) * (units > 0 ? units : 1)));
    if (units > 0) writeWide(text, wide, units);
    return wide;
}

char* textFromWide(const wchar_t* wide, std::size_t maxUnits) {
    if (!wide) return nullptr;
    const int count = static_cast<int>(wcsnlen(wide, maxUnits));
    const int bytes =
        count ? WideCharToMultiByte(kTextCodePage, 0, wide, count, nullptr, 0, nullptr, nullptr) : 0;
    auto* text = static_cast<char*>(allocate(bytes + 1));
    if (bytes > 0) WideCharToMultiByte(kTextCodePage, 0, wide, count, text, bytes, nullptr, nullptr);
    return text;
}

int utf16Length(const char* text) {
    const int units = unitsWithNul(text);
    return units > 0 ? units - 1 : 0;
}

ByteBlock* utf16FromText(const char* text) {
    const int units = unitsWithNul(text);
    if (units <= 0) return nullptr;
    const std::size_t length = sizeof(wchar_t) * units;
    auto* block = static_cast<ByteBlock*>(allocate(offsetof(ByteBlock, data) + length));
    block->one = 1;
    block->length = static_cast<std::int32_t>(length);
    writeWide(text, reinterpret_cast<wchar_t*>(block->data), units);
    return block;
}

char* textFromUtf16(const ByteBlock* wide) {
    if (!wide || wide->length < static_cast<std::int32_t>(sizeof(wchar_t))) return nullptr;
    // The block's own length bounds the conversion, so data without a terminator is not read past
    // its end.
    return textFromWide(reinterpret_cast<const wchar_t*>(wide->data), wide->length / sizeof(wchar_t));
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
