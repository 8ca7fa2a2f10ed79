// The popup windows' message hook on plain windows: what it closes, what it sends, which properties
// it removes, by window kind and revision. It never handles a message itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/window_class.h"
#include "ui_controls/popup_hook.h"
#include "ui_host/module.h"

namespace {

using namespace ex;

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;

// Records only WM_SYSCHAR and WM_CLOSE, for every window of the class. WM_CLOSE returns 0 instead
// of reaching DefWindowProcW, so a closed window is never destroyed: a test can count its closes
// and still use it afterwards.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCHAR || message == WM_CLOSE) received.push_back({window, message, wParam, lParam});
    if (message == WM_CLOSE) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}
constexpr wchar_t kClass[] = L"QorvPopupHookTestWindow";

class HookTest : public ::testing::Test {
protected:
    // The class is registered once for the suite, before any window() call creates a window of it.
    static void SetUpTestSuite() {
        qorv_test::registerWindowClass(kClass, recordingProc);
    }
    // received is global and shared by all windows, so it is emptied before each test; loops over
    // cases clear it again per case.
    void SetUp() override { received.clear(); }
    // IsWindow skips handles that no longer name a window before DestroyWindow.
    void TearDown() override {
        for (HWND w : windows_)
            if (IsWindow(w)) DestroyWindow(w);
    }
    // Kind 0 sets no kind property, so the window is none of the hook's kinds; the tests use it as
    // an unrelated window.
    HWND window(int kind) {
        HWND w = CreateWindowExW(0, kClass, L"popup", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(w, nullptr);
        if (kind) SetPropW(w, kWndKindProperty, reinterpret_cast<HANDLE>(Word{kind}));
        windows_.push_back(w);
        return w;
    }
    // Handles what was posted, so that the recording procedure sees it.
    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    // Counts recorded WM_CLOSE messages for w only. Because WM_CLOSE is swallowed, a second close
    // would show as 2, which is why tests expect exactly 1.
    static int closes(HWND w) {
        int count = 0;
        for (const Received& r : received)
            if (r.window == w && r.message == WM_CLOSE) ++count;
        return count;
    }

private:
    std::vector<HWND> windows_;
};

// The six properties set on every window in the destroy test; the kind property is checked apart
// from them.
const wchar_t* const kMenuProperties[] = {kMenuRootProperty, kMenuSubmenuProperty,
                                          kMenuActiveRowProperty, kMenuEventProperty,
                                          kMenuHighlightProperty, kMessageBoxProperty};

TEST_F(HookTest, DestroyRemovesThePropertiesOfTheWindowsKind) {
    struct Case {
        int kind;
        UiModule* module;
        std::vector<std::wstring> remaining;   // of the six, plus "Ex_Wnd_Flags" never
    };
    const std::vector<Case> cases = {
        {KindMenu, &uiRevision1, {L"Ex_DirectUI_pWnd", L"Ex_DirectUI_MsgBox"}},
        {KindMenu, &uiRevision2, {L"Ex_DirectUI_MsgBox"}},
        {KindMessageBox, &uiRevision1,
         {L"Ex_DirectUI_Host", L"Ex_DirectUI_Sub", L"Ex_DirectUI_Act", L"Ex_DirectUI_Event",
          L"Ex_DirectUI_pWnd"}},
        {KindAutoClose, &uiRevision2,
         {L"Ex_DirectUI_Host", L"Ex_DirectUI_Sub", L"Ex_DirectUI_Act", L"Ex_DirectUI_Event",
          L"Ex_DirectUI_pWnd", L"Ex_DirectUI_MsgBox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", revision " + std::to_string(c.module->revision));
        HWND w = window(c.kind);
        for (const wchar_t* name : kMenuProperties) SetPropW(w, name, reinterpret_cast<HANDLE>(1));
        // The hook returns -1 in every case, so the message is never treated as handled.
        EXPECT_EQ(popupMessageHook(*c.module, w, WM_DESTROY, 0, 0), -1);
        EXPECT_EQ(GetPropW(w, kWndKindProperty), nullptr);
        // A property is expected to survive only if its name appears in the case's remaining list,
        // compared as text, so each entry must spell the property name exactly.
        for (const wchar_t* name : kMenuProperties) {
            bool kept = false;
            for (const std::wstring& r : c.remaining) kept = kept || r == name;
            EXPECT_EQ(GetPropW(w, name) != nullptr, kept) << std::string(name, name + wcslen(name));
        }
    }
}

TEST_F(HookTest, EscClosesEveryKindAndAMenuTurnsKeysIntoMnemonics) {
    for (int kind : {KindMenu, KindAutoClose, KindMessageBox}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        received.clear();
        HWND w = window(kind);
        // 'C' with lParam 0x2E0001 (repeat count 1, scan code 0x2E); a menu reposts it as
        // WM_SYSCHAR with the same wParam and lParam.
        EXPECT_EQ(popupMessageHookProc(reinterpret_cast<Word>(w), WM_KEYDOWN, 'C', 0x2E0001), -1);
        EXPECT_EQ(popupMessageHookProc(reinterpret_cast<Word>(w), WM_KEYDOWN, VK_ESCAPE, 0x10001), -1);
        // Posted WM_SYSCHAR and WM_CLOSE messages reach recordingProc only once dispatched here.
        pump();
        std::vector<Received> syschars;
        for (const Received& r : received)
            if (r.message == WM_SYSCHAR) syschars.push_back(r);
        if (kind == KindMenu) {
            ASSERT_EQ(syschars.size(), 2u);
            EXPECT_EQ(syschars[0].wParam, WPARAM('C'));
            EXPECT_EQ(syschars[0].lParam, 0x2E0001);
            EXPECT_EQ(syschars[1].wParam, WPARAM(VK_ESCAPE));
        } else {
            EXPECT_TRUE(syschars.empty());
        }
        EXPECT_EQ(closes(w), 1);
    }
}

TEST_F(HookTest, LosingActivationClosesAMenuChainOrAnAutoClosingWindow) {
    HWND root = window(KindMenu);
    HWND submenu = window(KindMenu);
    SetPropW(root, kMenuRootProperty, root);
    SetPropW(submenu, kMenuRootProperty, root);
    HWND other = window(0);
    HWND autoClose = window(KindAutoClose);
    HWND box = window(KindMessageBox);
    // With no root property, losing activation has no menu chain to close.
    HWND orphan = window(KindMenu);   // a menu window without its root

    // For WM_ACTIVATE, lParam carries the window that gains activation, which decides whether
    // focus stays inside the chain.
    auto deactivate = [](HWND w, HWND activated) {
        return popupMessageHookProcRevision2(reinterpret_cast<Word>(w), WM_ACTIVATE, WA_INACTIVE,
                                             reinterpret_cast<Word>(activated));
    };
    // Moving within the chain keeps it open.
    EXPECT_EQ(deactivate(submenu, root), -1);
    pump();
    EXPECT_EQ(closes(root), 0);
    // Going elsewhere closes the root, whichever menu lost activation.
    deactivate(submenu, other);
    pump();
    EXPECT_EQ(closes(root), 1);
    EXPECT_EQ(closes(submenu), 0);
    // Activation (not its loss) does nothing.
    popupMessageHookProc(reinterpret_cast<Word>(autoClose), WM_ACTIVATE, WA_ACTIVE, 0);
    deactivate(box, other);
    deactivate(orphan, other);
    pump();
    EXPECT_EQ(closes(autoClose), 0);
    EXPECT_EQ(closes(box), 0);
    // Only the root's earlier close is recorded: the box, the orphan and the activated auto-close
    // window sent nothing.
    EXPECT_EQ(received.size(), 1u);   // nothing reached any other window, nor the thread
    // A null activated window still counts as leaving, so the auto-close window is closed.
    deactivate(autoClose, nullptr);
    pump();
    EXPECT_EQ(closes(autoClose), 1);
}

}  // namespace
