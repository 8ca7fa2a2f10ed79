// Field and slot access by number, event dispatch to controls, the sibling-chain routines and
// binding, on small control objects built the way the layer builds them.
#include "ui_host/object_model.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/memory.h"
#include "ui_host/geometry.h"

namespace {

using ex::Handle;
using ex::Word;

// A control-shaped object: the table pointer and fields 1-40.
struct TestControl {
    // Word 0 is the slot table pointer, which is what getRecordField(h, 0) returns.
    ex::Operation* table;
    Word field[40];
    // Fields are numbered from 1, so (*c)[13] is field[12].
    Word& operator[](int n) { return field[n - 1]; }
};

// A global log, cleared in SetUp. Each entry is a name followed by its arguments in decimal.
std::vector<std::string> calls;
// For example, describe("down", {5, 513}) gives "down 5 513".
std::string describe(const char* who, std::initializer_list<Word> args) {
    std::string text = who;
    for (Word a : args) text.append(" ").append(std::to_string(a));
    return text;
}

// The first logged value is 1 when the layer passes the control's own handle as both handles. The
// result is -1 for message 7 and 100 + message otherwise, e.g. 613 for 513.
Word handleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam) {
    calls.push_back(describe("handle", {Word(self == control), message, wParam, lParam}));
    return message == 7 ? -1 : 100 + message;
}
// Subscribers record which form they were called in.
Word onDown(Word a, Word b, Word c, Word d, Word e) {
    calls.push_back(describe("down", {a, b, c, d, e}));
    return 0;
}
Word onDouble(Word a, Word b, Word c, Word d, Word e) {
    calls.push_back(describe("double", {a, b, c, d, e}));
    return 0;
}
Word onOther(Word a, Word b, Word c, Word d, Word e) {
    calls.push_back(describe("other", {a, b, c, d, e}));
    return 0;
}

// destroy (slot 7) unlinks the control from its list and zeroes its fields 1-28, as controls do.
Word destroyControl(Handle self) {
    // A handle is the address of a variable that holds the object.
    auto* c = static_cast<TestControl*>(*self);
    calls.push_back(describe("destroy", {(*c)[13]}));
    // Field 16 holds the previous sibling and field 17 the next.
    auto prev = reinterpret_cast<Handle>((*c)[16]);
    auto next = reinterpret_cast<Handle>((*c)[17]);
    if (prev) static_cast<TestControl*>(*prev)->operator[](17) = reinterpret_cast<Word>(next);
    if (next) static_cast<TestControl*>(*next)->operator[](16) = reinterpret_cast<Word>(prev);
    // Zeroing reaches field 17 too, so after destroy a control no longer points to its next
    // sibling.
    for (int n = 1; n <= 28; ++n) (*c)[n] = 0;
    return 0;
}

ex::ClassTable<41> controlClass{{nullptr, "TestControl"}, {}};
// This second class never gets a handleMessage slot.
ex::ClassTable<41> controlClassWithoutHandler{{nullptr, "TestControlWithoutHandler"}, {}};

