// Real hosts on real windows, and a small control class whose handleMessage records every message it
// receives (and paints itself in one colour), for the tests of the control base and the host input.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/memory.h"
#include "ui_controls/control_base.h"
#include "ui_controls/control_record.h"
#include "ui_controls/host_members.h"
#include "ui_host/host.h"
#include "ui_host/host_input.h"
#include "ui_host/host_record.h"
#include "ui_host/object_model.h"
#include "ui_host/private_messages.h"
#include "ui_host/module.h"

namespace rec {

using namespace ex;
namespace gp = Gdiplus::DllExports;

// One message as the class or a subscriber received it.
struct Entry {
    Handle control;
    Word message, wParam, lParam;
    bool subscriber = false;
};

inline std::vector<Entry>& log() {
    static std::vector<Entry> entries;
    return entries;
}
// Called for every message the class receives, after it is recorded (may destroy things).
inline std::function<void(Handle, Word)>& onMessage() {
    static std::function<void(Handle, Word)> hook;
    return hook;
}

struct RecordingControl {
    Ex_Control base;                  // 1-28
    Uint32Field colour;               // 29 ARGB painted on WM_PAINT
    Word wantCapture;                 // 30 the answer to Ex_MsgWantCapture
    Word answer;                      // 31 the answer to WM_USER + 1 (a test event)
    Word focusAnswer;                 // 32 the answer to Ex_MsgQueryFocus
};
EX_FIELD_AT(RecordingControl, colour, 29);

inline constexpr Word kTestEvent = WM_USER + 1;

inline void paintRecording(Handle control) {
    Ex_PaintState state{};
    if (beginControlPaint(control, state, nullptr, true)) {
        Gdiplus::GpSolidFill* brush = nullptr;
        gp::GdipCreateSolidFill(static_cast<RecordingControl*>(*control)->colour, &brush);
        gp::GdipFillRectangle(state.graphics, brush, state.rect.x, state.rect.y, state.rect.width,
                              state.rect.height);
        gp::GdipDeleteBrush(brush);
    }
    endControlPaint(control, state);
}

inline Word recordingHandleMessage(Handle control, Handle, Word message, Word wParam, Word lParam) {
    log().push_back({control, message, wParam, lParam});
    if (onMessage()) onMessage()(control, message);
    auto* self = static_cast<RecordingControl*>(*control);
    switch (message) {
    case WM_PAINT:
        if (self->base.self) paintRecording(control);
        return 0;
    case Ex_MsgWantCapture:
        return self->wantCapture;
    case Ex_MsgTransitionEnd:
        self->base.transitionSteps = 0;   // one-shot, as the classes of the layer do it
        return 0;
    case kTestEvent:
        return self->answer;
    case Ex_MsgQueryFocus:
        return self->focusAnswer;
    default:
        return -1;
    }
}

inline Word releaseRecording(void* object) {
    releaseControlMembers(static_cast<RecordingControl*>(object)->base);
    return 0;
}

inline ClassTable<41>& recordingTable() {
    static ClassTable<41> table = controlClassTable<41>(uiRevision1, "Recorder", op(&releaseRecording),
                                                        nullptr, &recordingHandleMessage);
    return table;
}

// A subscriber routine that records its call; with a parent the call is (parent, control, …).
inline void recordSubscriberWithParent(Handle parent, Handle control, Word message, Word, Word) {
    log().push_back({control, message, reinterpret_cast<Word>(parent), 0, true});
}
inline void recordSubscriber(Handle control, Word message, Word wParam, Word lParam) {
    log().push_back({control, message, wParam, lParam, true});
}

// Messages of one control, in order (class and subscribers).
inline std::vector<Word> messagesOf(Handle control, bool subscribers = false) {
    std::vector<Word> out;
    for (const Entry& e : log())
        if (e.control == control && e.subscriber == subscribers) out.push_back(e.message);
    return out;
}
inline int countOf(Handle control, Word message) {
    int n = 0;
    for (const Entry& e : log()) n += e.control == control && e.message == message && !e.subscriber;
    return n;
}

inline void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps messages for about `ms` milliseconds.
inline void pumpFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        pump();
        Sleep(5);
    }
    pump();
}

// Module start-up once per program (GDI+, the window class "Ex_DirectUI", the default font).
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        startUiModule(uiRevision1);
    }
};

