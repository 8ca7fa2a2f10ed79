// The host's window procedure on a real window, seen from the procedure it replaced (the recording
// class procedure) and from hand-built controls.
#include "host_fixture.h"

#include <string>

#include "ui_controls/control_base.h"
#include "ui_controls/label.h"

namespace hosttest {
namespace {

// The address of the block that the next of the layer's messages (0x2800-0x28FF) waiting for the
// window carries, or null when none waits.
void* pendingLayerMessage(HWND window) {
    MSG message;
    if (!PeekMessageW(&message, window, 0x2800, 0x28FF, PM_NOREMOVE)) return nullptr;
    return reinterpret_cast<void*>(message.lParam);
}
void dispatchLayerMessages(HWND window) {
    MSG message;
    while (PeekMessageW(&message, window, 0x2800, 0x28FF, PM_REMOVE)) DispatchMessageW(&message);
}
// True while the block from the run time's allocator (the process heap) has not been freed.
bool heapBlockInUse(const void* block) { return HeapValidate(GetProcessHeap(), 0, block) != FALSE; }

// An ordinary host on a 200 × 120 window; pressing its background does not move it.
class WindowProcTest : public HostTest {
protected:
    HWND attached(TestHost& host, std::uint32_t style = 0) {
        HWND window = makeWindow(200, 120);
        AttachArgs args;
        args.style = style;
        args.dragMove = false;
        EXPECT_EQ(host.attach(window, args), 1);
        trace.clear();
        return window;
    }
    static std::vector<Trace> traceOf(UINT message) {
        std::vector<Trace> found;
        for (const Trace& t : trace)
            if (t.message == message) found.push_back(t);
        return found;
    }
};

TEST_F(WindowProcTest, DoubleClickArrivesAsASecondButtonDown) {
    TestHost host;
    HWND window = attached(host);
    EXPECT_EQ(SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 40)), 0);
    EXPECT_FALSE(traced(WM_LBUTTONDBLCLK));
    const auto downs = traceOf(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, WPARAM(10086));
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(30, 40));
}

TEST_F(WindowProcTest, ARealDoubleClickIsDownUpDownUp) {
    TestHost host;
    HWND window = attached(host);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT frame;
    GetWindowRect(window, &frame);
    SetCursorPos(frame.left + 50, frame.top + 50);
    INPUT clicks[4] = {};
    for (int i = 0; i < 4; ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    ASSERT_EQ(SendInput(4, clicks, sizeof(INPUT)), 4u);
    MSG message;
    const DWORD until = GetTickCount() + 1000;
    while (traceOf(WM_LBUTTONUP).size() < 2 && GetTickCount() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
    std::vector<std::pair<UINT, WPARAM>> buttons;
    for (const Trace& t : trace)
        if (t.message >= WM_LBUTTONDOWN && t.message <= WM_LBUTTONDBLCLK)
            buttons.emplace_back(t.message, t.message == WM_LBUTTONDOWN ? t.wParam : 0);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDOWN, 10086}, {WM_LBUTTONUP, 0}};
    EXPECT_EQ(buttons, expected);
}

