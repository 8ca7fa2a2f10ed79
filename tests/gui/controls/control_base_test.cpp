// The control base on real hosts: the tree links, creating and destroying, moving and resizing,
// events through the host window, the transition steps and the paint protocol.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recording_control.h"
#include "ui_host/composition.h"
#include "ui_host/host_paint.h"

namespace {

using namespace rec;

// Registers one Environment for the whole test program; gtest takes ownership of it and sets it up
// before the first test runs.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// Builds a BoundsArgs in which each argument left as nullopt leaves that value of the control as
// it was. The table below shows this: area(20, nullopt) on a control at 10,10,50,40 moves only x
// and gives 20,10,50,40.
BoundsArgs area(std::optional<int> x, std::optional<int> y, std::optional<int> width = std::nullopt,
                std::optional<int> height = std::nullopt, std::optional<bool> redraw = std::nullopt) {
    BoundsArgs args;
    args.x = x;
    args.y = y;
    args.width = width;
    args.height = height;
    args.redraw = redraw;
    return args;
}

// Peeks with PM_NOREMOVE and a filter range of exactly Ex_MsgPostedInvalidate. The check therefore
// leaves the posted invalidation in the queue, and a later pump still recomposes the window.
bool invalidationPending(HWND window) {
    MSG msg;
    return PeekMessageW(&msg, window, Ex_MsgPostedInvalidate, Ex_MsgPostedInvalidate, PM_NOREMOVE) != 0;
}

// Three top-level controls a, b, c and d, a child of b.
struct Scene {
    // The host is declared before the handles, so it is built first and all four controls have a
    // live window to be created on.
    TestHost host;
    // Members are initialised in declaration order, so b already exists when d is created under
    // it.
    Handle a, b, c, d;
    // b sits at x 60 and d at x 65, so d lies inside b's area. The layout puts a, b and c 10
    // pixels apart along the top edge.
    Scene()
        : a(host.add(0, 0, 50, 50)),
          b(host.add(60, 0, 50, 50)),
          c(host.add(120, 0, 50, 50)),
          d(host.add(b, 65, 5, 20, 20)) {
        // Handles the messages that creation posted and then clears the log, so each test starts
        // from an empty log and an empty queue.
        pump();
        log().clear();
    }
    // Any handle that is not one of the four shows as "?", so an unexpected link shows up in the
    // compared string instead of being skipped.
    std::string name(Handle h) const {
        return h == a ? "a" : h == b ? "b" : h == c ? "c" : h == d ? "d" : "?";
    }
    // Walks the list from first to last through listOf and joins one letter per control. For
    // example, the host list a, b, c gives "abc".
    std::string names(Handle first, Handle last) const {
        std::string out;
        for (Handle h : listOf(first, last)) out += name(h);
        return out;
    }
    // Reads the host's own child list, which holds the top-level controls.
    std::string topLevel() { return names(host.host()->firstChild, host.host()->lastChild); }
    // Reads the child list of control p through its own first and last links.
    std::string childrenOf(Handle p) const { return names(object(p)->firstChild, object(p)->lastChild); }
};

// ---------------------------------------------------------------------------------------------
// Tree links

TEST(ControlTree, CreateLinksEachControlLastInItsList) {
    // The host's list shows creation order: each new control is appended last. d, created under b,
    // is b's only child and shares the host's window and handle.
    Scene s;
    ASSERT_TRUE(s.host.attached());
    EXPECT_EQ(s.topLevel(), "abc");
    EXPECT_EQ(s.childrenOf(s.b), "d");
    EXPECT_EQ(object(s.d)->parent, s.b);
    EXPECT_EQ(object(s.d)->window, s.host.window());
    EXPECT_EQ(object(s.d)->host, s.host.handle());
    EXPECT_EQ(object(s.a)->self, s.a);
    EXPECT_EQ(object(s.a)->parent, nullptr);
}

// Each case lists link operations and the expected top-level order and child list of b. Traced
// example: "moved back and forth" first puts a and then c under b, giving b the list d a c. It
// then returns a to the host, where it is appended after b: "ba" and "dc".
TEST(ControlTree, SequencesOfLinkOperations) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> steps;
        const char* top;
        const char* childrenOfB;
    };
    const Case cases[] = {
        {"z-order 2 of the first keeps the order", [](Scene& s) { control::setZOrder(s.a, 2, 1); },
         "abc", "d"},
        {"z-order default puts it on top", [](Scene& s) { control::setZOrder(s.a); }, "bca", "d"},
        {"z-order 2 of the last puts it first", [](Scene& s) { control::setZOrder(s.c, 2, 1); },
         "cab", "d"},
        {"unlink takes it out", [](Scene& s) { control::unlink(s.b); }, "ac", "d"},
        {"unlink twice changes nothing more",
         [](Scene& s) {
             // The second unlink on a control that is in no list must leave both lists as they
             // are.
             control::unlink(s.b);
             control::unlink(s.b);
         },
         "ac", "d"},
        {"a top-level control moved under another", [](Scene& s) { control::setParent(s.c, s.b); },
         "ab", "dc"},
        {"a child moved to the host is topmost", [](Scene& s) { control::setParent(s.d, nullptr); },
         "abcd", ""},
        {"the host's window counts as the host",
         [](Scene& s) { control::setParent(s.d, s.host.window()); }, "abcd", ""},
        {"a control is never moved under its own child",
         [](Scene& s) { control::setParent(s.b, s.d); }, "abc", "d"},
        {"another window is refused", [](Scene& s) { control::setParent(s.a, GetDesktopWindow()); },
         "abc", "d"},
        {"a child first in its list",
         [](Scene& s) {
             // c is first appended to b's list after d, then moved first, giving "cd".
             control::setParent(s.c, s.b);
             control::setZOrder(s.c, 2, 1);
         },
         "ab", "cd"},
        {"moved back and forth",
         [](Scene& s) {
             control::setParent(s.a, s.b);
             control::setParent(s.c, s.b);
             control::setParent(s.a, nullptr);
         },
         "ba", "dc"},
        {"destroying a parent takes its child", [](Scene& s) { control::destroy(s.b); }, "ac", ""},
        {"destroyed, then created again: last",
         [](Scene& s) {
             control::destroy(s.a);
             const Ex_RectF r{0, 0, 10, 10};
             // The same variable is created again after destroy and is appended last, so a now
             // comes after c.
             control::createControl(s.a, s.host.window(), &r, CtlPicture, nullptr);
         },
         "bca", "d"},
        {"destroying every top-level control empties the lists",
         [](Scene& s) { destroyControlTree(s.host.host()->firstChild); }, "", ""},
    };
    // Each case gets a fresh Scene, so no case sees links left by another.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Constructing the Scene pumps and clears the log, so only the case's own steps act on the
        // lists.
        Scene s;
        k.steps(s);
        EXPECT_EQ(s.topLevel(), k.top);
        EXPECT_EQ(s.childrenOf(s.b), k.childrenOfB);
    }
}

