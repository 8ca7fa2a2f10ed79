// The installer's benchmark (`make bench`): start-up against a bare GDI+ program, extraction of the
// embedded payload against a plain minizip loop, the shadow host's full repaint, a message-box button's
// dirty-rectangle redraw, and the installer's peak working set during an install. Each pair is
// measured side by side in one run, alternating A and B; the table gives medians.
//
// bench.exe INSTALLER.exe BARE.exe [RUNS]
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>
#include <shlobj.h>

#include <unzip.h>
#include <iowin32.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "installer/globals.h"
#include "installer/install_texts.h"
#include "installer/program_entry.h"
#include "installer/running_product.h"
#include "installer/shadow_window.h"
#include "installer/window_templates.h"
#include "platform/archive/archive.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "resources/resource_ids.h"
#include "ui_controls/button_base.h"
#include "ui_controls/control_base.h"
#include "ui_controls/message_box.h"
#include "ui_host/control_fields.h"
#include "ui_host/host_paint.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/object_model.h"
#include "ui_host/redraw_queue.h"

namespace {

constexpr wchar_t kMainCaption[] = L"Qorvane安装包";
constexpr wchar_t kBareCaption[] = L"Bare GDI+ window";
constexpr POINT kInstallButton{260, 290};   // centre of "安  装" in the main window

// ---- Time and medians ----------------------------------------------------------------------------

double now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / frequency;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double seconds(const std::function<void()>& work) {
    const double start = now();
    work();
    return now() - start;
}

struct Pair {
    double a = -1, b = -1;
};

// Measures A and B side by side: one unmeasured round, then `runs` rounds, A first in even rounds
// and B first in odd ones. Each measurement gives seconds, or a negative value when it failed. The
// medians, or {-1, -1} after a failure. QORV_BENCH_VERBOSE=1 prints every round.
Pair sideBySide(const char* what, int runs, const std::function<double()>& measureA,
                const std::function<double()>& measureB) {
    std::vector<double> a, b;
    for (int run = -1; run < runs; ++run) {
        double timeA, timeB;
        if (run % 2 == 0) {
            timeA = measureA();
            timeB = measureB();
        } else {
            timeB = measureB();
            timeA = measureA();
        }
        if (timeA < 0 || timeB < 0) return {};
        if (std::getenv("QORV_BENCH_VERBOSE"))
            std::fprintf(stderr, "%s, round %d: A %.3f s, B %.3f s\n", what, run + 1, timeA, timeB);
        if (run >= 0) {
            a.push_back(timeA);
            b.push_back(timeB);
        }
    }
    return {median(a), median(b)};
}

// Dispatches this thread's messages for a while.
void pump(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    } while (GetTickCount() < until);
}

// ---- Files ----------------------------------------------------------------------------------------

std::wstring benchFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"qorv-bench";
}

// Calls `visit` with the full path of every file and folder directly inside `folder`.
void forEachEntry(const std::wstring& folder, const std::function<void(const std::wstring&)>& visit) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") visit(folder + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Removes a file, or a folder with everything in it; nothing when the path does not exist.
void removePath(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        forEachEntry(path, removePath);
        RemoveDirectoryW(path.c_str());
    } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool writeWholeFile(const std::wstring& path, const void* bytes, DWORD length) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool written = WriteFile(file, bytes, length, &done, nullptr) && done == length;
    return CloseHandle(file) && written;
}

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    DWORD got = 0;
    bool ok;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got) bytes.append(buffer, got);
    CloseHandle(file);
    return ok ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

// The table is printed in UTF-8, whatever the code page.
std::string utf8(const std::wstring& text) {
    const int units = int(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), units, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), units, result.data(), length, nullptr, nullptr);
    return result;
}

std::string gbk(const std::wstring& text) {
    rt::TextValue converted = rt::textFromWide(text.c_str());
    std::string result = converted ? converted : "";
    rt::release(converted);
    return result;
}

// ---- Processes and what they show -------------------------------------------------------------------