TEST_F(WindowProcTest, NonClientSizeAndActivation) {
    TestHost host;
    HWND window = attached(host);
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = {100, 80, 300, 200};
    EXPECT_EQ(SendMessageW(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), 1);
    EXPECT_FALSE(traced(WM_NCCALCSIZE));
    EXPECT_EQ(params.rgrc[0].left, 100);
    EXPECT_EQ(params.rgrc[0].bottom, 200);   // the whole window stays client area
    RECT rect{100, 80, 300, 200};
    SendMessageW(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    EXPECT_TRUE(traced(WM_NCCALCSIZE));
    EXPECT_EQ(SendMessageW(window, WM_NCACTIVATE, FALSE, 0), 1);
    EXPECT_FALSE(traced(WM_NCACTIVATE));
    // The real window has no non-client area.
    RECT client, frame;
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    EXPECT_EQ(client.right, frame.right - frame.left);
}

TEST_F(WindowProcTest, MinimumAndMaximisedSizes) {
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    struct Case {
        const char* name;
        std::uint32_t style;
        int buttons;
        LONG minWidth;
    } cases[] = {
        {"no caption", 0, 0, 36},
        {"close, maximise and minimise buttons", 4 | 8 | 16, 3, 3 * 28 + 11 + 36},
        {"two buttons without a close button", 8 | 16, 2, 2 * 28 + 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        HWND window = attached(host, c.style);
        ASSERT_EQ(rt::arrayCount(host.h().captionButtons), std::size_t(c.buttons));   // made by attach
        MINMAXINFO info{};
        info.ptMaxTrackSize = {4321, 1234};
        EXPECT_EQ(SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
        EXPECT_FALSE(traced(WM_GETMINMAXINFO));
        EXPECT_EQ(info.ptMinTrackSize.x, c.minWidth);
        EXPECT_EQ(info.ptMinTrackSize.y, 38);
        EXPECT_EQ(info.ptMaxSize.x, work.right - work.left + 14);
        EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top + 14);
        EXPECT_EQ(info.ptMaxPosition.x, work.left - 7);
        EXPECT_EQ(info.ptMaxPosition.y, work.top - 7);
        EXPECT_EQ(info.ptMaxTrackSize.x, 4321);   // left as the system filled it
        EXPECT_EQ(info.ptMaxTrackSize.y, 1234);
    }
}

// The title label's textW, as a stand-in class records it.
std::vector<std::wstring> titleTexts;
Word recordTextW(Handle, const rt::ByteBlock* text, Word given) {
    if (given && text) titleTexts.emplace_back(reinterpret_cast<const wchar_t*>(text->data));
    return reinterpret_cast<Word>(rt::makeByteBlock("x", 2));   // the caller frees the copy it gets
}

TEST_F(WindowProcTest, SetTextKeepsTheTitleInStep) {
    static ClassTable<LabelSlotCount> standIn{{&uiRevision2, "title stand-in"}, {}};
    standIn.slots[0] = op(&releaseLabelMembers);
    standIn.slots[LabelTextW] = op(&recordTextW);
    struct Case {
        const char* name;
        std::uint32_t style;
        LRESULT oldAnswer;
        bool titleTold;
    } cases[] = {
        {"no title", 0, -1, false},
        {"title, the window took the text", 2, -1, true},
        {"title, the window answered 0", 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        titleTexts.clear();
        TestHost host;
        *static_cast<Operation**>(host.h().title) = standIn.slots;
        HWND window = attached(host, c.style);
        setTextAnswer = c.oldAnswer;
        const LRESULT answer = SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"新标题"));
        EXPECT_EQ(answer, c.oldAnswer == -1 ? TRUE : c.oldAnswer);
        EXPECT_TRUE(traced(WM_SETTEXT));
        wchar_t text[32] = {};
        GetWindowTextW(window, text, 32);
        EXPECT_STREQ(text, L"新标题");
        EXPECT_EQ(titleTexts, c.titleTold ? std::vector<std::wstring>{L"新标题"} : std::vector<std::wstring>{});
    }
}

TEST_F(WindowProcTest, EventsReachControlsAndTheirBlocksAreFreed) {
    HWND window = makeWindow(200, 120);
    TestControl control(window, nullptr, {10, 10, 20, 20}, 0xFFFF0000);
    TestControl gone(window, nullptr, {10, 10, 20, 20}, 0xFFFF0000);   // no longer in the tree
    TestHost host;
    control.control().host = host.handle();
    linkTopLevel(host.h(), {&control});
    AttachArgs args;
    args.style = 0;
    ASSERT_EQ(host.attach(window, args), 1);
    deliveries.clear();
    eventAnswer = 77;

    auto* block = static_cast<Ex_EventBlock*>(allocRawMemory(sizeof(Ex_EventBlock)));
    *block = {Uint32Field(WM_USER + 1), 5, 6};
    EXPECT_EQ(SendMessageW(window, Ex_MsgEvent, reinterpret_cast<WPARAM>(control.handle()),
                           reinterpret_cast<LPARAM>(block)),
              77);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].message, Word(WM_USER + 1));
    EXPECT_EQ(deliveries[0].wParam, 5);
    EXPECT_EQ(deliveries[0].lParam, 6);
    MEMORY_BASIC_INFORMATION memory{};
    VirtualQuery(block, &memory, sizeof memory);
    EXPECT_EQ(memory.State, DWORD(MEM_FREE));

    // A block for no control, or for a control that has left the tree, is freed too, and nothing
    // is delivered.
    for (Handle target : {Handle{}, gone.handle()}) {
        deliveries.clear();
        block = static_cast<Ex_EventBlock*>(allocRawMemory(sizeof(Ex_EventBlock)));
        EXPECT_EQ(SendMessageW(window, Ex_MsgEvent, reinterpret_cast<WPARAM>(target),
                               reinterpret_cast<LPARAM>(block)),
                  0);
        EXPECT_TRUE(deliveries.empty());
        VirtualQuery(block, &memory, sizeof memory);
        EXPECT_EQ(memory.State, DWORD(MEM_FREE));
    }

    sendControlEvent(control.handle(), WM_USER + 2, 8, 9);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].message, Word(WM_USER + 2));
    EXPECT_FALSE(traced(Ex_MsgEvent));
    eventAnswer = 0;

    // WM_TIMER goes to the control whose handle is the timer id, and on to the window.
    deliveries.clear();
    SendMessageW(window, WM_TIMER, reinterpret_cast<WPARAM>(control.handle()), 0);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].message, Word(WM_TIMER));
    EXPECT_EQ(traceOf(WM_TIMER).size(), 1u);
    deliveries.clear();
    SendMessageW(window, WM_TIMER, 5, 0);   // a timer of the window's own
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(traceOf(WM_TIMER).size(), 2u);

    // A moved control: told, and its rectangles recomposed unless the host is busy.
    deliveries.clear();
    EXPECT_EQ(SendMessageW(window, Ex_MsgMoved, reinterpret_cast<WPARAM>(control.handle()), 0), 1);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].message, Word(Ex_MsgMoved));
    host.h().busy = 1;
    EXPECT_EQ(SendMessageW(window, Ex_MsgMoved, reinterpret_cast<WPARAM>(control.handle()), 1), 0);
    host.h().busy = 0;
    EXPECT_EQ(SendMessageW(window, Ex_MsgMoved, reinterpret_cast<WPARAM>(control.handle()), 1), 1);
    EXPECT_FALSE(traced(Ex_MsgMoved));
    DestroyWindow(window);
}