struct ControlRoutines : ::testing::Test {
    void SetUp() override {
        // Slots are refilled before every test because tests overwrite them, as slot 3 is
        // overwritten later.
        calls.clear();
        controlClass.slots[ex::kSlotDestroy] = ex::op(&destroyControl);
        controlClass.slots[ex::kSlotHandleMessage] = ex::op(&handleMessage);
        controlClassWithoutHandler.slots[ex::kSlotDestroy] = ex::op(&destroyControl);
    }
    void TearDown() override {
        // Only variables that still hold an object are released.
        for (void*& v : variables)
            if (v) ex::releaseObject(&v);
        // The tables came from allocRawMemory, so they go back through freeRawMemory.
        for (ex::Ex_HandlerTable* t : tables) ex::freeRawMemory(t);
    }
    // A control of the type in its own variable (its handle stays valid for the whole test).
    Handle control(int type, ex::ClassTable<41>& table = controlClass) {
        variables.push_back(ex::buildObject<TestControl>(table));
        // The handle is the address of the deque element; push_back on a deque leaves existing
        // elements in place.
        Handle h = &variables.back();
        (*obj(h))[2] = reinterpret_cast<Word>(h);
        (*obj(h))[13] = type;
        return h;
    }
    static TestControl* obj(Handle h) { return static_cast<TestControl*>(*h); }
    // Links the controls as one sibling list (fields 16/17).
    static void chain(std::initializer_list<Handle> list) {
        // Each control is linked to the one before it; the two ends keep the zero they were built
        // with in fields 16 and 17.
        Handle prev = nullptr;
        for (Handle h : list) {
            if (prev) {
                (*obj(prev))[17] = reinterpret_cast<Word>(h);
                (*obj(h))[16] = reinterpret_cast<Word>(prev);
            }
            prev = h;
        }
    }
    using Subscriptions = std::vector<std::pair<int, ex::Operation>>;
    void subscribe(Handle h, const Subscriptions& pairs) {
        auto* table = static_cast<ex::Ex_HandlerTable*>(ex::allocRawMemory(ex::handlerTableBytes(pairs.size())));
        ASSERT_NE(table, nullptr);
        // Entries keep the given order, so dispatch meets the first-listed match first.
        for (auto [event, routine] : pairs) table->entries[table->count++] = {ex::Int32Field(event), routine};
        // Each call installs a new table in field 9; earlier tables are kept here and freed in
        // TearDown.
        tables.push_back(table);
        (*obj(h))[9] = reinterpret_cast<Word>(table);
    }
    std::deque<void*> variables;   // deque: handles (element addresses) stay put
    std::vector<ex::Ex_HandlerTable*> tables;
};

Word weighted(Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7, Word a8, Word a9, Word a10) {
    // Argument n counts n times its value, so each position is identifiable: all ones give 55 and
    // a10 = 1 alone gives 10.
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10;
}
Word methodWeighted(Handle self, Word a1, Word a2, Word a3, Word a4, Word a5, Word a6, Word a7, Word a8,
                    Word a9) {
    // A non-null self adds 1000; the nine arguments take weights 1 to 9, so all ones give 45.
    return (self ? 1000 : 0) + weighted(a1, a2, a3, a4, a5, a6, a7, a8, a9, 0);
}

TEST_F(ControlRoutines, FieldAndSlotAccessWithZeroHandleRules) {
    controlClass.slots[3] = ex::op(&methodWeighted);
    Handle h = control(2);
    // Field 0 is the class's slot table.
    EXPECT_EQ(ex::getRecordField(h, 0), reinterpret_cast<Word>(controlClass.slots));
    EXPECT_EQ(ex::getRecordField(h, 13), 2);
    ex::setRecordField(h, 40, -5);
    EXPECT_EQ((*obj(h))[40], -5);
    EXPECT_EQ(ex::getMethodAddress(h, 3), ex::op(&methodWeighted));
    // Arguments arrive in order behind the handle.
    EXPECT_EQ(ex::callMethod(h, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1), 1000 + 45);
    // Only the ninth argument is set, so the weighted sum is 9.
    EXPECT_EQ(ex::callMethod(h, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1), 1000 + 9);
    EXPECT_EQ(ex::callAddress(ex::op(&weighted), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), 10);
    // Arguments left out arrive as zero, so a1 = 1 alone gives 1.
    EXPECT_EQ(ex::callAddress(ex::op(&weighted), 1), 1);

    void* empty = nullptr;
    // A null handle and a handle to a null variable are both treated as zero handles.
    for (Handle zero : {Handle(nullptr), &empty}) {
        EXPECT_EQ(ex::getRecordField(zero, 0), 0);
        EXPECT_EQ(ex::getRecordField(zero, 13), 0);
        ex::setRecordField(zero, 13, 9);   // no access
        EXPECT_EQ(ex::getMethodAddress(zero, 3), nullptr);
        EXPECT_EQ(ex::callMethod(zero, 3, 1), 0);
        EXPECT_EQ(ex::getFirstChild(zero), nullptr);
        EXPECT_EQ(ex::dispatchControlEvent(zero, 513, 0, 0), 0);
    }
    // No write reached the empty variable.
    EXPECT_EQ(empty, nullptr);
    // controlClass never fills slot 5, so nothing is called and the result is 0.
    EXPECT_EQ(ex::callMethod(h, 5, 1), 0);   // empty slot: no call
    EXPECT_EQ(ex::callAddress(nullptr, 1), 0);
    // None of the calls above reached a slot routine.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControlRoutines, RecordCopiesAreSeparateBlocks) {
    const std::int32_t rect[4] = {1, -2, 3, 4};
    // The copy is a new block from the run time's allocator, released with rt::release below.
    auto* copy = static_cast<std::int32_t*>(ex::copyRectFromAddress(rect));
    ASSERT_NE(static_cast<const void*>(copy), static_cast<const void*>(rect));
    EXPECT_EQ(std::vector<std::int32_t>(copy, copy + 4), std::vector<std::int32_t>(rect, rect + 4));
    // A size copy takes only the first two integers.
    auto* size = static_cast<std::int32_t*>(ex::copySizeFromAddress(rect));
    EXPECT_EQ(size[0], 1);
    EXPECT_EQ(size[1], -2);
    Word variable = 5;
    // exchangeDword(new, address) returns the old value and stores the new one.
    EXPECT_EQ(ex::exchangeDword(8, &variable), 5);
    EXPECT_EQ(variable, 8);
    ex::freeRawMemory(nullptr);
    rt::release(copy);
    rt::release(size);
}

