// Writes small ZIP archives for the tests, entry by entry, so that names, flags, methods and damage are
// exactly what a case needs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

enum class Damage { None, WrongCrc, BrokenData };

struct FixtureEntry {
    std::string name;        // bytes as stored
    std::string data;
    int method = 8;          // 0 stored, 8 deflated
    bool utf8Name = false;   // sets flag 0x800
    Damage damage = Damage::None;
    bool encrypted = false;  // sets flag 0x1 (the data stays plain)
};

std::string makeZip(const std::vector<FixtureEntry>& entries);

// UTF-8 bytes of a u8"" literal (narrow literals of the program are GBK).
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace archive_test
