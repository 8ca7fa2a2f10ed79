// Real windows with a host attached: a window class whose procedure records every message that
// reaches it (the procedure the host replaces), hosts built in place as their owners build them, the
// back buffer read through the DIB section's own bits, and hand-built controls whose class logs what
// it is told.
#pragma once
#include "tests/support/test_images.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/memory.h"
#include "tests/support/window_class.h"
#include "ui_controls/control_record.h"
#include "ui_controls/host_members.h"
#include "ui_host/host.h"
#include "ui_host/host_paint.h"
#include "ui_host/host_record.h"
#include "ui_host/host_wndproc.h"
#include "ui_host/object_model.h"
#include "ui_host/private_messages.h"
#include "ui_host/module.h"

namespace hosttest {

namespace gp = Gdiplus::DllExports;
using namespace ex;

struct Trace {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Messages that reached the window class's own procedure.
inline std::vector<Trace> trace;
// What the class procedure answers to WM_SETTEXT after setting the text; -1: DefWindowProc's answer.
inline LRESULT setTextAnswer = -1;

inline LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    trace.push_back({message, wParam, lParam});
    const LRESULT answer = DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_SETTEXT && setTextAnswer != -1) return setTextAnswer;
    return answer;
}

inline bool traced(UINT message) {
    for (const Trace& t : trace)
        if (t.message == message) return true;
    return false;
}

inline constexpr wchar_t kClass[] = L"QorvHostTestWindow";

// The layer's revision 2 started once (GDI+, cursor, OS version), and the recording window class.
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        initDirectUi(uiRevision2);
        ASSERT_TRUE(qorv_test::registerWindowClass(kClass, recordingProc, CS_DBLCLKS,
                                                   LoadCursorW(nullptr, IDC_ARROW)));
    }
};
inline const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// The pixel at (x, y) from the top of a bottom-up 32-bit DIB section, as stored (premultiplied
// 0xAARRGGBB).
inline std::uint32_t pixelOf(HBITMAP bitmap, int x, int y) {
    GdiFlush();
    DIBSECTION section{};
    if (!GetObjectW(bitmap, sizeof section, &section) || !section.dsBm.bmBits) return 0xDEADBEEF;
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    return bits[std::size_t(section.dsBm.bmHeight - 1 - y) * section.dsBm.bmWidth + x];
}
inline SIZE bitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

inline int channel(std::uint32_t pixel, int shift) { return int(pixel >> shift) & 0xFF; }
inline int alphaOf(std::uint32_t pixel) { return channel(pixel, 24); }
// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult closeTo(std::uint32_t actual, std::uint32_t expected,
                                          int tolerance = 3) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual
                                                 << ", expected 0x" << expected;
    return ::testing::AssertionSuccess();
}
// The premultiplied pixel of an ARGB colour.
inline std::uint32_t premultiplied(std::uint32_t argb) {
    const int a = alphaOf(argb);
    auto scale = [&](int shift) { return std::uint32_t(channel(argb, shift) * a / 255) << shift; };
    return std::uint32_t(a) << 24 | scale(16) | scale(8) | scale(0);
}
// An ARGB colour drawn over a premultiplied pixel.
inline std::uint32_t over(std::uint32_t argb, std::uint32_t below) {
    const std::uint32_t top = premultiplied(argb);
    const int a = alphaOf(argb);
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16, 24})
        result |= std::uint32_t(channel(top, shift) + channel(below, shift) * (255 - a) / 255) << shift;
    return result;
}

// A host built in place for revision 2. At the end its window, when it is still attached to one, is
// destroyed first (which detaches it), then the host is released.
class TestHost {
public:
    TestHost() : object_(buildHost(uiRevision2)) {}
    ~TestHost() {
        if (h().thunk && IsWindow(h().window)) DestroyWindow(h().window);
        releaseObject(&object_);
    }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    Handle handle() { return &object_; }
    Ex_Host& h() { return *static_cast<Ex_Host*>(object_); }
    Word attach(HWND window, const AttachArgs& args = {}) { return attachToWindow(handle(), window, &args); }
    std::uint32_t buffer(int x, int y) { return pixelOf(h().bufferBitmap, x, y); }
    std::uint32_t background(int x, int y) { return pixelOf(h().backgroundBitmap, x, y); }

private:
    void* object_;
};

// Windows of the recording class, destroyed at the end of each test (before its hosts go).
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        setTextAnswer = -1;
    }
    void TearDown() override {
        for (HWND window : windows_)
            if (IsWindow(window)) DestroyWindow(window);
    }

    HWND makeWindow(int width, int height, DWORD style = WS_POPUP, int x = 100, int y = 80) {
        HWND window = CreateWindowExW(0, kClass, L"host window", style, x, y, width, height, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(window, nullptr);
        windows_.push_back(window);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        return window;
    }

    std::vector<HWND> windows_;
};

// A 32-bpp ARGB GDI+ bitmap of a solid colour; the caller disposes of it.
using qorv_test::solidBitmap;
// A PNG file of a solid colour, as the host is given background images.
rt::ByteBlock* solidPng(int width, int height, Gdiplus::ARGB colour);

// --- hand-built controls --------------------------------------------------------------------

struct Delivery {
    Handle control;
    Word message, wParam, lParam;
};
inline std::vector<Delivery> deliveries;
// What the test class answers to Ex_MsgDisabledAlpha and to everything else.
inline Word disabledAlphaAnswer = -1;
inline Word eventAnswer = 0;

inline Word testHandleMessage(Handle control, Handle, Word message, Word wParam, Word lParam) {
    deliveries.push_back({control, message, wParam, lParam});
    return message == Ex_MsgDisabledAlpha ? disabledAlphaAnswer : eventAnswer;
}

inline ClassTable<41>& testControlClass() {
    static ClassTable<41> table = [] {
        ClassTable<41> t{{&uiRevision2, "TestControl"}, {}};
        t.slots[kSlotHandleMessage] = op(&testHandleMessage);
        return t;
    }();
    return table;
}

// A control record with a solid bitmap of its size, visible, at full alpha. Declare controls before
// the host they are linked to, so that they outlive its window.
class TestControl {
public:
    TestControl(HWND window, Handle host, Ex_RectF bounds, Gdiplus::ARGB colour) {
        object_ = buildObject<Ex_Control>(testControlClass());
        Ex_Control& c = control();
        c.window = window;
        c.self = handle();
        c.host = host;
        c.visible = 1;
        c.alpha = 255;
        c.bounds = static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF)));
        *c.bounds = bounds;
        c.bitmap = solidBitmap(int(bounds.width), int(bounds.height), colour);
    }
    ~TestControl() {
        gp::GdipDisposeImage(control().bitmap);
        rt::release(control().bounds);
        rt::release(object_);
    }
    TestControl(const TestControl&) = delete;
    TestControl& operator=(const TestControl&) = delete;

    Handle handle() { return &object_; }
    Ex_Control& control() { return *static_cast<Ex_Control*>(object_); }

private:
    void* object_ = nullptr;
};

// Links controls as the host's top-level list, in drawing order.
inline void linkTopLevel(Ex_Host& host, std::vector<TestControl*> controls) {
    Handle previous = nullptr;
    for (TestControl* control : controls) {
        control->control().prevSibling = previous;
        if (previous) static_cast<Ex_Control*>(*previous)->nextSibling = control->handle();
        previous = control->handle();
    }
    host.firstChild = controls.empty() ? nullptr : controls.front()->handle();
    host.lastChild = previous;
}


}  // namespace hosttest