// A program started for one measurement; it is ended (with its job) when the object goes.
class Program {
public:
    explicit Program(const std::wstring& path) {
        job_ = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        std::wstring command = L"\"" + path + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_);
        if (started_) AssignProcessToJobObject(job_, process_.hProcess);
    }
    ~Program() {
        if (started_) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, 5000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(job_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return started_; }
    bool running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD id() const { return process_.dwProcessId; }
    HANDLE process() const { return process_.hProcess; }

private:
    HANDLE job_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

struct WindowSearch {
    DWORD processId;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t text[256] = L"";
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    GetWindowTextW(window, text, 256);
    if (wcscmp(text, search->caption) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

HWND visibleWindow(DWORD processId, const wchar_t* caption) {
    WindowSearch search{processId, caption, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The screen's pixels, read back from the display (what a user sees).
class ScreenShot {
public:
    ScreenShot() : ScreenShot(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}) {}
    explicit ScreenShot(RECT area) : area_(area) {
        const int width = area.right - area.left, height = area.bottom - area.top;
        if (width <= 0 || height <= 0) return;
        pixels_.resize(std::size_t(width) * height);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        if (bits) std::copy_n(static_cast<const std::uint32_t*>(bits), pixels_.size(), pixels_.data());
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    // The pixel at screen point (x, y), 0 outside the area.
    std::uint32_t at(int x, int y) const {
        if (x < area_.left || y < area_.top || x >= area_.right || y >= area_.bottom) return 0;
        return pixels_[std::size_t(y - area_.top) * (area_.right - area_.left) + (x - area_.left)] & 0xFFFFFF;
    }
    const RECT& area() const { return area_; }

private:
    RECT area_;
    std::vector<std::uint32_t> pixels_;
};

// A window is on screen and painted when at least half of its pixels show something else than the
// screen showed before its program started.
bool shownAndPainted(HWND window, const ScreenShot& before) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const ScreenShot now(rect);
    int changed = 0, total = 0;
    for (int y = rect.top; y < rect.bottom; y += 2)
        for (int x = rect.left; x < rect.right; x += 2, ++total)
            if (now.at(x, y) != before.at(x, y)) ++changed;
    return total > 0 && changed * 2 >= total;
}

// Starts `path` and waits until its window with `caption` is shown and painted: the seconds from
// just before the process was created; a negative value when it did not show within 20 s.
double startUpSeconds(const std::wstring& path, const wchar_t* caption) {
    pump(300);   // the previous program's windows are gone from the screen
    const ScreenShot before;
    const double start = now();
    Program program(path);
    if (!program.started()) return -1;
    while (now() - start < 20) {
        HWND window = visibleWindow(program.id(), caption);
        if (window && shownAndPainted(window, before)) return now() - start;
        if (!program.running()) return -1;
        Sleep(1);
    }
    return -1;
}

// ---- Extraction -------------------------------------------------------------------------------------

// The plain way: every entry of the archive read through minizip into a file of the folder.
bool plainMinizipExtract(const std::wstring& archive, const std::wstring& folder) {
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    unzFile zip = unzOpen2_64(archive.c_str(), &functions);
    if (!zip) return false;
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (int status = unzGoToFirstFile(zip); ok && status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        wchar_t wide[1024];
        const int length = MultiByteToWideChar((info.flag & 0x800) ? CP_UTF8 : 936, 0, name, -1, wide, 1024);
        if (length <= 1) continue;
        std::wstring path = folder + L"\\" + wide;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        if (path.back() == L'\\') {
            CreateDirectoryW(path.c_str(), nullptr);
            continue;
        }
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        ok = file != INVALID_HANDLE_VALUE;
        for (int count; ok && (count = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) != 0;) {
            DWORD done = 0;
            ok = count > 0 && WriteFile(file, buffer.data(), DWORD(count), &done, nullptr) && done == DWORD(count);
        }
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
    }
    unzClose(zip);
    return ok;
}

// The embedded payload written to a file, then extracted alternately by the archive component (A)
// and by the plain loop (B), each into a new folder beside the archive.
Pair extractionSeconds(int runs) {
    const std::wstring base = benchFolder() + L"\\extract";
    removePath(base);
    CreateDirectoryW(benchFolder().c_str(), nullptr);
    CreateDirectoryW(base.c_str(), nullptr);
    const std::wstring archive = base + L"\\123.zip";
    rt::ByteBlock* payload = rt::embeddedBlock(IDR_PAYLOAD);
    const bool written = payload && writeWholeFile(archive, payload->data, DWORD(rt::byteLength(payload)));
    rt::release(payload);
    if (!written) return {-1, -1};
    const std::string archiveText = gbk(archive);

    // Each extraction makes its folder anew and it is removed afterwards.
    const Pair times = sideBySide("extraction", runs, [&] {
        const std::wstring target = base + L"\\a";
        const std::string targetText = gbk(target);
        int result = 0;
        const double time = seconds(
            [&] { result = archive::extractArchive(nullptr, archiveText.c_str(), targetText.c_str()); });
        const bool ok = result == archive::ExtractDone && exists(target + L"\\Qorvane.exe");
        removePath(target);
        return ok ? time : -1;
    }, [&] {
        const std::wstring target = base + L"\\b";
        bool ok = false;
        const double time = seconds([&] { ok = plainMinizipExtract(archive, target); });
        ok = ok && exists(target + L"\\Qorvane.exe");
        removePath(target);
        return ok ? time : -1;
    });
    removePath(base);
    return times;
}

// ---- Composition ------------------------------------------------------------------------------------

// The installer's own start window and shadow window, loaded in this process as the program loads
// them; then the shadow host's full repaint (compose and present at 550x408), timed.
double shadowRepaintMs(int runs) {
    // A running product would make the start window ask whether to end it, and wait for an answer.
    if (IsProcessRunning(kProductExeName, false) == 1) {
        std::fprintf(stderr, "bench: a Qorvane.exe is running; the shadow host is not measured\n");
        return -1;
    }
    if (rt::loadWindow(MainWindow, static_cast<HWND>(nullptr), false).window == 0) return -1;
    pump(200);
    auto* host = static_cast<ex::Ex_Host*>(ShadowHost);
    if (!host || !host->size || host->size->width != 550 || host->size->height != 408) return -1;
    std::vector<double> times;
    for (int run = -1; run < runs; ++run) {
        const double time = seconds([&] {
            ex::paintAll(&ShadowHost, nullptr, 0, host->backgroundColor, 1, 0, 1, 1, 1);
        });
        if (run >= 0) times.push_back(time * 1000);
    }
    DestroyWindow(rt::windowHandle(MainWindow));
    pump(100);
    return median(times);
}

// Measured from inside the message box's own loop, once the box is up: the rectangle of the box's
// first push button recomposed and presented through the host's redraw queue.
struct ButtonRedraw {
    int runs = 0;
    HWND box = nullptr;
    std::vector<double> times;
    std::string button;   // the control redrawn, as the table names it
} buttonRedraw;

// The box's first push button, plain or skinned, found by its type; 0 when it has none.
ex::Handle firstButton(HWND box) {
    for (ex::Word type : {ex::CtlButton, ex::CtlSkinButton})
        if (ex::Handle button = ex::findControlByType(box, nullptr, nullptr, type, true)) return button;
    return nullptr;
}

// The button's caption, type and rectangle (host client coordinates), in UTF-8.
std::string describeButton(ex::Handle button, const ex::Ex_RectF& rect) {
    rt::TextValue caption = ex::button::caption(button);
    const std::string text = utf8(rt::wideString(caption));
    rt::release(caption);
    char line[200];
    std::snprintf(line, sizeof line, "button \"%s\" (type %d), %gx%g at (%g,%g)", text.c_str(),
                  int(ex::controlOf(button)->type), rect.width, rect.height, rect.x, rect.y);
    return line;
}

void CALLBACK measureButton(HWND, UINT, UINT_PTR timer, DWORD) {
    ButtonRedraw& job = buttonRedraw;
    ex::Handle hostHandle = ex::findHostOfWindow(job.box);
    auto* host = hostHandle ? static_cast<ex::Ex_Host*>(*hostHandle) : nullptr;
    if (host && host->busy) return;   // still showing itself; the timer comes again
    KillTimer(nullptr, timer);
    if (ex::Handle button = host ? firstButton(job.box) : nullptr) {
        ex::Ex_RectF* rect = ex::control::bounds(button);
        job.button = describeButton(button, *rect);
        for (int run = -1; run < job.runs; ++run) {
            const double time = seconds([&] {
                ex::addToRedrawQueue(ex::addressOf(host->redrawQueue), rect, ex::RedrawAtOnce);
            });
            if (run >= 0) job.times.push_back(time * 1000);
        }
        rt::release(rect);
    }
    PostMessageW(job.box, WM_CLOSE, 0, 0);
}

void startButtonMeasurement(HWND box, int, int) {
    buttonRedraw.box = box;
    SetTimer(nullptr, 0, 100, measureButton);
}

struct ButtonTime {
    double ms = -1;
    std::string button;
};

ButtonTime buttonRedrawMs(int runs) {
    buttonRedraw = ButtonRedraw{};
    buttonRedraw.runs = runs;
    ex::MessageBoxOptions options;
    options.afterBuild = startButtonMeasurement;
    options.sound = false;
    ex::showMessageBox(nullptr, "基准测试：重绘一个按钮", ex::SetYesNo, "Qorvane安装程序", ex::IconQuestion,
                       &options);
    if (buttonRedraw.times.empty()) return {};
    return {median(buttonRedraw.times), buttonRedraw.button};
}

// ---- Memory ---------------------------------------------------------------------------------------

struct MemoryUse {
    double peakBefore = -1, peakAfter = -1;   // bytes
};

SIZE_T peakWorkingSet(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

// What an install makes outside its own folder: the desktop shortcut, the Programs-menu folder and
// the data folder.
std::vector<std::wstring> installTraces() {
    std::vector<std::wstring> traces;
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path) == S_OK)
        traces.push_back(std::wstring(path) + L"\\Qorvane.lnk");
    if (SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, path) == S_OK)
        traces.push_back(std::wstring(path) + L"\\Qorvane");
    traces.push_back(L"C:\\Program Files\\Qorv data");
    return traces;
}

// The edit control of the main window's folder box (inside the kit's frame, or the child itself).
HWND folderEdit(HWND main) {
    for (HWND child = FindWindowExW(main, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(main, child, nullptr, nullptr)) {
        if (HWND inner = FindWindowExW(child, nullptr, L"Edit", nullptr)) return inner;
        wchar_t name[64] = L"";
        GetClassNameW(child, name, 64);
        if (wcscmp(name, L"Edit") == 0) return child;
    }
    return nullptr;
}

// Runs the installer, types `folder` into its edit box and clicks "安  装": its peak working set
// before the click and after the install.
MemoryUse installAndMeasure(const std::wstring& installer, const std::wstring& folder) {
    MemoryUse use;
    Program program(installer);
    HWND main = nullptr;
    for (int i = 0; i < 2000 && !main; ++i, Sleep(10)) main = visibleWindow(program.id(), kMainCaption);
    if (!main) return use;
    Sleep(500);
    HWND edit = folderEdit(main);
    HWND button = ChildWindowFromPointEx(main, kInstallButton, CWP_SKIPINVISIBLE);
    if (!edit || !button || button == main) return use;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    use.peakBefore = double(peakWorkingSet(program.process()));

    RECT client{};
    GetClientRect(button, &client);
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(button, WM_LBUTTONUP, 0, centre);
    // Done once the product is in the folder, the temporary archive is gone and the window answers.
    bool done = false;
    for (int i = 0; i < 6000 && !done && program.running(); ++i, Sleep(10))
        done = exists(folder + L"\\Qorvane.exe") && !exists(folder + L"\\123.zip");
    DWORD_PTR answer = 0;
    if (done && SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer))
        use.peakAfter = double(peakWorkingSet(program.process()));
    return use;
}

// A file or folder as it was before the install: folders before what they hold.
struct SavedEntry {
    std::wstring path;
    DWORD attributes;
    std::string bytes;   // a file's content
};

// Adds `path` and everything below it to `saved`; false when a file of it cannot be read.
bool saveTree(const std::wstring& path, std::vector<SavedEntry>& saved) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        saved.push_back({path, attributes, {}});
        bool ok = true;
        forEachEntry(path, [&](const std::wstring& entry) { ok = saveTree(entry, saved) && ok; });
        return ok;
    }
    std::optional<std::string> bytes = readWholeFile(path);
    if (bytes) saved.push_back({path, attributes, std::move(*bytes)});
    return bytes.has_value();
}

