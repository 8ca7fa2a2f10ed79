// The installer program as a user starts it: the main window comes up with its artwork, and a close
// request from the system ends the program with exit code 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/image_file.h"

namespace {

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

}  // namespace