TEST(ControlTree, AControlInNoListHasNoSiblingLinks) {
    Scene s;
    // b is top-level, so its parent was already null; this checks that unlink clears both sibling
    // links.
    control::unlink(s.b);
    EXPECT_EQ(object(s.b)->prevSibling, nullptr);
    EXPECT_EQ(object(s.b)->nextSibling, nullptr);
    EXPECT_EQ(object(s.b)->parent, nullptr);   // unlink keeps the parent field
}

TEST(ControlTree, TheOnlyControlMovedFirstIsFirstAndLastAndTheNextLinksAfterIt) {
    TestHost host;
    // With one control, moving it first must keep firstChild and lastChild the same, and the next
    // add must link after it.
    Handle only = host.add(0, 0, 10, 10);
    control::setZOrder(only, 2, 1);
    EXPECT_EQ(host.host()->firstChild, only);
    EXPECT_EQ(host.host()->lastChild, only);
    Handle next = host.add(0, 0, 10, 10);
    EXPECT_EQ(listOf(host.host()->firstChild, host.host()->lastChild),
              (std::vector<Handle>{only, next}));
}

// Controls released without being destroyed stay in the host's list as empty variables, at both
// ends of it here. A control created after them, and then moved first, is linked without anything
// being written through them, and closing the window still detaches the host to its end.
TEST(ControlTree, LinkingBesideReleasedControlsWritesNothingThroughThem) {
    TestHost host;
    Handle first = host.add(0, 0, 10, 10);
    Handle last = host.add(20, 0, 10, 10);
    // The variables are emptied but the controls are not destroyed, so the host's list still names
    // first and last at its two ends.
    releaseObject(first);
    releaseObject(last);
    Handle next = host.add(40, 0, 10, 10);
    // The new control is linked after last and before nothing, using only the list's end pointer.
    EXPECT_EQ(object(next)->self, next);
    EXPECT_EQ(object(next)->prevSibling, last);
    EXPECT_EQ(host.host()->lastChild, next);
    // Moving next first links it before first without reading or writing through first's emptied
    // variable.
    control::setZOrder(next, 2, 1);
    EXPECT_EQ(host.host()->firstChild, next);
    EXPECT_EQ(object(next)->nextSibling, first);
    host.closeAndExpectDetached();
    // Closing the window destroyed next, so its self link is empty afterwards.
    EXPECT_EQ(object(next)->self, nullptr) << "destroyed with the window";
}

TEST(ControlTree, SetParentToTheCurrentParentDoesNotInvalidate) {
    Scene s;
    // d is already under b, so nothing changes and no recomposition is posted.
    control::setParent(s.d, s.b);
    EXPECT_FALSE(invalidationPending(s.host.window()));
    // A real move to the host changes what is drawn, so an invalidation is queued.
    control::setParent(s.d, nullptr);
    EXPECT_TRUE(invalidationPending(s.host.window()));
}

// ---------------------------------------------------------------------------------------------
// Create and destroy

TEST(ControlCreate, DefaultsAndTheFirstMessages) {
    TestHost host;
    // build makes the object without creating it, so createControl below is the first creation.
    Handle c = host.build();
    // The fractional width and height show how the surface size is taken: 30.9 by 40.2 gives a 30
    // by 40 bitmap, while the stored x keeps its fraction, 10.7.
    const Ex_RectF r{10.7f, 20, 30.9f, 40.2f};
    ASSERT_EQ(control::createControl(c, host.window(), &r, CtlPicture, nullptr), c);
    EXPECT_EQ(object(c)->visible, 0);     // hidden when not told
    EXPECT_EQ(object(c)->focusable, 1);   // focusable when not told
    EXPECT_EQ(object(c)->alpha, 255);
    EXPECT_EQ(object(c)->redrawEnabled, 1);
    EXPECT_EQ(object(c)->type, CtlPicture);
    EXPECT_FLOAT_EQ(object(c)->bounds->x, 10.7f);
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(object(c)->bitmap, &w);
    gp::GdipGetImageHeight(object(c)->bitmap, &h);
    EXPECT_EQ(w, 30u);
    EXPECT_EQ(h, 40u);
    // Creation sends WM_CREATE first and then one WM_PAINT. WM_CREATE carries the new bitmap as
    // wParam and its graphics as lParam.
    ASSERT_EQ(messagesOf(c), (std::vector<Word>{WM_CREATE, WM_PAINT}));
    EXPECT_EQ(log()[0].wParam, reinterpret_cast<Word>(object(c)->bitmap));
    EXPECT_EQ(log()[0].lParam, reinterpret_cast<Word>(object(c)->graphics));
}

TEST(ControlCreate, ASecondCreateChangesNothing) {
    TestHost host;
    Handle c = host.add(0, 0, 20, 20);
    Gdiplus::GpBitmap* bitmap = object(c)->bitmap;
    log().clear();
    const Ex_RectF other{50, 50, 70, 70};
    // A second create on a created control returns the same handle and sends no message. It also
    // keeps the first bitmap, the first width of 20 and the first type.
    EXPECT_EQ(control::createControl(c, host.window(), &other, CtlLabel, nullptr), c);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(object(c)->bitmap, bitmap);
    EXPECT_FLOAT_EQ(object(c)->bounds->width, 20);
    EXPECT_EQ(object(c)->type, CtlPicture);
}

