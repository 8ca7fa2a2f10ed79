// The program's window templates, loaded as they stand (without their handlers).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "installer/window_templates.h"
#include "platform/runtime/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/icons.h"

namespace {

struct Expected {
    const rt::WindowTemplate* source;
    const char* place;
    const wchar_t* caption;
    bool inTaskbar;
    bool withIcon;
};

TEST(WindowTemplates, PlaceSizeCaptionAndIcon) {
    const Expected windows[] = {
        {&MainWindow, "50,50 520x380", L"Qorvane安装包", true, true},
        {&ShadowWindow, "50,50 380x250", L"", false, false},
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
        // The main window shows the program's icon at the system's big and small sizes (task bar,
        // Alt+Tab); the shadow has none, and the class of loaded windows gives none to either.
        const int big = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
        for (auto [kind, size] : {std::pair{ICON_BIG, big}, std::pair{ICON_SMALL, small}}) {
            auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, kind, 0));
            if (!expected.withIcon) {
                EXPECT_EQ(icon, nullptr);
                continue;
            }
            EXPECT_EQ(qorv_test::iconSize(icon), std::to_string(size) + "x" + std::to_string(size));
            EXPECT_TRUE(qorv_test::showsTheEmblem(icon, size)) << "icon " << size;
        }
        EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HICON), 0u);
        DestroyWindow(hwnd);
    }
}

}  // namespace
