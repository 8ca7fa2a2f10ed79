// Texts of the program: NUL-terminated GBK byte strings (code page 936, whatever the system locale).
#pragma once
#include <string>

namespace rt {

constexpr unsigned kTextCodePage = 936;

// New UTF-16 copy of a GBK text from the allocator (a null text gives null); the caller frees it.
wchar_t* wideFromText(const char* text);
// New GBK copy of a UTF-16 string from the allocator (a null string gives null); the caller frees it.
char* textFromWide(const wchar_t* wide);
// The UTF-16 form of a GBK text as a string (empty for a null text).
std::wstring wideString(const char* text);
// New copy of a text from the allocator (a null text gives null); the caller frees it.
char* copyText(const char* text);
// The lead bytes of GBK's double-byte characters.
constexpr bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace rt