TEST(ControlCreate, RefusedParentsLeaveTheControlReCreatable) {
    TestHost host;
    TestHost other(200, 100, TestHost::plainArgs(), 600, 100);
    // A window of the host's class that no host was attached to, used as a parent that must be
    // refused.
    HWND bare = CreateWindowExW(0, L"Ex_DirectUI", L"bare", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    Handle foreignParent = other.add(0, 0, 50, 50);
    Handle builtParent = host.build();
    struct Case {
        const char* name;
        ControlParent parent;
    };
    const Case cases[] = {
        {"a window without a host", bare},
        {"no parent at all", nullptr},
        {"a parent control that was never created", builtParent},
    };
    // After each refusal, self, host and bitmap stay empty. The same handle then creates normally
    // under the real host window.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Handle c = host.build();
        const Ex_RectF r{0, 0, 10, 10};
        EXPECT_EQ(control::createControl(c, k.parent, &r, CtlPicture, nullptr), nullptr);
        EXPECT_EQ(object(c)->self, nullptr);
        EXPECT_EQ(object(c)->host, nullptr);
        EXPECT_EQ(object(c)->bitmap, nullptr);
        EXPECT_EQ(control::createControl(c, host.window(), &r, CtlPicture, nullptr), c);
    }
    // A parent control of another window's host, whose own host has since left its window.
    Handle c = host.build();
    const Ex_RectF r{0, 0, 10, 10};
    // The parent's host field is pointed at a different host than the one its window belongs to.
    // Creation under it must fail and leave c uncreated.
    object(foreignParent)->host = host.handle();
    EXPECT_EQ(control::createControl(c, foreignParent, &r, CtlPicture, nullptr), nullptr);
    EXPECT_EQ(object(c)->self, nullptr);
    // Restores the field so the other host's teardown finds its own control.
    object(foreignParent)->host = other.handle();
    // The bare window is not owned by any TestHost, so it is destroyed by hand.
    DestroyWindow(bare);
}