TEST_F(WindowProcTest, InvalidateQueuesOrDrawsAtOnce) {
    HWND window = makeWindow(200, 120);
    TestControl control(window, nullptr, {40, 40, 20, 20}, 0xFFFF0000);
    TestHost host;
    control.control().host = host.handle();
    AttachArgs args;
    args.style = 0;
    args.colour = 0;
    ASSERT_EQ(host.attach(window, args), 1);
    trace.clear();
    // The control appears after the full repaint; only a redraw of its rectangle shows it.
    linkTopLevel(host.h(), {&control});
    ASSERT_TRUE(closeTo(host.buffer(50, 50), premultiplied(argbFromColour(0, 255))));

    Ex_RectF rect{40, 40, 20, 20};
    EXPECT_EQ(SendMessageW(window, Ex_MsgInvalidate, 0, reinterpret_cast<LPARAM>(&rect)), 0);
    EXPECT_TRUE(traced(Ex_MsgInvalidate));   // mode 0 is passed on
    EXPECT_TRUE(closeTo(host.buffer(50, 50), 0xFFFF0000));
    EXPECT_EQ(rect.width, 20.0f);            // the sender's own rectangle stays untouched

    // Mode 1 draws at once and answers 0. Whoever sends the message keeps the rectangle, in every mode.
    control.control().alpha = 0;
    trace.clear();
    auto* own = static_cast<Ex_RectF*>(copyRectFromAddress(&rect));
    EXPECT_EQ(SendMessageW(window, Ex_MsgInvalidate, 1, reinterpret_cast<LPARAM>(own)), 0);
    EXPECT_FALSE(traced(Ex_MsgInvalidate));
    EXPECT_TRUE(closeTo(host.buffer(50, 50), premultiplied(argbFromColour(0, 255))));
    EXPECT_TRUE(heapBlockInUse(own));
    if (heapBlockInUse(own)) rt::release(own);

    // A control's own requests are posted with a copy of its rectangle that the host frees, whatever
    // the mode.
    for (Word mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        control.control().alpha = mode == 1 ? 255 : 0;
        postInvalidateControl(window, control.handle(), mode);
        void* copy = pendingLayerMessage(window);
        ASSERT_NE(copy, nullptr);
        dispatchLayerMessages(window);
        EXPECT_FALSE(heapBlockInUse(copy));
        EXPECT_TRUE(closeTo(host.buffer(50, 50), mode == 1 ? 0xFFFF0000 : premultiplied(argbFromColour(0, 255))));
    }
    DestroyWindow(window);
}

