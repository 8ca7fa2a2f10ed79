// The string-format wrapper: its slots by number, the accessors against GDI+, who owns the format.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "tests/support/gdiplus_environment.h"
#include "ui_controls/string_format.h"

namespace {

using namespace ex;
namespace gp = Gdiplus::DllExports;

// Tests a wrapper object around a GDI+ string format, reached both through numbered method slots
// with callMethod and through named helpers such as createFormat, formatAlignment and formatFlags.
// Each test builds a wrapper, creates a format or leaves it out, then compares the wrapper's
// answers with values read straight from GDI+ on the handle from slot 8 or formatHandleOf.
// Ownership runs through the ownsHandle field: a last create argument of 1 leaves the format to
// the test to delete, otherwise the wrapper's release deletes it. The environment is registered so
// gtest sets it up before any test runs.
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new qorv_test::GdiplusEnvironment);

// A wrapper built in place as the controls build it; released at the end of the scope.
struct Wrapper {
    // Every Wrapper uses the first revision's class table; only the module test builds one from
    // uiRevision2.
    void* object = buildStringFormat(uiRevision1);
    ~Wrapper() { releaseObject(&object); }
    // The API takes the address of the object pointer rather than the pointer itself.
    Handle handle() { return &object; }
    Ex_StringFormat* fields() { return static_cast<Ex_StringFormat*>(object); }
};

// If the GDI+ call fails, the expectation fails but the value-initialized alignment, 0, is still
// returned.
INT alignOf(Gdiplus::GpStringFormat* f) {
    Gdiplus::StringAlignment a{};
    EXPECT_EQ(gp::GdipGetStringFormatAlign(f, &a), Gdiplus::Ok);
    return a;
}

TEST(StringFormat, TablesOfBothRevisionsNameTheirModule) {
    // Table index 0 belongs to uiRevision1 and index 1 to uiRevision2.
    EXPECT_EQ(stringFormatClassTables[0].header.module, &uiRevision1);
    EXPECT_EQ(stringFormatClassTables[1].header.module, &uiRevision2);
    void* second = buildStringFormat(uiRevision2);
    EXPECT_EQ(moduleOf(second), &uiRevision2);
    releaseObject(&second);
}