TEST(ControlCreate, ASecondHandleToACreatedControlGetsItsHandleAndChangesNothing) {
    struct Case {
        const char* name;
        bool child;
    };
    const Case cases[] = {{"a top-level control", false}, {"a child control", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene s;
        Handle target = k.child ? s.d : s.c;
        Handle parent = k.child ? s.b : nullptr;
        Gdiplus::GpBitmap* bitmap = object(target)->bitmap;
        void* variable = nullptr;   // a second variable naming the same object
        // variable becomes a second name for the same object, so creating through it tests the
        // already-created path reached from another handle.
        ASSERT_EQ(bindObjectToControl(target, &variable), 1);
        const Ex_RectF other{5, 5, 30, 30};
        // A child is re-created under b and a top-level control under the host window, matching
        // where each one really lives.
        const ControlParent where = parent ? ControlParent(parent) : ControlParent(s.host.window());
        // The call returns the original handle, not the new variable, and leaves the bitmap, the
        // self link and both lists untouched.
        EXPECT_EQ(control::createControl(&variable, where, &other, CtlPicture, nullptr), target);
        EXPECT_TRUE(log().empty()) << "no new messages";
        EXPECT_EQ(object(target)->bitmap, bitmap);
        EXPECT_EQ(object(target)->self, target);
        EXPECT_EQ(s.topLevel(), "abc");
        EXPECT_EQ(s.childrenOf(s.b), "d");
        // Drops the second name before the Scene is destroyed.
        unbindObjectFromControl(target, &variable);
    }
}

TEST(ControlCreate, AFailedSurfaceKeepsTheTagAndSubscriptionsSetBefore) {
    TestHost host;
    // GDI+ cannot make a surface of 40000 x 20000 pixels (the size of its pixels overflows).
    Gdiplus::GpBitmap* probe = nullptr;
    // Confirms that GDI+ refuses this size here, so the later failure is the surface and not the
    // arguments. A 40000 pixel row at 4 bytes is 160000 bytes, and times 20000 rows that is
    // 3,200,000,000, above the 2,147,483,647 a signed int holds.
    ASSERT_NE(gp::GdipCreateBitmapFromScan0(40000, 20000, 0, PixelFormat32bppARGB, nullptr, &probe),
              Gdiplus::Ok);
    const Ex_RectF huge{0, 0, 40000, 20000}, fine{0, 0, 20, 20};
    // Counted before the tag and the subscription are made, so the final equality also covers the
    // handler table.
    const int rawBefore = rawBlocksInUse();
    Handle c = host.build();
    rt::release(control::tag(c, "kept", 1));
    control::subscribe(c, kTestEvent, op(&recordSubscriber));
    // The failed create leaves the control uncreated, but the tag and the one subscription set on
    // the built object survive it.
    EXPECT_EQ(control::createControl(c, host.window(), &huge, CtlPicture, nullptr), nullptr);
    EXPECT_EQ(object(c)->self, nullptr);
    EXPECT_EQ(object(c)->bitmap, nullptr);
    rt::TextValue tag = control::tag(c);
    EXPECT_STREQ(tag, "kept");
    rt::release(tag);
    ASSERT_NE(object(c)->handlers, nullptr);
    EXPECT_EQ(object(c)->handlers->count, 1);
    // Created afterwards, the control has its subscription; destroyed, it gives the table back.
    ASSERT_EQ(control::createControl(c, host.window(), &fine, CtlPicture, nullptr), c);
    log().clear();
    control::sendEvent(c, kTestEvent, 0, 0);
    EXPECT_EQ(messagesOf(c, true), std::vector<Word>{kTestEvent});
    control::destroy(c);
    // The pump lets destruction finish before the raw block count is compared with the count taken
    // at the start.
    pump();
    EXPECT_EQ(rawBlocksInUse(), rawBefore);
}

TEST(ControlCreate, SurfacelessControlsKeepOnePixel) {
    TestHost host;
    Handle c = host.build();
    const Ex_RectF r{0, 0, 40, 30};
    // The return value is not checked here; the bitmap size below shows what was made.
    control::createControl(c, host.window(), &r, CtlSurfaceless, nullptr);
    // Resizing a surfaceless control stores the new width of 80 but keeps the 1 by 1 bitmap and
    // sends no Ex_MsgResized.
    control::setBounds(c, area(std::nullopt, std::nullopt, 80, 60));
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(object(c)->bitmap, &w);
    gp::GdipGetImageHeight(object(c)->bitmap, &h);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(countOf(c, Ex_MsgResized), 0);
    EXPECT_FLOAT_EQ(object(c)->bounds->width, 80);
}

TEST(ControlCreate, AnEmptyRectangleStillGetsASurface) {
    TestHost host;
    // Zero width still creates the control with a bitmap; creation does not refuse an empty
    // rectangle.
    Handle c = host.add(0, 9, 0, 18);
    EXPECT_EQ(object(c)->self, c);
    EXPECT_NE(object(c)->bitmap, nullptr);
}

TEST(ControlDestroy, DescendantsFirstAndEachOnce) {
    Scene s;
    // e is a child of d, making a three-level chain under b.
    Handle e = s.host.add(s.d, 66, 6, 5, 5);
    log().clear();
    // Destroying b must send WM_DESTROY deepest first, e then d then b, with exactly one for each.
    control::destroy(s.b);
    std::vector<Handle> order;
    for (const Entry& x : log())
        if (x.message == WM_DESTROY) order.push_back(x.control);
    EXPECT_EQ(order, (std::vector<Handle>{e, s.d, s.b}));
    for (Handle h : {s.b, s.d, e}) {
        // Reads the object as an array of Word. Every field from 1 to kControlFieldCount, except
        // the two listed, must be zero after destroy.
        const Word* fields = reinterpret_cast<Word*>(object(h));
        for (int n = 1; n <= kControlFieldCount; ++n)
            if (n != 10 && n != 26) {
                EXPECT_EQ(fields[n], 0) << "field " << n << " of " << s.name(h);
            }
        // The bounds records are not freed by destroy; they are left for the object's later
        // release.
        EXPECT_NE(object(h)->bounds, nullptr);   // the records stay for releaseMembers
        EXPECT_NE(object(h)->previousBounds, nullptr);
    }
    EXPECT_EQ(s.topLevel(), "ac");
}

TEST(ControlDestroy, ANeverCreatedControlIsLeftAlone) {
    TestHost host;
    Handle c = host.build();
    // destroy on a control that was never created sends nothing and leaves its bounds record in
    // place.
    control::destroy(c);
    EXPECT_TRUE(log().empty());
    EXPECT_NE(object(c)->bounds, nullptr);
}

TEST(ControlDestroy, ClearsTheHostsReferencesCaptureAndHotKey) {
    TestHost host;
    Handle c = host.add(0, 0, 20, 20);
    Handle keep = host.add(30, 0, 20, 20);
    Ex_Host* h = host.host();
    // Points every host reference at c and takes a real mouse capture, so destroy has each of them
    // to clear.
    h->pressedControl = c;
    h->capturing = 1;
    SetCapture(host.window());
    h->focusedControl = c;
    h->hoveredControl = c;
    h->focusCueControl = c;
    // Two hot keys are registered, and only the one naming c may go.
    host::setHotKey(host.handle(), keep, 'k');
    host::setHotKey(host.handle(), c, 'x');
    control::destroy(c);
    EXPECT_EQ(h->pressedControl, nullptr);
    EXPECT_EQ(h->capturing, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(h->focusedControl, nullptr);
    EXPECT_EQ(h->hoveredControl, nullptr);
    EXPECT_EQ(h->focusCueControl, nullptr);
    // Exactly one hot key remains, and it is keep's, so removal matched on the control and not on
    // position.
    ASSERT_EQ(rt::arrayCount(h->hotKeys), 1u);
    EXPECT_EQ(reinterpret_cast<Ex_HotKey*>(rt::arrayItems(h->hotKeys)[0])->control, keep);
}

TEST(ControlDestroy, TheInvalidationInFlightOutlivesTheControl) {
    TestHost host;
    // Builds a RecordingControl by hand instead of through the host, so this test owns the
    // variable and can release it directly.
    void* variable = buildObject<RecordingControl>(recordingTable());
    auto* object = static_cast<RecordingControl*>(variable);
    buildControlMembers(object->base);
    object->colour = 0xFFFF0000;
    // The -1 answers are set here because the object was not made through the host's helper.
    object->wantCapture = object->answer = object->focusAnswer = -1;
    control::ControlOptions shown;
    shown.visible = true;
    const Ex_RectF r{40, 40, 30, 30};
    ASSERT_EQ(control::createControl(&variable, host.window(), &r, CtlPicture, &shown), &variable);
    pump();
    // Red 0xFFFF0000 masked to its colour channels is 0xFF0000 at 50,50, inside the control's 40
    // to 70 square.
    EXPECT_EQ(host.pixel(50, 50) & 0xFFFFFF, 0xFF0000u);
    control::destroy(&variable);
    // After this release, the invalidation that destroy posted is still queued. Handling it must
    // not need the control or its records.
    releaseObject(&variable);   // the object and its rectangle records are gone before the pump
    ASSERT_TRUE(invalidationPending(host.window()));
    pump();
    // The pixel is the host's background, so the later composition ran without the destroyed
    // control.
    EXPECT_EQ(host.pixel(50, 50), host.background());   // recomposed without the control
}

// ---------------------------------------------------------------------------------------------
// Moving and resizing

TEST(ControlSetBounds, AsATable) {
    struct Case {
        const char* name;
        BoundsArgs args;
        Ex_RectF expected;
        // Only messages the control's class received are compared, in the order they arrived.
        std::vector<Word> events;   // what the class receives
    };
    // Each case starts from 10,10,50,40. A size change sends Ex_MsgResized, WM_PAINT and
    // Ex_MsgMoved in that order, a move alone sends only Ex_MsgMoved, and unchanged values send
    // nothing.
    const Case cases[] = {
        {"nothing given", area(std::nullopt, std::nullopt), {10, 10, 50, 40}, {}},
        {"the same values", area(10, 10, 50, 40), {10, 10, 50, 40}, {}},
        {"a pure move", area(20, std::nullopt), {20, 10, 50, 40}, {Ex_MsgMoved}},
        {"a resize", area(std::nullopt, std::nullopt, 60, 45), {10, 10, 60, 45},
         {Ex_MsgResized, WM_PAINT, Ex_MsgMoved}},
        {"move and resize", area(0, 5, 30, 40), {0, 5, 30, 40}, {Ex_MsgResized, WM_PAINT, Ex_MsgMoved}},
        {"redraw 0 only notifies", area(30, 30, std::nullopt, std::nullopt, false), {30, 30, 50, 40},
         {Ex_MsgMoved}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestHost host;
        Handle c = host.add(10, 10, 50, 40);
        // Pumps and clears the log so the events from creation are not counted against the case.
        pump();
        log().clear();
        control::setBounds(c, k.args);
        const Ex_RectF& b = *object(c)->bounds;
        EXPECT_FLOAT_EQ(b.x, k.expected.x);
        EXPECT_FLOAT_EQ(b.y, k.expected.y);
        EXPECT_FLOAT_EQ(b.width, k.expected.width);
        EXPECT_FLOAT_EQ(b.height, k.expected.height);
        EXPECT_EQ(messagesOf(c), k.events);
        // In resize cases, Ex_MsgResized carries the new width and height, and the following
        // WM_PAINT carries the new width. The bitmap is rebuilt at the new width, for example 60
        // in "a resize".
        if (countOf(c, Ex_MsgResized)) {
            const Entry& resized = log()[0];
            EXPECT_EQ(resized.wParam, static_cast<Word>(k.expected.width));
            EXPECT_EQ(resized.lParam, static_cast<Word>(k.expected.height));
            EXPECT_EQ(log()[1].wParam, static_cast<Word>(k.expected.width));   // WM_PAINT's size
            UINT w = 0;
            gp::GdipGetImageWidth(object(c)->bitmap, &w);
            EXPECT_EQ(w, static_cast<UINT>(k.expected.width));
        }
        // Whenever something changed, previousBounds holds the starting rectangle, with x 10 and
        // width 50.
        if (!k.events.empty()) {
            EXPECT_FLOAT_EQ(object(c)->previousBounds->x, 10);
            EXPECT_FLOAT_EQ(object(c)->previousBounds->width, 50);
        }
    }
}

TEST(ControlSetBounds, RecomposesTheOldAndTheNewPlace) {
    TestHost host;
    Handle c = host.add(10, 10, 30, 30, true, 0xFF0000FF);
    pump();
    ASSERT_EQ(host.pixel(20, 20) & 0xFFFFFF, 0x0000FFu);
    // No pump follows the move, so setBounds itself recomposed both the old place, now background,
    // and the new place, now blue.
    control::setBounds(c, area(100, 100));
    EXPECT_EQ(host.pixel(20, 20), host.background());
    EXPECT_EQ(host.pixel(110, 110) & 0xFFFFFF, 0x0000FFu);
}

TEST(ControlSetBounds, DescendantsMoveWithTheControlTruncated) {
    TestHost host;
    // The parent is built and created by hand so its x can be fractional, 10.5.
    Handle parent = host.build();
    const Ex_RectF r{10.5f, 10, 100, 100};
    control::ControlOptions shown;
    shown.visible = true;
    control::createControl(parent, host.window(), &r, CtlPicture, &shown);
    Handle child = host.add(parent, 15, 15, 10, 10);
    Handle grandchild = host.add(child, 17, 16, 5, 5);
    // Descendants are shifted by the negated difference: child 15 − (−9) = 24 and 15 − (−5) = 20,
    // grandchild 17 → 26 and 16 → 21. Half a pixel of the parent's move is lost to truncation, and
    // sizes stay the same.
    control::setBounds(parent, area(20, 15));   // dx = trunc(10.5 - 20) = -9, dy = -5
    EXPECT_FLOAT_EQ(object(child)->bounds->x, 24);
    EXPECT_FLOAT_EQ(object(child)->bounds->y, 20);
    EXPECT_FLOAT_EQ(object(grandchild)->bounds->x, 26);
    EXPECT_FLOAT_EQ(object(grandchild)->bounds->y, 21);
    EXPECT_FLOAT_EQ(object(child)->bounds->width, 10);
}

TEST(ControlSetBounds, NeverWaitsForAHostThatCannotAnswer) {
    TestHost host;
    Handle c = host.add(10, 10, 20, 20);
    // A busy host answers 0; the busy phase repaints everything when it ends.
    host.host()->busy = 1;
    log().clear();
    // Even with the host marked busy, the move stores the rectangle and sends Ex_MsgMoved once
    // without waiting.
    control::setBounds(c, area(40, 40));
    EXPECT_EQ(countOf(c, Ex_MsgMoved), 1);
    host.host()->busy = 0;
    // Built but not created: stores the rectangle and tells nobody.
    Handle built = host.build();
    control::setBounds(built, area(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(object(built)->bounds->height, 4);
    EXPECT_TRUE(messagesOf(built).empty());
    // A window whose host has left it: the rectangle is stored and nobody is asked to move it.
    control::setBounds(c, area(50, 50));
    // Removing the property makes the window appear to have no host, and it is put back before
    // teardown so the host is still found.
    RemovePropW(host.window(), kHostProperty);
    log().clear();
    control::setBounds(c, area(60, 60));
    SetPropW(host.window(), kHostProperty, host.handle());
    // The rectangle still changed to 60, but no Ex_MsgMoved was sent.
    EXPECT_FLOAT_EQ(object(c)->bounds->x, 60);
    EXPECT_EQ(countOf(c, Ex_MsgMoved), 0);
}

TEST(ControlSetBounds, CoordinateAccessorsSetOneValue) {
    TestHost host;
    Handle c = host.add(10.9f, 20, 30, 40);
    // The accessor truncates: 10.9 reads as 10.
    EXPECT_EQ(control::left(c), 10);
    log().clear();
    // Setting only the width to 35 sends the full resize sequence and stores x as the truncated
    // 10.
    EXPECT_EQ(control::width(c, 35, 1), 35);
    EXPECT_EQ(messagesOf(c), (std::vector<Word>{Ex_MsgResized, WM_PAINT, Ex_MsgMoved}));
    EXPECT_FLOAT_EQ(object(c)->bounds->x, 10);   // the others are taken truncated
    log().clear();
    // Setting top to its current value of 20 sends nothing.
    EXPECT_EQ(control::top(c, 20, 1), 20);
    EXPECT_TRUE(log().empty());
    // bounds returns a separate copy that the caller must release.
    Ex_RectF* copy = control::bounds(c);
    EXPECT_FLOAT_EQ(copy->width, 35);
    rt::release(copy);
}

// ---------------------------------------------------------------------------------------------
// Events

TEST(ControlEvents, TheClassAnswersFirstAndSubscribersFollow) {
    TestHost host;
    Handle parent = host.add(0, 0, 100, 100);
    Handle c = host.add(parent, 10, 10, 20, 20);
    Handle top = host.add(200, 0, 20, 20);
    // The class's answer is what sendEvent returns, even though a subscriber runs after it.
    static_cast<RecordingControl*>(*c)->answer = 42;
    control::subscribe(c, kTestEvent, op(&recordSubscriberWithParent));
    control::subscribe(top, kTestEvent, op(&recordSubscriber));
    log().clear();
    EXPECT_EQ(control::sendEvent(c, kTestEvent, 7, 8), 42);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_FALSE(log()[0].subscriber);
    EXPECT_EQ(log()[0].wParam, 7);
    EXPECT_TRUE(log()[1].subscriber);
    // Traced with the parent: the subscriber's first argument is the parent handle, not the
    // event's own wParam of 7.
    EXPECT_EQ(log()[1].wParam, reinterpret_cast<Word>(parent));   // the parent comes first
    log().clear();
    // top's class gives -1, and that value is returned. With no parent, the subscriber receives
    // the event's own wParam, 7.
    EXPECT_EQ(control::sendEvent(top, kTestEvent, 7, 8), -1);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[1].wParam, 7);   // no parent: (control, message, wParam, lParam)
}

TEST(ControlEvents, SubscribingAgainReplacesAndANewEventIsAppended) {
    TestHost host;
    Handle c = host.add(0, 0, 10, 10);
    control::subscribe(c, 513, op(&recordSubscriber));
    control::subscribe(c, 514, op(&recordSubscriber));
    // Subscribing 513 again replaces its routine in the first slot instead of adding a third
    // entry; 514 stays second.
    control::subscribe(c, 513, op(&recordSubscriberWithParent));
    const Ex_HandlerTable* table = object(c)->handlers;
    ASSERT_EQ(table->count, 2);
    EXPECT_EQ(table->entries[0].event, 513);
    EXPECT_EQ(table->entries[0].routine, op(&recordSubscriberWithParent));
    EXPECT_EQ(table->entries[1].event, 514);
}

TEST(ControlEvents, PostedEventsArriveThroughTheMessageLoop) {
    TestHost host;
    Handle c = host.add(0, 0, 10, 10);
    log().clear();
    // postEvent only queues, so nothing is logged until the pump dispatches it.
    EXPECT_NE(control::postEvent(c, kTestEvent, 1, 2), 0);
    EXPECT_TRUE(messagesOf(c).empty());
    pump();
    EXPECT_EQ(messagesOf(c), (std::vector<Word>{kTestEvent}));
}

TEST(ControlEvents, EveryEventBlockIsFreedWhateverBecameOfItsTarget) {
    constexpr int kEvents = 40;
    {   // whatever a first host makes once for the whole process is made before the count
        // A first host and one posted event make any one-time allocations before the baseline, so
        // they are not counted as leaks.
        TestHost warm;
        control::postEvent(warm.add(0, 0, 10, 10), kTestEvent, 0, 0);
        pump();
    }
    // All three scenarios below allow at most 2 blocks above this baseline after posting 40 events
    // each.
    const int before = rawBlocksInUse();
    {   // the window goes before the posted events are handled
        TestHost host;
        Handle c = host.add(0, 0, 10, 10);
        for (int i = 0; i < kEvents; ++i) control::postEvent(c, kTestEvent, i, 0);
        // The window goes while 40 events are still queued; none reaches the control, and their
        // blocks must still be freed.
        DestroyWindow(host.window());
        pump();
        EXPECT_EQ(countOf(c, kTestEvent), 0);
    }
    EXPECT_LE(rawBlocksInUse(), before + 2);
    {   // the control goes before they are handled
        TestHost host;
        Handle c = host.add(0, 0, 10, 10);
        for (int i = 0; i < kEvents; ++i) control::postEvent(c, kTestEvent, i, 0);
        control::destroy(c);
        pump();
    }
    EXPECT_LE(rawBlocksInUse(), before + 2);
    {   // nothing to deliver to: a control never created, a window without a host
        TestHost host;
        Handle built = host.build();
        Handle c = host.add(0, 0, 10, 10);
        RemovePropW(host.window(), kHostProperty);
        // With no created control, or no host on the window, both postEvent and sendEvent return 0
        // and must not keep a block.
        for (int i = 0; i < kEvents; ++i) {
            EXPECT_EQ(control::postEvent(built, kTestEvent, i, 0), 0);
            EXPECT_EQ(control::sendEvent(built, kTestEvent, i, 0), 0);
            EXPECT_EQ(control::postEvent(c, kTestEvent, i, 0), 0);
            EXPECT_EQ(control::sendEvent(c, kTestEvent, i, 0), 0);
        }
        SetPropW(host.window(), kHostProperty, host.handle());
    }
    EXPECT_LE(rawBlocksInUse(), before + 2);
    // The measure itself sees blocks that are kept.
    std::vector<void*> kept;
    // Keeps 40 blocks of 24 bytes to show that the counter rises by at least 40, so the earlier
    // bounds could detect a leak.
    for (int i = 0; i < kEvents; ++i) kept.push_back(allocRawMemory(24));
    EXPECT_GE(rawBlocksInUse(), before + kEvents);
    for (void* block : kept) freeRawMemory(block);
}

TEST(ControlEvents, APostedEventNeverReachesADestroyedControl) {
    TestHost host;
    Handle c = host.add(0, 0, 10, 10);
    // The event is queued before destroy and dispatched after it, and it must not be delivered.
    control::postEvent(c, kTestEvent, 1, 0);
    control::destroy(c);
    log().clear();
    pump();
    EXPECT_EQ(countOf(c, kTestEvent), 0);
}

TEST(ControlEvents, VisibilityDisablingAndAlpha) {
    TestHost host;
    Handle c = host.add(0, 0, 10, 10);
    pump();
    log().clear();
    // Showing an already visible control sends nothing and queues no invalidation.
    control::visible(c, 1, 1);   // already visible
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(invalidationPending(host.window()));
    control::visible(c, 0, 1);
    EXPECT_EQ(messagesOf(c), (std::vector<Word>{Ex_MsgHidden}));
    EXPECT_TRUE(invalidationPending(host.window()));
    pump();
    control::visible(c, 1, 1);
    pump();
    log().clear();

    // Disabling an unfocused control sends Ex_MsgQueryFocus and Ex_MsgMouseLeave, but no
    // focus-out.
    control::disabled(c, 1, 1);   // not focused: no focus-out
    pump();   // the recomposition then asks the disabled control for its alpha
    EXPECT_EQ(messagesOf(c),
              (std::vector<Word>{Ex_MsgQueryFocus, Ex_MsgMouseLeave, Ex_MsgDisabledAlpha}));
    // With c marked focused, changing disabled back to 0 clears the host's focus and sends
    // Ex_MsgFocusOut between the other two messages.
    host.host()->focusedControl = c;
    log().clear();
    control::disabled(c, 0, 1);
    EXPECT_EQ(host.host()->focusedControl, nullptr);
    pump();
    EXPECT_EQ(messagesOf(c), (std::vector<Word>{Ex_MsgQueryFocus, Ex_MsgFocusOut, Ex_MsgMouseLeave}));

    log().clear();
    // The new alpha of 100 is returned and reported in Ex_MsgAlphaChanged's lParam. With these
    // arguments, no recomposition is queued.
    EXPECT_EQ(control::alpha(c, 100, 1, 0, 1), 100);
    ASSERT_EQ(messagesOf(c), (std::vector<Word>{Ex_MsgAlphaChanged}));
    EXPECT_EQ(log()[0].lParam, 100);
    EXPECT_FALSE(invalidationPending(host.window()));
}

TEST(ControlEvents, TheClassDecidesTheFocusQuestion) {
    TestHost host;
    Handle c = host.add(0, 0, 10, 10);
    host.host()->focusedControl = c;
    // RecordingControl's focusAnswer is -1 here, so the host's focusedControl decides and the
    // answer is 1.
    EXPECT_EQ(control::hasFocus(c), 1);   // -1: the host decides
    static_cast<RecordingControl*>(*c)->focusAnswer = 0;
    // A class answer of 0 overrides the host even though c is still the focused control.
    EXPECT_EQ(control::hasFocus(c), 0);
}

// ---------------------------------------------------------------------------------------------
// Walks over a list whose control is released while it hears of something

// The subscriber of the walk tests: it releases the control it is told about (its variable is then
// empty), after destroying it when told so, as an owner that lets go of a control properly does.
bool destroyBeforeRelease = false;
// Destroys only when the flag is set, then releases, so one routine covers both ways an owner can
// let go.
void releaseTheControl(Handle control, Word, Word, Word) {
    if (destroyBeforeRelease) control::destroy(control);
    releaseObject(control);
}

// Three controls side by side; the middle one releases itself when it hears of an event that the
// composition or the full repaint sends it while they walk the list. The walk goes on to the later
// sibling, and the window goes on composing and handling the mouse.
TEST(ControlWalks, AControlReleasedWhileTheWalkTellsItSomethingEndsNothing) {
    // The two walks are the dirty-rectangle composition and the full repaint, and each case picks
    // one of them.
    enum class Walk { Composition, FullRepaint };
    struct Case {
        const char* name;
        Walk walk;
        Word event;
        bool disabled, inTransition;
    };
    const Case cases[] = {
        {"composition, disabled alpha", Walk::Composition, Ex_MsgDisabledAlpha, true, false},
        {"composition, transition frame", Walk::Composition, Ex_MsgDrawTransition, false, true},
        {"full repaint, background changed", Walk::FullRepaint, Ex_MsgBackgroundChanged, false, false},
        {"full repaint, disabled alpha", Walk::FullRepaint, Ex_MsgDisabledAlpha, true, false},
    };
    // Green and red let the first and later controls be told apart by pixel; the middle one is
    // blue.
    constexpr std::uint32_t kGreen = 0x00FF00, kRed = 0xFF0000;
    for (const Case& k : cases) {
        for (bool destroyFirst : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (destroyFirst ? ", destroyed and released" : ", released"));
            destroyBeforeRelease = destroyFirst;
            TestHost host;
            Handle first = host.add(20, 20, 40, 40, true, 0xFF000000 | kGreen);
            Handle middle = host.add(80, 20, 40, 40, true, 0xFF0000FF);
            Handle later = host.add(140, 20, 40, 40, true, 0xFF000000 | kRed);
            pump();
            // Setting disabled, or an active transition of 4 steps at step 1, is what makes the
            // walk send the middle control the subscribed event.
            object(middle)->disabled = k.disabled ? 1 : 0;
            if (k.inTransition) {
                object(middle)->transitionPeriod = 60;
                object(middle)->transitionSteps = 4;
                object(middle)->transitionStep = 1;
            }
            control::subscribe(middle, k.event, op(&releaseTheControl));
            const Ex_RectF whole{0, 0, 400, 300};
            // Composes the whole 400 by 300 area in one call, which walks every top-level control.
            const auto composeAll = [&] {
                blitDirtyRect(host.window(), whole, host.handle(), host.host()->bufferGraphics, true);
            };
            if (k.walk == Walk::Composition)
                composeAll();
            else
                paintAll(host.handle(), nullptr, 0, 0, 0, 0, 1, 0, 1);

            // The subscriber emptied the middle variable during the walk, so the pixel checks
            // below show what the walk did after that.
            ASSERT_EQ(*middle, nullptr) << "the subscriber released the control";
            // The three checks sample inside each control: 40 is inside 20 to 60, 100 inside 80 to
            // 120, and 160 inside 140 to 180.
            EXPECT_EQ(host.pixel(40, 40) & 0xFFFFFF, kGreen);
            EXPECT_EQ(host.pixel(100, 40), host.background()) << "the released control is not drawn";
            EXPECT_EQ(host.pixel(160, 40) & 0xFFFFFF, kRed) << "the later sibling is drawn in the same walk";

            // The window goes on: the mouse over each control (hit tests and the host's own walks)
            // and a further composition of the whole window.
            for (int x : {40, 100, 160}) SendMessageW(host.window(), WM_MOUSEMOVE, 0, MAKELPARAM(x, 40));
            pump();
            composeAll();
            EXPECT_EQ(host.pixel(40, 40) & 0xFFFFFF, kGreen);
            // Only a destroyed control is unlinked, so the list becomes first then later and
            // hovering at 160 finds later.
            if (destroyFirst) {
                // Destroyed, it left the list: the later sibling is still reached, by every walk.
                EXPECT_EQ(host.pixel(160, 40) & 0xFFFFFF, kRed);
                EXPECT_EQ(listOf(host.host()->firstChild, host.host()->lastChild),
                          (std::vector<Handle>{first, later}));
                SendMessageW(host.window(), WM_MOUSEMOVE, 0, MAKELPARAM(160, 40));
                EXPECT_EQ(host.host()->hoveredControl, later);
            }
            // Released without being destroyed, it stays in the list as an empty variable, where the
            // walks of the list end. Closing the window destroys the controls before it, whose links
            // name it, and the host still lets go of everything the window gave it.
            host.closeAndExpectDetached();
        }
    }
    // Restores the flag so no later test inherits the last setting of the loop.
    destroyBeforeRelease = false;
}

// ---------------------------------------------------------------------------------------------
// Transitions and the paint protocol

TEST(ControlTransition, RunsItsStepsToOneEnd) {
    TestHost host;
    Handle c = host.add(10, 10, 40, 40, true, 0xFF00FF00);
    pump();
    // The transition takes effect on the next redraw: the colour change and requestRedraw that
    // follow start it.
    control::transition(c, 4, 1, 20, 1);
    static_cast<RecordingControl*>(*c)->colour = 0xFFFF0000;
    log().clear();
    control::requestRedraw(c);
    // The snapshot keeps the old look while the steps blend toward the new one.
    EXPECT_NE(object(c)->snapshot, nullptr);   // the old look
    EXPECT_EQ(countOf(c, Ex_MsgTransitionStart), 1);
    // Starts at 0 so that each change of transitionStep seen after a dispatched message is
    // appended.
    std::vector<int> steps{0};
    // Waits at most two seconds. The signed cast of end minus now stays correct even if
    // GetTickCount wraps past 2^32 during the wait.
    const DWORD end = GetTickCount() + 2000;
    while (countOf(c, Ex_MsgTransitionEnd) == 0 && static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        // Zero means WM_QUIT and -1 means an error; either ends the wait early.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        DispatchMessageW(&msg);
        if (steps.back() != object(c)->transitionStep) steps.push_back(object(c)->transitionStep);
    }
    // A short extra pump lets the final plain composition after the end message happen.
    pumpFor(100);
    EXPECT_EQ(countOf(c, Ex_MsgTransitionEnd), 1);
    EXPECT_EQ(object(c)->transitionStep, 0);
    EXPECT_EQ(object(c)->snapshot, nullptr);
    EXPECT_EQ(host.pixel(30, 30) & 0xFFFFFF, 0xFF0000u);   // the new look, composed plainly
    // With 4 steps, the observed steps are 1, 2 and 3 and then back to 0, and the end message
    // comes once.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST(ControlTransition, SuspendedRedrawTellsTheHostNothing) {
    TestHost host;
    Handle c = host.add(10, 10, 40, 40, true, 0xFF00FF00);
    pump();
    control::transition(c, 4, 1, 20, 1);
    // With redraw suspended, requestRedraw repaints the bitmap but starts no transition and tells
    // the window nothing.
    control::suspendRedraw(c);
    static_cast<RecordingControl*>(*c)->colour = 0xFFFF0000;
    log().clear();
    control::requestRedraw(c);
    EXPECT_EQ(countOf(c, Ex_MsgTransitionStart), 0);
    EXPECT_EQ(object(c)->snapshot, nullptr);
    EXPECT_EQ(host.pixel(30, 30) & 0xFFFFFF, 0x00FF00u);   // the bitmap changed, the window did not
    // Resuming alone does not recompose: after pumping, the window is still green.
    control::resumeRedraw(c);
    pumpFor(100);
    EXPECT_EQ(host.pixel(30, 30) & 0xFFFFFF, 0x00FF00u);
    // Turning the transition off makes the next requestRedraw show red at once, without a pump.
    control::transition(c, 0, 1);
    control::requestRedraw(c);
    EXPECT_EQ(host.pixel(30, 30) & 0xFFFFFF, 0xFF0000u);
}

TEST(ControlPaint, ANotCreatedControlHasNoPaintState) {
    TestHost host;
    Handle c = host.build();
    Ex_PaintState state{};
    // An uncreated control refuses to begin painting and leaves the state's graphics empty.
    EXPECT_FALSE(beginControlPaint(c, state, nullptr, true));
    EXPECT_EQ(state.graphics, nullptr);
    Handle created = host.add(5, 6, 30, 20);
    Ex_PaintState filled{};
    ASSERT_TRUE(beginControlPaint(created, filled));
    EXPECT_EQ(filled.window, host.window());
    EXPECT_EQ(filled.host, host.handle());
    EXPECT_EQ(filled.bufferGraphics, host.host()->bufferGraphics);
    // The paint rectangle is local to the control: x is 0 although the control sits at 5, and the
    // width is its own 30.
    EXPECT_FLOAT_EQ(filled.rect.x, 0);
    EXPECT_FLOAT_EQ(filled.rect.width, 30);
    // Each successful beginControlPaint is paired with endControlPaint on the same state.
    endControlPaint(created, filled);
}

}  // namespace
