// The installer program as a user starts it: the main window comes up with its artwork, and a close
// request from the system ends the program with exit code 0. The program file carries the icon that
// Explorer and the task bar show.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/icons.h"
#include "tests/support/image_file.h"

namespace {

// The main window's own icons are checked where its template is loaded (window_templates_test):
// Wine answers WM_GETICON only inside the window's own process, so it cannot be asked from here.
TEST(InstallerStart, MainWindowWithArtworkAndCloseByTheSystemEndsWithZero) {
    qorv_test::Child installer(qorv_test::windowsPath(QORV_SETUP_EXE), L"");
    HWND main = installer.waitForWindow(20000, L"Qorvane安装包");
    ASSERT_NE(main, nullptr) << "the main window did not show";
    Sleep(300);   // let everything paint
    qorv_test::saveScreenshot(main, qorv_test::ownFolder() + L"main-window.png");

    EXPECT_EQ(qorv_test::placeOf(main), "50,50 520x380");
    RECT rect;
    GetWindowRect(main, &rect);

    // The window shows the artwork as the image file holds it.
    qorv_test::ImageFile artwork(qorv_test::windowsPath(QORV_ARTWORK_PNG));
    ASSERT_TRUE(artwork);
    for (POINT p : {POINT{130, 120}, POINT{300, 110}, POINT{20, 20}, POINT{260, 330}})
        EXPECT_EQ(qorv_test::screenPixel(rect.left + p.x, rect.top + p.y), artwork.pixel(p.x, p.y))
            << "at " << p.x << "," << p.y;

    PostMessageW(main, WM_CLOSE, 0, 0);
    qorv_test::ChildRun run = installer.finish(20000);
    ASSERT_TRUE(run.finished) << "the installer did not end";
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.errorBoxSeen);
}

// An icon group as the resource holds it.
#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;   // 1: icons
    WORD count;
};
struct IconGroupEntry {
    BYTE width;   // 0: 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;      // of the RT_ICON resource
};
#pragma pack(pop)

BOOL CALLBACK takeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
    *reinterpret_cast<std::wstring*>(first) =
        IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
    return FALSE;
}

TEST(InstallerExe, FirstIconGroupIsTheProgramsIconInFourSizes) {
    const std::wstring path = qorv_test::windowsPath(QORV_SETUP_EXE);
    HMODULE exe = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(exe, nullptr);
    // Explorer and the task bar show the first icon group of the file.
    std::wstring first;
    EnumResourceNamesW(exe, RT_GROUP_ICON, takeFirstName, reinterpret_cast<LONG_PTR>(&first));
    ASSERT_FALSE(first.empty()) << "the program file has no icon";
    HRSRC groupResource = FindResourceW(exe, first.c_str(), RT_GROUP_ICON);
    ASSERT_NE(groupResource, nullptr);
    const auto* group = static_cast<const IconGroupHeader*>(LockResource(LoadResource(exe, groupResource)));
    ASSERT_EQ(group->type, 1);
    ASSERT_GE(SizeofResource(exe, groupResource), sizeof(IconGroupHeader) + group->count * sizeof(IconGroupEntry));
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + 1);

    std::vector<int> sizes;
    for (int i = 0; i < group->count; ++i) {
        const IconGroupEntry& entry = entries[i];
        const int size = entry.width ? entry.width : 256;
        SCOPED_TRACE(size);
        sizes.push_back(size);
        EXPECT_EQ(entry.height, entry.width);
        EXPECT_EQ(entry.bitCount, 32);
        HRSRC image = FindResourceW(exe, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SizeofResource(exe, image), entry.bytes);
        HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(exe, image))),
                                              SizeofResource(exe, image), TRUE, 0x00030000, size, size,
                                              LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << "the entry does not decode";
        EXPECT_EQ(qorv_test::iconSize(icon), std::to_string(size) + "x" + std::to_string(size));
        EXPECT_TRUE(qorv_test::showsTheEmblem(icon, size));
        DestroyIcon(icon);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
    FreeLibrary(exe);

    // The shell's own reading of the file, as Explorer lists it.
    HICON large = nullptr, small = nullptr;
    ASSERT_EQ(ExtractIconExW(path.c_str(), 0, &large, &small, 1), 2u);
    EXPECT_TRUE(qorv_test::showsTheEmblem(large, GetSystemMetrics(SM_CXICON)));
    EXPECT_TRUE(qorv_test::showsTheEmblem(small, GetSystemMetrics(SM_CXSMICON)));
    DestroyIcon(large);
    DestroyIcon(small);
}

}  // namespace