// Each accessor through its slot number: the setter returns what it was given, the getter reads the
// setting back from GDI+, and the bare format carries it.
TEST(StringFormat, AccessorsBySlotNumberSetAndReadGdiplus) {
    struct Case {
        int slot;
        Word value;
        // Each reader brings a different GDI+ getter to one shape, an INT out-value, so a single
        // loop can check every slot.
        Gdiplus::Status (*read)(Gdiplus::GpStringFormat*, INT*);
    };
    const Case cases[] = {
        {4, 2, [](Gdiplus::GpStringFormat* f, INT* v) {
             Gdiplus::StringAlignment a{};
             auto s = gp::GdipGetStringFormatAlign(f, &a);
             *v = a;
             return s;
         }},
        {5, 3, [](Gdiplus::GpStringFormat* f, INT* v) {
             Gdiplus::StringTrimming t{};
             auto s = gp::GdipGetStringFormatTrimming(f, &t);
             *v = t;
             return s;
         }},
        {6, 1, [](Gdiplus::GpStringFormat* f, INT* v) { return gp::GdipGetStringFormatHotkeyPrefix(f, v); }},
        {7, 0x6C00, [](Gdiplus::GpStringFormat* f, INT* v) { return gp::GdipGetStringFormatFlags(f, v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Wrapper w;
        // Slot 3 creates the format; with a last argument of 1 it matches createFormat's
        // non-owning case, which is why the loop deletes the format itself.
        ASSERT_EQ(callMethod(w.handle(), 3, 0x1000, 0, 0, 1), 1);
        // A third argument of 1 sets the value, and 0 reads it, as on the next line.
        EXPECT_EQ(callMethod(w.handle(), c.slot, c.value, 1), c.value);
        EXPECT_EQ(callMethod(w.handle(), c.slot, 0, 0), c.value);
        INT stored = -1;
        // Slot 8 yields the raw GDI+ format, so the reader checks the setting actually reached
        // GDI+.
        auto* format = reinterpret_cast<Gdiplus::GpStringFormat*>(callMethod(w.handle(), 8));
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(c.read(format, &stored), Gdiplus::Ok);
        EXPECT_EQ(stored, c.value);
        gp::GdipDeleteStringFormat(format);   // created with owns = 0
    }
}

TEST(StringFormat, ReadingAFreshFormatGivesGdiplusDefaultsAndChangesNothing) {
    Wrapper w;
    // The last argument, 0, is the one that makes the wrapper the owner.
    ASSERT_EQ(createFormat(w.handle(), 0x1000, 0, 0, 0), 1);
    Gdiplus::GpStringFormat* reference = nullptr;
    ASSERT_EQ(gp::GdipCreateStringFormat(0x1000, 0, &reference), Gdiplus::Ok);
    Gdiplus::StringTrimming expected{};
    gp::GdipGetStringFormatTrimming(reference, &expected);
    gp::GdipDeleteStringFormat(reference);

    EXPECT_EQ(formatTrimming(w.handle(), 0, 0), expected);
    // A second read must give the same value, showing that the getter does not store anything.
    EXPECT_EQ(formatTrimming(w.handle(), 0, 0), expected);
    EXPECT_EQ(formatFlags(w.handle(), 0, 0), 0x1000);
    EXPECT_EQ(formatAlignment(w.handle(), 0, 0), 0);
    EXPECT_EQ(w.fields()->ownsHandle, 1);   // owns not given: the wrapper deletes it
}

TEST(StringFormat, NonOwningWrapperLeavesTheFormatAliveForTheTaker) {
    Gdiplus::GpStringFormat* taken = nullptr;
    {
        Wrapper w;
        ASSERT_EQ(createFormat(w.handle(), 0x1000, 0, 0, 1), 1);
        EXPECT_EQ(w.fields()->ownsHandle, 0);
        // The alignment 2 set here is read back from the taken handle after the wrapper is gone.
        formatAlignment(w.handle(), 2, 1);
        taken = formatHandleOf(w.handle());
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(alignOf(taken), 2);   // still a live format after the wrapper was released
    EXPECT_EQ(gp::GdipDeleteStringFormat(taken), Gdiplus::Ok);
}

TEST(StringFormat, OwningWrapperReplacesAndFinallyDeletesItsFormat) {
    Wrapper w;
    ASSERT_EQ(createFormat(w.handle(), 0x1000, 0, 0, 0), 1);   // owns not given: owning
    EXPECT_EQ(w.fields()->ownsHandle, 1);
    formatAlignment(w.handle(), 1, 1);
    // For an owner, a second create replaces the first format; the zeros read below come from the
    // new one.
    ASSERT_EQ(createFormat(w.handle(), 0, 0, 0, 0), 1);
    EXPECT_EQ(formatAlignment(w.handle(), 0, 0), 0);   // a new format, not the first one
    EXPECT_EQ(formatFlags(w.handle(), 0, 0), 0);
    releaseStringFormatMembers(w.object);
    EXPECT_EQ(w.fields()->formatHandle, nullptr);   // deleted and cleared: no second delete later
}

TEST(StringFormat, CloneOfAnOwnerGetsItsOwnFormatCloneOfANonOwnerShares) {
    Wrapper owner;
    createFormat(owner.handle(), 0x1000, 0, 1, 1);
    formatAlignment(owner.handle(), 2, 1);
    // The first owner is created with last argument 1, which in the other tests clears ownsHandle,
    // yet the clone is expected to own a separate format with the same alignment.
    void* copy = cloneStringFormat(owner.object);
    auto* c = static_cast<Ex_StringFormat*>(copy);
    EXPECT_EQ(c->table, owner.fields()->table);
    EXPECT_EQ(c->ownsHandle, 1);
    ASSERT_NE(c->formatHandle, nullptr);
    EXPECT_NE(c->formatHandle, owner.fields()->formatHandle);
    EXPECT_EQ(alignOf(c->formatHandle), 2);
    releaseObject(&copy);

    Wrapper borrower;
    createFormat(borrower.handle(), 0x1000, 0, 0, 1);
    copy = cloneStringFormat(borrower.object);
    c = static_cast<Ex_StringFormat*>(copy);
    EXPECT_EQ(c->ownsHandle, 0);
    EXPECT_EQ(c->formatHandle, borrower.fields()->formatHandle);
    releaseObject(&copy);
    // Both the borrower and its clone shared one format, so the test deletes it exactly once.
    gp::GdipDeleteStringFormat(borrower.fields()->formatHandle);
}

TEST(StringFormat, WithoutAFormatGettersGiveZeroAndSettersTheirArgument) {
    Wrapper w;
    // Slots 4 to 7 are the alignment, trimming, hotkey-prefix and flags accessors exercised above.
    for (int slot = 4; slot <= 7; ++slot) {
        EXPECT_EQ(callMethod(w.handle(), slot, 0, 0), 0) << slot;
        EXPECT_EQ(callMethod(w.handle(), slot, 2, 1), 2) << slot;
    }
    EXPECT_EQ(callMethod(w.handle(), 8), 0);
}

TEST(StringFormat, ControlFormatCarriesTheSettingsAndBelongsToTheCaller) {
    // The test expects kFormatNoWrap to become flag value 0x1000, then alignment 1, trimming 3 and
    // hotkey prefix 1.
    Gdiplus::GpStringFormat* f = createControlFormat(uiRevision1, kFormatNoWrap, 1, 3, 1);
    ASSERT_NE(f, nullptr);
    INT flags = 0, prefix = 0;
    Gdiplus::StringTrimming trimming{};
    gp::GdipGetStringFormatFlags(f, &flags);
    gp::GdipGetStringFormatHotkeyPrefix(f, &prefix);
    gp::GdipGetStringFormatTrimming(f, &trimming);
    EXPECT_EQ(flags, 0x1000);
    EXPECT_EQ(alignOf(f), 1);
    EXPECT_EQ(trimming, 3);   // stored; Wine does not draw the ellipsis, only keeps the setting
    EXPECT_EQ(prefix, 1);
    EXPECT_EQ(gp::GdipDeleteStringFormat(f), Gdiplus::Ok);
}

}  // namespace