// Writes the saved files and folders again, byte for byte and with their attributes.
bool restore(const std::vector<SavedEntry>& saved) {
    bool ok = true;
    for (const SavedEntry& entry : saved) {
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CreateDirectoryW(entry.path.c_str(), nullptr) && ok;
        else
            ok = writeWholeFile(entry.path, entry.bytes.data(), DWORD(entry.bytes.size())) && ok;
        ok = SetFileAttributesW(entry.path.c_str(), entry.attributes) && ok;
    }
    return ok;
}

// An install into a new folder, driven as a user would. What it makes or replaces outside that
// folder is put back afterwards as it was found (removed when it was not there), and the folder goes.
MemoryUse installPeak(const std::wstring& installer) {
    const std::wstring folder = benchFolder() + L"\\install\\qorv";
    removePath(folder);
    const std::vector<std::wstring> traces = installTraces();
    std::vector<SavedEntry> saved;
    for (const std::wstring& trace : traces) {
        if (!saveTree(trace, saved)) {
            std::fprintf(stderr, "bench: %s cannot be read to be put back; the install is not measured\n",
                         utf8(trace).c_str());
            return {};
        }
    }
    const MemoryUse use = installAndMeasure(installer, folder);
    for (const std::wstring& trace : traces) removePath(trace);
    if (!restore(saved))
        std::fprintf(stderr, "bench: what the install replaced could not all be put back\n");
    removePath(folder);
    return use;
}

