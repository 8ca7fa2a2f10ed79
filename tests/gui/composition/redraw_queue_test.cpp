// The redraw queue on a host without a window: which rectangles are composed, in which order, when a
// request arrives during a flush, and what a clear or an unknown mode does. The order of composition
// is read from the controls consulted (each rectangle holds one disabled control, which is asked for
// its alpha when it is drawn).
#include "host_fixture.h"

namespace {

using namespace comptest;

class RedrawQueue : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 4; ++id) {
            Handle c = controls.add(id, rects[id], kRed);
            Controls::of(c).disabled = 1;
            Controls::test(c).answer = 0;   // drawn at full alpha
        }
    }
    void add(int id, std::int32_t mode) { addToRedrawQueue(host.queue(), &rects[id], mode); }
    static std::vector<int> order() { return Controls::consulted(Ex_MsgDisabledAlpha); }
    std::size_t queued() { return rt::arrayCount(host.queueRecord().entries); }
    std::uint32_t pixelOf(int id) { return host.buffer.at(int(rects[id].x) + 10, 10); }

    HostSurfaces host{200, 100, kBlue};
    Controls controls{host};
    Ex_RectF rects[5] = {{}, {0, 0, 20, 20}, {40, 0, 20, 20}, {80, 0, 20, 20}, {120, 0, 20, 20}};
};

TEST_F(RedrawQueue, RequestsMadeDuringAFlushAreHandledByItAndOneInFrontComesNext) {
    Word idleDuring = -1;
    onConsulted[1] = [&](const Consultation&) {
        add(2, RedrawAppend);
        add(3, RedrawInFront);
        idleDuring = isRedrawQueueIdle(host.queue());
    };
    add(1, RedrawAppend);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(idleDuring, 0);
    EXPECT_EQ(isRedrawQueueIdle(host.queue()), 1);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(pixelOf(2), kRed);
    EXPECT_EQ(pixelOf(3), kRed);
    EXPECT_EQ(pixelOf(4), kBlue);
}

TEST_F(RedrawQueue, AtOnceComposesImmediatelyAlsoInsideAFlush) {
    onConsulted[1] = [&](const Consultation&) {
        add(2, RedrawAppend);
        add(4, RedrawAtOnce);
        EXPECT_EQ(order(), (std::vector<int>{1, 4})) << "composed before the call returned";
        EXPECT_EQ(queued(), 1u) << "nothing of it queued";
    };
    add(1, RedrawAppend);
    EXPECT_EQ(order(), (std::vector<int>{1, 4, 2}));

    consultations.clear();
    onConsulted.clear();
    add(3, RedrawAtOnce);
    EXPECT_EQ(order(), std::vector<int>{3});
    EXPECT_EQ(queued(), 0u);
}

TEST_F(RedrawQueue, UnknownModeQueuesNothingAndOnlyFlushesWhatIsQueued) {
    onConsulted[1] = [&](const Consultation&) { add(2, 7); };
    add(1, RedrawAppend);
    EXPECT_EQ(order(), std::vector<int>{1});

    // An entry already waiting in an idle queue is composed by the flush that an unknown mode starts.
    consultations.clear();
    auto* waiting = static_cast<Ex_RedrawEntry*>(rt::allocate(sizeof(Ex_RedrawEntry)));
    waiting->rect = static_cast<Ex_RectF*>(copyRectFromAddress(&rects[4]));
    rt::arrayAppend(host.queueRecord().entries, reinterpret_cast<std::intptr_t>(waiting));
    add(3, -1);
    EXPECT_EQ(order(), std::vector<int>{4});
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(pixelOf(3), kBlue);
}

TEST_F(RedrawQueue, ClearDuringAFlushDropsTheRestAndTheQueueGoesOn) {
    onConsulted[1] = [&](const Consultation&) {
        add(2, RedrawAppend);
        add(3, RedrawInFront);
        clearRedrawQueue(host.queue());
        add(4, RedrawAppend);   // queued after the clear: still handled by the running flush
    };
    add(1, RedrawAppend);
    EXPECT_EQ(order(), (std::vector<int>{1, 4}));
    EXPECT_EQ(isRedrawQueueIdle(host.queue()), 1);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(pixelOf(2), kBlue);

    consultations.clear();
    onConsulted.clear();
    add(2, RedrawAppend);
    EXPECT_EQ(order(), std::vector<int>{2});
    EXPECT_EQ(pixelOf(2), kRed);
}

TEST_F(RedrawQueue, BusyHostConsumesRequestsWithoutDrawing) {
    host.host().busy = 1;
    add(1, RedrawAppend);
    add(2, RedrawAtOnce);
    EXPECT_EQ(order(), std::vector<int>{});
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(pixelOf(1), kBlue);
    EXPECT_EQ(pixelOf(2), kBlue);
}

TEST_F(RedrawQueue, QueueKeepsItsOwnCopyOfTheRectangle) {
    onConsulted[1] = [&](const Consultation&) {
        add(2, RedrawAppend);
        rects[2] = rects[4];   // the caller's record changes before the entry is handled
    };
    const Ex_RectF second = rects[2];
    add(1, RedrawAppend);
    rects[2] = second;
    EXPECT_EQ(order(), (std::vector<int>{1, 2}));
}

}  // namespace
