// Makes the URL logger the handler of a URL scheme for the life of the object, and reads what it
// logged.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace installer_test {

class UrlHandler {
public:
    // Wine reads the handlers of URL schemes from the machine's classes, so the command is replaced
    // there and the previous one put back afterwards.
    UrlHandler(const std::wstring& scheme, const std::wstring& logger)
        : key_(L"Software\\Classes\\" + scheme + L"\\shell\\open\\command"),
          log_(qorv_test::freshTempFolder(L"qorv-url") + L"\\urls.txt") {
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &command_, nullptr);
        wchar_t previous[2048] = L"";
        DWORD size = sizeof previous;
        hadPrevious_ = RegQueryValueExW(command_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(previous),
                                        &size) == ERROR_SUCCESS;
        previous_ = previous;
        set(L"\"" + logger + L"\" \"" + log_ + L"\" \"%1\"");
    }
    ~UrlHandler() {
        if (hadPrevious_)
            set(previous_);
        else
            RegDeleteValueW(command_, nullptr);
        RegCloseKey(command_);
    }
    UrlHandler(const UrlHandler&) = delete;
    UrlHandler& operator=(const UrlHandler&) = delete;

    // The addresses logged so far, waiting up to `milliseconds` for the first one.
    std::vector<std::string> addresses(DWORD milliseconds = 5000) const {
        for (DWORD waited = 0;; waited += 50) {
            std::vector<std::string> lines = qorv_test::readLines(log_);
            if (!lines.empty() || waited >= milliseconds) return lines;
            Sleep(50);
        }
    }

private:
    void set(const std::wstring& command) {
        RegSetValueExW(command_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring key_;
    std::wstring log_;
    HKEY command_ = nullptr;
    bool hadPrevious_ = false;
    std::wstring previous_;
};

}  // namespace installer_test