// A request still waiting when the window goes leaves the sender's own rectangle with the sender;
// only the layer's own posted copies are freed with the window.
TEST_F(WindowProcTest, RequestsStillQueuedWhenTheWindowGoesLoseNothing) {
    HWND window = makeWindow(200, 120);
    TestControl control(window, nullptr, {40, 40, 20, 20}, 0xFFFF0000);
    TestHost host;
    control.control().host = host.handle();
    ASSERT_EQ(host.attach(window), 1);
    linkTopLevel(host.h(), {&control});
    const Ex_RectF rect{40, 40, 20, 20};
    postInvalidateControl(window, control.handle(), 0);
    auto* own = static_cast<Ex_RectF*>(copyRectFromAddress(&rect));
    PostMessageW(window, Ex_MsgInvalidate, 1, reinterpret_cast<LPARAM>(own));
    DestroyWindow(window);
    EXPECT_TRUE(heapBlockInUse(own));
    if (heapBlockInUse(own)) rt::release(own);
}

TEST_F(WindowProcTest, CursorPaintAndClose) {
    TestHost host;
    HWND window = attached(host);
    host.h().cursor = LoadCursorW(nullptr, IDC_HAND);
    EXPECT_EQ(SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT), 1);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_FALSE(traced(WM_SETCURSOR));
    SendMessageW(window, WM_SETCURSOR, 0, HTCLIENT);   // about another window: passed on
    EXPECT_TRUE(traced(WM_SETCURSOR));

    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_TRUE(traced(WM_PAINT));

    // WM_CLOSE hides the window, then the class's procedure (DefWindowProc) destroys it.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(traced(WM_CLOSE));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(host.h().thunk, nullptr);
}

// A hook that answers one message itself.
Word answerUserMessage(HWND, Word message, Word, Word) { return message == WM_USER + 3 ? 42 : -1; }

// A hook that answers every message itself.
Word answerEverything(HWND, Word, Word, Word) { return 0; }

// The blocks that come with the layer's messages are freed also when the hook answers the message.
TEST_F(WindowProcTest, BlocksAreFreedAlsoWhenTheHookAnswers) {
    HWND window = makeWindow(200, 120);
    TestControl control(window, nullptr, {10, 10, 20, 20}, 0xFFFF0000);
    TestHost host;
    control.control().host = host.handle();
    linkTopLevel(host.h(), {&control});
    ASSERT_EQ(host.attach(window), 1);
    host.h().messageHook = op(&answerEverything);
    deliveries.clear();

    auto* block = static_cast<Ex_EventBlock*>(allocRawMemory(sizeof(Ex_EventBlock)));
    *block = {Uint32Field(WM_USER + 1), 0, 0};
    EXPECT_EQ(SendMessageW(window, Ex_MsgEvent, reinterpret_cast<WPARAM>(control.handle()),
                           reinterpret_cast<LPARAM>(block)),
              0);
    EXPECT_TRUE(deliveries.empty());
    MEMORY_BASIC_INFORMATION memory{};
    VirtualQuery(block, &memory, sizeof memory);
    EXPECT_EQ(memory.State, DWORD(MEM_FREE));

    postInvalidateControl(window, control.handle(), 0);
    void* copy = pendingLayerMessage(window);
    ASSERT_NE(copy, nullptr);
    dispatchLayerMessages(window);
    EXPECT_FALSE(heapBlockInUse(copy));
    host.h().messageHook = nullptr;
}

TEST_F(WindowProcTest, TheMessageHookSeesEverythingFirst) {
    TestHost host;
    HWND window = attached(host);
    host.h().messageHook = op(&answerUserMessage);
    EXPECT_EQ(SendMessageW(window, WM_USER + 3, 0, 0), 42);
    EXPECT_FALSE(traced(WM_USER + 3));
    SendMessageW(window, WM_USER + 4, 0, 0);
    EXPECT_TRUE(traced(WM_USER + 4));
}

}  // namespace
}  // namespace hosttest
