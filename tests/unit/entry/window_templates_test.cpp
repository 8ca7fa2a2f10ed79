// The program's window templates, loaded as they stand (without their handlers).
#include <windows.h>

#include <gtest/gtest.h>

#include "installer/window_templates.h"
#include "platform/runtime/runtime.h"
#include "tests/support/child_process.h"

namespace {

struct Expected {
    const rt::WindowTemplate* source;
    const char* place;
    const wchar_t* caption;
    bool inTaskbar;
};

TEST(WindowTemplates, PlaceSizeCaptionAndIcon) {
    const Expected windows[] = {
        {&MainWindow, "50,50 520x380", L"Qorvane安装包", true},
        {&ShadowWindow, "50,50 380x250", L"", false},
    };
    for (const Expected& expected : windows) {
        rt::WindowTemplate bare = *expected.source;
        bare.events = {};
        SCOPED_TRACE(bare.id);
        ASSERT_NE(rt::loadWindow(bare, nullptr, false).window, 0);
        HWND hwnd = rt::windowHandle(bare);
        EXPECT_EQ(qorv_test::placeOf(hwnd), expected.place);
        wchar_t caption[64];
        GetWindowTextW(hwnd, caption, 64);
        EXPECT_STREQ(caption, expected.caption);
        EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP);   // no frame, no title bar
        EXPECT_EQ(!!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW), expected.inTaskbar);
        EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HICON), 0u);
        DestroyWindow(hwnd);
    }
}

}  // namespace