// A table of three slots followed by routines that record being called: a slot number beyond the
// table must never reach them.
int strayCalls = 0;
// The comma expression counts the call, then returns 55.
Word stray(Word, Word, Word, Word, Word) { return ++strayCalls, 55; }
// The layout puts 48 recording routines directly after a 3-slot table, so any read past the
// table's end would call stray and be counted.
struct ShortTableThenStrays {
    ex::ClassTable<3> table{{nullptr, "Short"}, {}};
    ex::Operation behind[48];
};

TEST_F(ControlRoutines, SlotsBeyondTheTableAndObjectsWithoutATableGiveZero) {
    // Static, so the table outlives the object built over it.
    static ShortTableThenStrays memory;
    for (ex::Operation& routine : memory.behind) routine = ex::op(&stray);
    strayCalls = 0;
    // The object carries this 3-slot table, so only slots inside it may be looked up.
    void* variable = ex::buildObject(sizeof(TestControl), memory.table.slots);
    Handle h = &variable;
    EXPECT_EQ(ex::getMethodAddress(h, 3), nullptr);
    EXPECT_EQ(ex::getMethodAddress(h, ex::kSlotHandleMessage), nullptr);
    EXPECT_EQ(ex::getMethodAddress(h, -1), nullptr);
    // The destroy slot lies past the table, so nothing is called.
    EXPECT_EQ(ex::callMethod(h, ex::kSlotDestroy), 0);
    // A handle of another class (a host's is shorter than a control's) reaching dispatch.
    EXPECT_EQ(ex::dispatchControlEvent(h, 513, 0, 0), 0);
    EXPECT_EQ(strayCalls, 0);
    // Release goes ahead even though the object's table has no destroy slot.
    ex::releaseObject(h);

    // A block whose word 0 was never set is freed without a call.
    void* bare = rt::allocate(sizeof(TestControl));
    EXPECT_EQ(ex::getMethodAddress(&bare, 0), nullptr);
    EXPECT_EQ(ex::callMethod(&bare, 0), 0);
    ex::releaseObject(&bare);
    // releaseObject clears the variable it was given.
    EXPECT_EQ(bare, nullptr);
}

TEST_F(ControlRoutines, RecordAndWordHelpersOnAddressZero) {
    EXPECT_EQ(ex::readDword(nullptr), 0);
    // storeDword returns the address it wrote to, or null when there is none.
    EXPECT_EQ(ex::storeDword(nullptr, 5), nullptr);
    EXPECT_EQ(ex::exchangeDword(5, nullptr), 0);
    EXPECT_EQ(ex::copyRectFromAddress(nullptr), nullptr);
    EXPECT_EQ(ex::copySizeFromAddress(nullptr), nullptr);
    Word word = 3;
    EXPECT_EQ(ex::storeDword(&word, -7), &word);
    EXPECT_EQ(ex::readDword(&word), -7);
}