std::size_t extractedSize() {
    rt::ByteBlock* payload = rt::embeddedBlock(IDR_PAYLOAD);
    std::size_t total = 0;
    if (payload)
        archive::listArchive(
            payload->data, rt::byteLength(payload),
            [](void* sum, const archive::ArchiveEntry& entry) { *static_cast<std::size_t*>(sum) += entry.size; },
            &total);
    rt::release(payload);
    return total;
}

// ---- The table --------------------------------------------------------------------------------------

void row(const char* what, const char* how, const char* value, const char* ratio = "") {
    std::printf("%-28s %-34s %14s %9s\n", what, how, value, ratio);
}

std::string format(const char* pattern, double value) {
    if (value < 0) return "failed";
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

// Wide arguments: the build folder's path may hold characters of any code page.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench INSTALLER.exe BARE.exe [RUNS]\n");
        return 2;
    }
    const std::wstring installer = argv[1], bare = argv[2];
    const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 7;

    const Pair startUp = sideBySide("start-up", runs, [&] { return startUpSeconds(installer, kMainCaption); },
                                    [&] { return startUpSeconds(bare, kBareCaption); });
    const bool started = startUp.a > 0;

    StartProgram();   // the installer's own start-up, for its windows loaded in this process

    const Pair extraction = extractionSeconds(runs);
    const double shadow = shadowRepaintMs(runs);
    const ButtonTime button = buttonRedrawMs(runs);
    const MemoryUse memory = installPeak(installer);
    rt::ByteBlock* payload = rt::embeddedBlock(IDR_PAYLOAD);
    const double payloadBytes = double(rt::byteLength(payload));
    rt::release(payload);
    const double extractedBytes = double(extractedSize());
    removePath(benchFolder());

    constexpr double MB = 1024.0 * 1024.0;
    std::printf("Qorvane installer benchmark: %zu-bit build, medians of %d runs, A and B alternated\n\n",
                sizeof(void*) * 8, runs);
    row("", "", "median", "ratio");
    row("start-up to main window", "QorvaneSetup.exe (A)", format("%.3f s", startUp.a).c_str(),
        format("%.2fx", started ? startUp.a / startUp.b : -1).c_str());
    row("", "bare GDI+ layered window (B)", format("%.3f s", startUp.b).c_str());
    row("payload extraction", "archive::extractArchive (A)", format("%.3f s", extraction.a).c_str(),
        format("%.2fx", extraction.b > 0 ? extraction.a / extraction.b : -1).c_str());
    row("", "plain minizip read loop (B)", format("%.3f s", extraction.b).c_str());
    row("shadow host 550x408", "full compose and present", format("%.1f ms", shadow).c_str());
    row("message box button", "dirty-rectangle redraw", format("%.2f ms", button.ms).c_str());
    if (!button.button.empty()) std::printf("%-28s of %s\n", "", button.button.c_str());
    row("install: peak working set", "before the install button's click", format("%.1f MB", memory.peakBefore / MB).c_str());
    row("", "after the install", format("%.1f MB", memory.peakAfter / MB).c_str());
    const double grown = memory.peakAfter >= 0 && memory.peakBefore >= 0 ? memory.peakAfter - memory.peakBefore : -1;
    row("", "grown by the install", format("%.1f MB", grown / MB).c_str(),
        format("%.2fx", grown >= 0 ? grown / payloadBytes : -1).c_str());
    row("", "payload (deflated / extracted)",
        (format("%.1f", payloadBytes / MB) + " / " + format("%.1f MB", extractedBytes / MB)).c_str());
    std::printf("\nStart-up: process creation until the window is shown and painted on screen. Extraction:\n"
                "both into a new folder beside the archive. Working set: PeakWorkingSetSize of the installer\n"
                "process, read by this driver; the ratio is the growth during the install over the payload.\n");
    return started && extraction.a > 0 && shadow > 0 && button.ms > 0 && memory.peakAfter > 0 ? 0 : 1;
}
