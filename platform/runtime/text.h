// Texts of the program: NUL-terminated GBK byte strings (code page 936, whatever the system locale).
// This is the program's one conversion between GBK and UTF-16, in three forms: a plain UTF-16 string,
// a std::wstring, and a byte block holding the NUL-terminated UTF-16 text (two bytes a unit, the NUL
// included in the length), the form the UI layer keeps its texts in.
#pragma once
#include <cstddef>
#include <string>

#include "values.h"

namespace rt {

constexpr unsigned kTextCodePage = 936;

// New UTF-16 copy of a GBK text from the allocator (a null text gives null); the caller frees it.
wchar_t* wideFromText(const char* text);
// New GBK copy of a UTF-16 string from the allocator (a null string gives null); the caller frees it.
// At most `maxUnits` units are read: the text ends at the first NUL or there.
char* textFromWide(const wchar_t* wide, std::size_t maxUnits = static_cast<std::size_t>(-1));
// The UTF-16 form of a GBK text as a string (empty for a null text).
std::wstring wideString(const char* text);
// Number of UTF-16 units of a GBK text, without the NUL (0 for a null text).
int utf16Length(const char* text);
// New block of the NUL-terminated UTF-16 form of the text; a null text gives null, "" a block of one
// NUL unit (2 bytes).
ByteBlock* utf16FromText(const char* text);
// New text from a UTF-16 block, up to its first NUL and never past its length; a null block gives
// null.
char* textFromUtf16(const ByteBlock* wide);
// New copy of a text from the allocator (a null text gives null); the caller frees it.
char* copyText(const char* text);
// The lead bytes of GBK's double-byte characters.
constexpr bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace rt