TEST_F(ControlRoutines, DispatchCallsHandleMessageThenFirstMatchingSubscriber) {
    Handle parent = control(3);
    Handle child = control(2);
    // Handles are logged as numbers, so the expected lines embed their values.
    const Word p = reinterpret_cast<Word>(parent), c = reinterpret_cast<Word>(child);
    struct Case {
        const char* name;
        bool withParent;
        Subscriptions table;
        Word message, wParam;
        std::vector<std::string> expected;   // after the handleMessage line
    };
    const auto down = ex::op(&onDown), dbl = ex::op(&onDouble), other = ex::op(&onOther);
    // Subscribers receive (control, message, wParam, lParam, 0) without a parent, and (parent,
    // control, message, wParam, lParam) when field 3 names one.
    const Case cases[] = {
        {"plain button-down", false, {{513, down}, {515, dbl}}, 513, 1,
         {describe("down", {c, 513, 1, 9, 0})}},
        {"double-click press: first match only (513 listed first)", false, {{513, down}, {515, dbl}}, 513, 10086,
         {describe("down", {c, 513, 10086, 9, 0})}},
        {"double-click press: first match only (515 listed first)", false, {{515, dbl}, {513, down}}, 513, 10086,
         {describe("double", {c, 513, 10086, 9, 0})}},
        {"a real WM_LBUTTONDBLCLK reaches no 515 subscriber", false, {{515, dbl}}, 515, 0, {}},
        {"515 needs the double-click code", false, {{515, dbl}}, 513, 0, {}},
        {"no matching event", false, {{514, other}}, 513, 0, {}},
        {"parent first when there is one", true, {{0x2804, other}}, 0x2804, 2,
         {describe("other", {p, c, 0x2804, 2, 9})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        calls.clear();
        (*obj(child))[3] = k.withParent ? p : 0;
        // Each case installs its own handler table in field 9.
        subscribe(child, k.table);
        // The result is always handleMessage's 100 + message, whatever the subscribers did.
        EXPECT_EQ(ex::dispatchControlEvent(child, k.message, k.wParam, 9), 100 + k.message);
        // handleMessage is always logged first, with 1 for the same handle and lParam 9.
        std::vector<std::string> expected{describe("handle", {1, k.message, k.wParam, 9})};
        expected.insert(expected.end(), k.expected.begin(), k.expected.end());
        EXPECT_EQ(calls, expected);
    }
    // The handler's "not handled" (-1) is passed back as it is; subscribers still run.
    calls.clear();
    subscribe(child, {{7, other}});
    EXPECT_EQ(ex::dispatchControlEvent(child, 7, 0, 0), -1);
    // Two calls: handleMessage, then the subscriber to event 7.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ControlRoutines, DispatchWithoutHandleMessageSlotCallsNoSubscriber) {
    Handle h = control(2, controlClassWithoutHandler);
    subscribe(h, {{513, ex::op(&onDown)}});
    // Without a handleMessage slot the result is 0, and even matching subscribers are skipped.
    EXPECT_EQ(ex::dispatchControlEvent(h, 513, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
    // Without a handler table only the class sees the message.
    Handle plain = control(2);
    // 613 is 100 + 513 from handleMessage.
    EXPECT_EQ(ex::dispatchControlEvent(plain, 513, 0, 0), 613);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ControlRoutines, DestroyControlListReachesEveryControlOfASelfUnlinkingChain) {
    // Types 11 to 13 appear in the destroy log, which shows the order of the calls.
    Handle a = control(11), b = control(12), c = control(13);
    chain({a, b, c});
    // destroy zeroes field 17 of the control it runs on, so reaching all three means the walk
    // reads the next sibling before each destroy call.
    ex::destroyControlList(a);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy 11", "destroy 12", "destroy 13"}));
    for (Handle h : {a, b, c}) EXPECT_EQ((*obj(h))[17], 0);
    calls.clear();
    ex::destroyControlList(nullptr);
    EXPECT_TRUE(calls.empty());
}

struct FindControlByType : ControlRoutines {
    void SetUp() override {
        ControlRoutines::SetUp();
        // The parent has type 3; the children have types 3, 2, 4 and 2 in list order.
        parent = control(3);
        kids = {control(3), control(2), control(4), control(2)};
        chain({kids[0], kids[1], kids[2], kids[3]});
        (*obj(parent))[14] = reinterpret_cast<Word>(kids[0]);
        EXPECT_EQ(ex::getFirstChild(parent), kids[0]);
    }
    Handle parent;
    std::vector<Handle> kids;
};

TEST_F(FindControlByType, UnderAParentOrAfterAControl) {
    struct Case {
        const char* name;
        int after;   // index into kids, -1 none
        Word type;
        bool walk;
        int expected;   // index into kids, -1 none
    };
    const Case cases[] = {
        {"first child, any type without walking", -1, 2, false, 0},
        {"first button under the parent", -1, 2, true, 1},
        {"next button after the first", 1, 2, true, 3},
        {"after the last button there is none", 3, 2, true, -1},
        {"next sibling without walking, whatever its type", 1, 2, false, 2},
        {"no control of the type", -1, 20, true, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Handle after = k.after >= 0 ? kids[k.after] : nullptr;
        // When a start control is given, the parent is passed null and the search begins at that
        // control's next sibling. Without walking, the first candidate is returned whatever its
        // type.
        EXPECT_EQ(ex::findControlByType(nullptr, k.after >= 0 ? nullptr : parent, after, k.type, k.walk),
                  k.expected >= 0 ? kids[k.expected] : nullptr);
    }
    // A fresh control has 0 in field 14, so there is nothing to find.
    EXPECT_EQ(ex::findControlByType(nullptr, control(3), nullptr, 2, false), nullptr);   // no children
}

TEST_F(FindControlByType, AmongTheTopLevelControlsOfTheWindowsHost) {
    // A plain STATIC window without the property has no host.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ex::findControlByType(window, nullptr, nullptr, 2, true), nullptr);   // no host
    // The host block has 65 words, and only kHostFirstChild is filled.
    void* host = rt::allocate(65 * sizeof(Word));
    static_cast<Word*>(host)[ex::kHostFirstChild] = reinterpret_cast<Word>(kids[0]);
    // The property stores the address of the host variable, so the host is reached through a
    // handle just like a control.
    SetPropW(window, L"Ex_Wnd_Control", &host);
    ASSERT_EQ(ex::findHostOfWindow(window), &host);
    // Walking from the host's first child finds the type-4 kids[2]; without walking, the first
    // child itself is returned.
    EXPECT_EQ(ex::findControlByType(window, nullptr, nullptr, 4, true), kids[2]);
    EXPECT_EQ(ex::findControlByType(window, nullptr, nullptr, 4, false), kids[0]);
    // The property is removed before the window and the host block go away.
    RemovePropW(window, L"Ex_Wnd_Control");
    DestroyWindow(window);
    rt::release(host);
}

TEST_F(ControlRoutines, BindingParksAndRestoresTheVariablesObject) {
    Handle button = control(2);
    void* const buttonObject = *button;
    int someObject = 0;
    void* variable = &someObject;
    // Binding swaps the objects: the variable now holds the button's object, and field 25 keeps
    // the object the variable held before.
    EXPECT_EQ(ex::bindObjectToControl(button, &variable), 1);
    EXPECT_EQ(variable, buttonObject);
    EXPECT_EQ((*obj(button))[25], reinterpret_cast<Word>(&someObject));
    // The bound variable reaches the control's object.
    EXPECT_EQ(ex::getRecordField(&variable, 13), 2);
    // Unbinding puts the object from field 25 back into the variable.
    ex::unbindObjectFromControl(button, &variable);
    EXPECT_EQ(variable, &someObject);
    EXPECT_EQ((*obj(button))[25], reinterpret_cast<Word>(&someObject));   // the field keeps it

    void* empty = nullptr;
    // A null control, a control variable holding null, or a null variable each return 0 and leave
    // the variable unchanged.
    EXPECT_EQ(ex::bindObjectToControl(nullptr, &variable), 0);
    EXPECT_EQ(ex::bindObjectToControl(&empty, &variable), 0);
    EXPECT_EQ(ex::bindObjectToControl(button, nullptr), 0);
    EXPECT_EQ(variable, &someObject);
    ex::unbindObjectFromControl(nullptr, &variable);
    EXPECT_EQ(variable, &someObject);
}

}  // namespace
