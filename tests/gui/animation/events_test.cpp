// The routine setters and the cursor setting reached through the host's class table, the routines
// called on real window events, and the host's deep copy.
#include "../host/host_fixture.h"

#include <algorithm>

#include "platform/runtime/text.h"
#include "platform/runtime/value_array.h"
#include "tests/support/heap_usage.h"
#include "ui_host/host_events.h"

namespace hosttest {
namespace {

Word marker(int n) { return 0x1000 + n; }

// Every routine field, 52-64.
std::vector<Word> routineFields(Handle host) {
    std::vector<Word> fields;
    for (int n = 52; n <= 64; ++n) fields.push_back(getRecordField(host, n));
    return fields;
}

TEST_F(HostTest, EachSetterStoresItsRoutineInItsOwnFieldOnly) {
    struct Case {
        int slot, field;
    };
    // Slots 33 and 34 cross: leave is field 61, enter field 60.
    const Case cases[] = {{24, 52}, {25, 53}, {26, 64}, {27, 54}, {28, 55}, {29, 56}, {30, 57},
                          {31, 58}, {32, 59}, {33, 61}, {34, 60}, {35, 62}, {36, 63}};
    TestHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::vector<Word> expected = routineFields(host.handle());
        expected[c.field - 52] = marker(c.slot);
        callMethod(host.handle(), c.slot, marker(c.slot));
        EXPECT_EQ(routineFields(host.handle()), expected);
    }
    // Setting 0 removes a routine; the others stay.
    callMethod(host.handle(), 34, 0);
    EXPECT_EQ(host.h().mouseEnterHandler, nullptr);
    EXPECT_EQ(reinterpret_cast<Word>(host.h().mouseLeaveHandler), marker(33));
}

TEST_F(HostTest, SetCursorLoadsSystemIdsStoresHandlesAndUnknownIdsAsNone) {
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
    struct Case {
        Word value, isHandle;
        HCURSOR expected;
    };
    const Case cases[] = {
        {32649, 0, hand},                            // IDC_HAND
        {reinterpret_cast<Word>(own), 1, own},       // a handle as it is
        {12345, 0, nullptr},                         // no such system cursor
        {0x10000 + 32649, 0, nullptr},               // not an id at all: not read as a name
        {-1, 0, nullptr},
    };
    TestHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        host.h().cursor = LoadCursorW(nullptr, IDC_WAIT);
        callMethod(host.handle(), HostSetCursor, c.value, c.isHandle);
        EXPECT_EQ(host.h().cursor, c.expected);
    }
}

// --- routines called on real events ------------------------------------------------------------

struct Call {
    Word a[5];
};
std::vector<Call> sizeCalls, enterCalls, leaveCalls, paintCalls;
std::vector<UINT> hookedMessages;
Word hookAnswerForUser = -1;

void onSize(Word window, Word width, Word height) { sizeCalls.push_back({{window, width, height}}); }
void onPaint(Word window, Word graphics, Word width, Word height) {
    paintCalls.push_back({{window, graphics, width, height}});
}
void onEnter(Word w, Word c, Word wp, Word lp, Word type) { enterCalls.push_back({{w, c, wp, lp, type}}); }
void onLeave(Word w, Word c, Word wp, Word lp, Word type) { leaveCalls.push_back({{w, c, wp, lp, type}}); }
Word hook(Word, Word message, Word, Word) {
    hookedMessages.push_back(static_cast<UINT>(message));
    if (message == WM_USER + 5) return hookAnswerForUser;
    if (message == WM_CLOSE) return 0;   // keeps the window open
    return -1;
}