// A window of class "Ex_DirectUI" with a real host attached (no caption, not layered), shown, and
// the controls built on it. The controls' variables stay in place for the host's whole life.
class TestHost {
public:
    explicit TestHost(int width = 400, int height = 300, AttachArgs args = plainArgs(), int x = 100,
                      int y = 100) {
        window_ = CreateWindowExW(0, L"Ex_DirectUI", L"host", WS_POPUP, x, y, width, height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        host_ = buildHost(uiRevision1);
        attached_ = attachToWindow(&host_, window_, &args) == 1;
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        pump();
    }
    ~TestHost() {
        if (IsWindow(window_)) DestroyWindow(window_);
        pump();
        for (void*& variable : controls_) releaseObject(&variable);
        releaseObject(&host_);
        log().clear();
        onMessage() = nullptr;
    }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    static AttachArgs plainArgs() {
        AttachArgs args;
        args.style = 0;
        args.frameStyle = 0;
        args.colour = 0xFFFFFF;
        args.resizable = false;
        args.dragMove = false;
        return args;
    }

    bool attached() const { return attached_; }
    HWND window() const { return window_; }
    Handle handle() { return &host_; }
    Ex_Host* host() { return static_cast<Ex_Host*>(host_); }

    // A built, not yet created control.
    Handle build(std::uint32_t colour = 0xFF2080C0) {
        auto* object = buildObject<RecordingControl>(recordingTable());
        buildControlMembers(object->base);
        object->colour = colour;
        object->wantCapture = -1;
        object->answer = -1;
        object->focusAnswer = -1;
        controls_.push_back(object);
        return &controls_.back();
    }
    // A created control, visible unless told otherwise.
    Handle add(ControlParent parent, float x, float y, float w, float h, bool visible = true,
               std::uint32_t colour = 0xFF2080C0, std::optional<bool> focusable = std::nullopt) {
        Handle c = build(colour);
        control::ControlOptions options;
        options.visible = visible;
        options.focusable = focusable;
        const Ex_RectF rect{x, y, w, h};
        control::createControl(c, parent, &rect, CtlPicture, &options);
        return c;
    }
    Handle add(float x, float y, float w, float h, bool visible = true, std::uint32_t colour = 0xFF2080C0,
               std::optional<bool> focusable = std::nullopt) {
        return add(window_, x, y, w, h, visible, colour, focusable);
    }

    // Closes the window and checks that its host detached to the end: it holds nothing of the
    // window any more (a detach that stopped half-way leaves the tooltip, the buffers and the DC).
    void closeAndExpectDetached() {
        Ex_Host* h = host();
        ASSERT_NE(h->tooltipWindow, nullptr);
        ASSERT_NE(h->windowDc, nullptr);
        ASSERT_NE(h->bufferDc, nullptr);
        DestroyWindow(window_);
        pump();
        EXPECT_EQ(h->tooltipWindow, nullptr) << "tooltip window";
        EXPECT_EQ(h->bufferDc, nullptr) << "back buffer";
        EXPECT_EQ(h->bufferGraphics, nullptr) << "back buffer's graphics";
        EXPECT_EQ(h->windowDc, nullptr) << "window DC";
        EXPECT_EQ(h->thunk, nullptr) << "window procedure thunk";
    }

    // A pixel of the back buffer (premultiplied 0xAARRGGBB), from the top.
    std::uint32_t pixel(int x, int y) {
        GdiFlush();
        DIBSECTION section{};
        GetObjectW(host()->bufferBitmap, sizeof section, &section);
        const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
        return bits[std::size_t(section.dsBm.bmHeight - 1 - y) * section.dsBm.bmWidth + x];
    }

    // The background as the host painted it, where no control is.
    std::uint32_t background() { return pixel(host()->size->width - 40, host()->size->height - 40); }

private:
    HWND window_ = nullptr;
    void* host_ = nullptr;
    bool attached_ = false;
    std::deque<void*> controls_;
};

inline Ex_Control* object(Handle control) { return static_cast<Ex_Control*>(*control); }

// The controls of a list from first to last, following the next links, checking the back links.
inline std::vector<Handle> listOf(Handle first, Handle last) {
    std::vector<Handle> out;
    Handle previous = nullptr;
    for (Handle c = first; c; c = object(c)->nextSibling) {
        EXPECT_EQ(object(c)->prevSibling, previous) << "back link of element " << out.size();
        out.push_back(c);
        previous = c;
        if (out.size() > 100) break;
    }
    EXPECT_EQ(previous, last) << "the list's last field";
    return out;
}

// Committed blocks of the system's virtual memory that are whole allocations of one page, read and
// write: what allocRawMemory gives for event blocks and handler tables.
inline int rawBlocksInUse() {
    int count = 0;
    MEMORY_BASIC_INFORMATION info;
    for (auto* address = static_cast<char*>(nullptr);
         VirtualQuery(address, &info, sizeof info) == sizeof info;
         address = static_cast<char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE && info.Protect == PAGE_READWRITE &&
            info.BaseAddress == info.AllocationBase && info.RegionSize == 4096)
            ++count;
        if (info.RegionSize == 0) break;
    }
    return count;
}

}  // namespace rec
