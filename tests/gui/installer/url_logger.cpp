// Stands in for the web browser: "url_logger <log file> <address>" appends the address to the log.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    // arguments[0] is the program, [1] the log file and [2] the address; with fewer than three the
    // program exits with 1.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3) return 1;
    char address[2048] = "";
    // The address is written as UTF-8, cut to fit 2048 bytes including its NUL.
    WideCharToMultiByte(CP_UTF8, 0, arguments[2], -1, address, sizeof address, nullptr, nullptr);
    const std::string line = std::string(address) + "\n";
    // FILE_APPEND_DATA makes each run add a line at the end, and OPEN_ALWAYS creates the log on
    // the first run.
    HANDLE log = CreateFileW(arguments[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, 0, nullptr);
    if (log == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(log);
    LocalFree(arguments);
    return 0;
}