TEST_F(HostTest, RoutinesSetThroughTheSlotsAreCalledWithTheDocumentedArguments) {
    sizeCalls.clear(); enterCalls.clear(); leaveCalls.clear(); paintCalls.clear();
    hookedMessages.clear();
    HWND window = makeWindow(200, 150);
    TestControl control(window, nullptr, {20, 20, 60, 40}, 0xFF00FF00);
    TestHost host;
    control.control().host = host.handle();
    control.control().type = 2;
    callMethod(host.handle(), HostSetSizeHandler, reinterpret_cast<Word>(&onSize));
    callMethod(host.handle(), HostSetPaintHandler, reinterpret_cast<Word>(&onPaint));
    ASSERT_EQ(host.attach(window), 1);
    ASSERT_EQ(paintCalls.size(), 1u);
    EXPECT_EQ(paintCalls[0].a[0], reinterpret_cast<Word>(window));
    EXPECT_EQ(paintCalls[0].a[1], reinterpret_cast<Word>(host.h().bufferGraphics));
    EXPECT_EQ(paintCalls[0].a[2], 200);
    EXPECT_EQ(paintCalls[0].a[3], 150);

    SetWindowPos(window, nullptr, 0, 0, 240, 170, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(sizeCalls.size(), 1u);
    EXPECT_EQ(sizeCalls[0].a[0], reinterpret_cast<Word>(window));
    EXPECT_EQ(sizeCalls[0].a[1], 240);
    EXPECT_EQ(sizeCalls[0].a[2], 170);

    // Enter and leave, set through the crossed slots 34 and 33.
    linkTopLevel(host.h(), {&control});
    callMethod(host.handle(), HostSetMouseEnterHandler, reinterpret_cast<Word>(&onEnter));
    callMethod(host.handle(), HostSetMouseLeaveHandler, reinterpret_cast<Word>(&onLeave));
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    ASSERT_EQ(enterCalls.size(), 1u);
    EXPECT_EQ(enterCalls[0].a[0], reinterpret_cast<Word>(window));
    EXPECT_EQ(enterCalls[0].a[1], reinterpret_cast<Word>(control.handle()));
    EXPECT_EQ(enterCalls[0].a[4], 2);
    EXPECT_TRUE(leaveCalls.empty());
    SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(leaveCalls.size(), 1u);
    EXPECT_EQ(leaveCalls[0].a[1], reinterpret_cast<Word>(control.handle()));
    EXPECT_EQ(enterCalls.size(), 1u);
    linkTopLevel(host.h(), {});

    // The message hook sees messages first; -1 passes them on, any other answer is the result.
    callMethod(host.handle(), HostSetMessageHook, reinterpret_cast<Word>(&hook));
    trace.clear();
    hookAnswerForUser = -1;
    SendMessageW(window, WM_USER + 5, 1, 2);
    EXPECT_TRUE(traced(WM_USER + 5));
    trace.clear();
    hookAnswerForUser = 77;
    EXPECT_EQ(SendMessageW(window, WM_USER + 5, 1, 2), 77);
    EXPECT_FALSE(traced(WM_USER + 5));
    EXPECT_NE(std::find(hookedMessages.begin(), hookedMessages.end(), WM_USER + 5), hookedMessages.end());

    // A hook that answers WM_CLOSE keeps the window: no animation, no hiding, no closing.
    callMethod(host.handle(), HostSetCloseAnimation, 1);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(host.h().busy, 0);
    callMethod(host.handle(), HostSetMessageHook, 0);
}

// --- clone ---------------------------------------------------------------------------------------

// A host with every member filled: attached, with a title, an icon, caption buttons, hot keys,
// tool text and routines.
struct FilledHost {
    explicit FilledHost(HWND window) {
        host.h().sizeHandler = op(&onSize);
        host.h().messageHook = op(&hook);
        AttachArgs args;
        args.style = StyleIcon | StyleTitle | StyleCloseButton | StyleMinimizeButton;
        args.nineGrid = Ex_Rect{1, 2, 3, 4};
        EXPECT_EQ(host.attach(window, args), 1);
        for (int key : {'A', 'B'}) {
            auto* entry = static_cast<Ex_HotKey*>(rt::allocate(sizeof(Ex_HotKey)));
            entry->key = key;
            rt::arrayAppend(host.h().hotKeys, reinterpret_cast<std::intptr_t>(entry));
        }
        rt::release(host.h().toolInfo->text);
        host.h().toolInfo->text = rt::copyText("tip");
    }
    TestHost host;
};

void* cloneOf(Handle host) {
    using Clone = void* (*)(void*);
    return reinterpret_cast<Clone>(getMethodAddress(host, HostClone))(*host);
}

TEST_F(HostTest, CloneIsADeepCopyThatSharesNoMemberAndNoSystemObject) {
    HWND window = makeWindow(220, 140);
    FilledHost filled(window);
    Ex_Host& original = filled.host.h();
    ASSERT_GT(rt::arrayCount(original.captionButtons), 0u);

    void* object = cloneOf(filled.host.handle());
    ASSERT_NE(object, nullptr);
    auto& copy = *static_cast<Ex_Host*>(object);
    EXPECT_EQ(copy.table, original.table);

    // Settings and routines are values.
    EXPECT_EQ(copy.sizeHandler, original.sizeHandler);
    EXPECT_EQ(copy.messageHook, original.messageHook);
    EXPECT_EQ(copy.frameStyle, original.frameStyle);
    EXPECT_EQ(copy.style, original.style);
    EXPECT_EQ(copy.windowAlpha, original.windowAlpha);

    // Member records and objects are new copies with the same contents.
    ASSERT_NE(copy.size, original.size);
    EXPECT_EQ(copy.size->width, 220);
    EXPECT_EQ(copy.size->height, 140);
    ASSERT_NE(copy.nineGrid, original.nineGrid);
    EXPECT_EQ(copy.nineGrid->right, 3);
    ASSERT_EQ(rt::arrayCount(copy.hotKeys), rt::arrayCount(original.hotKeys));
    for (std::size_t i = 0; i < rt::arrayCount(copy.hotKeys); ++i) {
        EXPECT_NE(rt::arrayItems(copy.hotKeys)[i], rt::arrayItems(original.hotKeys)[i]);
        EXPECT_EQ(reinterpret_cast<Ex_HotKey*>(rt::arrayItems(copy.hotKeys)[i])->key,
                  reinterpret_cast<Ex_HotKey*>(rt::arrayItems(original.hotKeys)[i])->key);
    }
    ASSERT_EQ(rt::arrayCount(copy.captionButtons), rt::arrayCount(original.captionButtons));
    for (std::size_t i = 0; i < rt::arrayCount(copy.captionButtons); ++i) {
        const auto* a = reinterpret_cast<Ex_Control*>(rt::arrayItems(copy.captionButtons)[i]);
        const auto* b = reinterpret_cast<Ex_Control*>(rt::arrayItems(original.captionButtons)[i]);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->table, b->table);
        EXPECT_NE(a->bounds, b->bounds);
    }
    for (void* Ex_Host::*member : {&Ex_Host::icon, &Ex_Host::title, &Ex_Host::redrawQueue}) {
        ASSERT_NE(copy.*member, nullptr);
        EXPECT_NE(copy.*member, original.*member);
        EXPECT_EQ(*static_cast<Word*>(copy.*member), *static_cast<Word*>(original.*member));
    }
    ASSERT_NE(copy.toolInfo, original.toolInfo);
    ASSERT_NE(copy.toolInfo->text, original.toolInfo->text);
    EXPECT_STREQ(copy.toolInfo->text, "tip");

    // Detached, owning no system object of the original.
    EXPECT_EQ(copy.window, nullptr);
    EXPECT_EQ(copy.thunk, nullptr);
    EXPECT_EQ(copy.windowDc, nullptr);
    EXPECT_EQ(copy.bufferDc, nullptr);
    EXPECT_EQ(copy.bufferBitmap, nullptr);
    EXPECT_EQ(copy.bufferGraphics, nullptr);
    EXPECT_EQ(copy.backgroundDc, nullptr);
    EXPECT_EQ(copy.tooltipWindow, nullptr);
    EXPECT_EQ(copy.clipRegion, nullptr);
    EXPECT_EQ(copy.firstChild, nullptr);

    // Releasing the copy leaves the original whole; the copy can live on a window of its own.
    releaseObject(&object);
    EXPECT_EQ(object, nullptr);
    EXPECT_STREQ(original.toolInfo->text, "tip");
    EXPECT_EQ(original.size->width, 220);
    object = cloneOf(filled.host.handle());
    HWND second = makeWindow(160, 100, WS_POPUP, 400, 300);
    EXPECT_EQ(attachToWindow(&object, second, nullptr), 1);
    EXPECT_EQ(static_cast<Ex_Host*>(object)->window, second);
    EXPECT_NE(static_cast<Ex_Host*>(object)->bufferDc, original.bufferDc);
    DestroyWindow(second);
    releaseObject(&object);
    // The original still paints and presents on its window.
    EXPECT_EQ(paintAll(filled.host.handle(), nullptr, 0, 0x0000FF, 1, 0, 1, 1, 1), 1);
    EXPECT_TRUE(closeTo(filled.host.buffer(110, 100), 0xFFFF0000, 2));
}

using qorv_test::heapBytesInUse;

TEST_F(HostTest, ReleasingClonesAndTheOriginalLeaksNothing) {
    HWND window = makeWindow(220, 140);
    FilledHost filled(window);
    // Warm up whatever the system caches on first use.
    for (int i = 0; i < 5; ++i) {
        void* object = cloneOf(filled.host.handle());
        releaseObject(&object);
    }
    const std::size_t before = heapBytesInUse();
    ASSERT_GT(before, 0u) << "the process heap cannot be walked";
    for (int i = 0; i < 200; ++i) {
        void* object = cloneOf(filled.host.handle());
        releaseObject(&object);
    }
    const std::size_t after = heapBytesInUse();
    // One forgotten 8-byte block per copy would already be 1600 bytes.
    EXPECT_LT(after, before + 800) << "before " << before << ", after " << after;

    // A detached host and its copy released one after the other leave the heap as it was.
    DestroyWindow(window);
    void* object = cloneOf(filled.host.handle());
    releaseObject(&object);
    EXPECT_LT(heapBytesInUse(), after + 800);
}

}  // namespace
}  // namespace hosttest
