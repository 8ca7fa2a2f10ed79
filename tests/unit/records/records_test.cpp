// The layer's records: colour conversion, rectangles, and hosts and controls built in place, released
// and cloned.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/runtime/value_array.h"
#include "tests/support/gdiplus_environment.h"
#include "tests/support/heap_usage.h"
#include "ui_controls/control_record.h"
#include "ui_controls/host_members.h"
#include "ui_controls/label.h"
#include "ui_controls/picture.h"
#include "ui_host/geometry.h"
#include "ui_host/host_record.h"
#include "ui_host/redraw_queue.h"

namespace {

using namespace ex;

using qorv_test::heapBytesInUse;

// Allocates a block of T's size through the runtime allocator, so a host given the record as a
// member can release it along with the blocks it built.
template <class T>
T* record() {
    return static_cast<T*>(rt::allocate(sizeof(T)));
}

// Grows an array by one: it makes an array of n + 1, copies the n word-sized items, stores the
// element's address as the last item, releases the old array and points the caller's variable at
// the new one. An empty array becomes a one-item array. The element is stored by address and is
// not copied.
void append(rt::ValueArray*& array, const void* element) {
    std::size_t n = rt::arrayCount(array);
    rt::ValueArray* grown = rt::makeArray(n + 1);
    std::memcpy(rt::arrayItems(grown), rt::arrayItems(array), n * sizeof(std::intptr_t));
    rt::arrayItems(grown)[n] = reinterpret_cast<std::intptr_t>(element);
    rt::release(array);
    array = grown;
}

// True when every byte of the block is 0. A size of 0 also gives true.
bool isZero(const void* block, std::size_t size) {
    auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}

// True only for an array that exists, has one dimension of size 0 and holds no items. A null array
// gives false.
bool isEmptyArray(const rt::ValueArray* array) {
    return array && array->dimensions == 1 && array->sizes[0] == 0 && rt::arrayCount(array) == 0;
}

// Slot 1 of the object's own table, called as the layer calls it: with the object's address.
void* cloneBySlot(void* object) {
    // The object's first word points at its class table. Slot SlotClone of that table is cast to a
    // one-argument routine that takes the object's address and returns the new copy.
    Operation clone = (*static_cast<Operation**>(object))[SlotClone];
    return reinterpret_cast<void* (*)(void*)>(clone)(object);
}

// Parameter 1 selects uiRevision1. Any other value selects uiRevision2.
UiModule& revision(int n) { return n == 1 ? uiRevision1 : uiRevision2; }

// A control built in place: fields 1-28 all 0 except the two rectangle records, zeroed and separate.
void expectBuiltControl(void* object, UiModule& module) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(moduleOf(object), &module);
    Handle h = &object;
    // Fields 10 and 26 are left out because they hold the two rectangle addresses, which are not
    // 0.
    for (int n = 1; n <= kControlFieldCount; ++n)
        if (n != 10 && n != 26) { EXPECT_EQ(getRecordField(h, n), 0) << "control field " << n; }
    auto* control = static_cast<Ex_Control*>(object);
    ASSERT_NE(control->bounds, nullptr);
    ASSERT_NE(control->previousBounds, nullptr);
    // The two rectangles must be separate blocks. Otherwise a write to the bounds would also
    // change the previous bounds.
    EXPECT_NE(control->bounds, control->previousBounds);
    EXPECT_TRUE(isZero(control->bounds, sizeof(Ex_RectF)));
    EXPECT_TRUE(isZero(control->previousBounds, sizeof(Ex_RectF)));
}

// argbFromColour takes a colour with red in the low byte and gives ARGB with red in bits 16-23.
// For example, 0x000000FF with alpha 128 gives 0x80 in the top byte and FF in the red byte, which
// is 0x80FF0000.
TEST(Colour, ArgbFromColour) {
    struct Case {
        std::uint32_t colour;
        std::optional<int> alpha;
        std::uint32_t argb;
    } cases[] = {
        {0x000000FF, 255, 0xFEFF0000},           // 255 becomes 254
        {0x000000FF, 128, 0x80FF0000},
        {0x000000FF, std::nullopt, 0xFEFF0000},  // no alpha: 254
        {0xAB0000FF, 128, 0x80FF0000},           // the colour's top byte is dropped
        {0xAB0000FF, std::nullopt, 0xFEFF0000},
        {0x00332211, 0, 0x00112233},             // red, green, blue reordered; alpha 0 stays
        {0x00FFFFFF, 254, 0xFEFFFFFF},
        {0x00000000, 210, 0xD2000000},           // the labels' default text colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(argbFromColour(c.colour, c.alpha), c.argb)
            << std::hex << "colour " << c.colour << " alpha " << c.alpha.value_or(-1);
}

// makeRectF fills the target it is given and also returns a separately allocated rectangle with
// the same values. Without a target it only returns the new rectangle. Each returned rectangle is
// released here.
TEST(Geometry, MakeRectFWritesTargetAndReturnsSeparateCopy) {
    Ex_RectF target{9, 9, 9, 9};
    Ex_RectF* copy = makeRectF(1, 2, 3, 4, &target);
    ASSERT_NE(copy, &target);
    for (const Ex_RectF* r : {copy, &target}) {
        EXPECT_FLOAT_EQ(r->x, 1.0f);
        EXPECT_FLOAT_EQ(r->y, 2.0f);
        EXPECT_FLOAT_EQ(r->width, 3.0f);
        EXPECT_FLOAT_EQ(r->height, 4.0f);
    }
    rt::release(copy);
    Ex_RectF* alone = makeRectF(-5, 0, 7, 8);
    EXPECT_FLOAT_EQ(alone->x, -5.0f);
    rt::release(alone);
}

// getHostGraphics gives null for a null handle and for a handle to an empty variable. Otherwise it
// gives whatever field 14 holds.
TEST(Geometry, HostGraphicsIsField14) {
    EXPECT_EQ(getHostGraphics(nullptr), nullptr);
    void* empty = nullptr;
    EXPECT_EQ(getHostGraphics(&empty), nullptr);
    void* host = buildHost(uiRevision1);
    auto* graphics = reinterpret_cast<Gdiplus::GpGraphics*>(0x1234);
    setRecordField(&host, 14, reinterpret_cast<Word>(graphics));
    EXPECT_EQ(getHostGraphics(&host), graphics);
    // Field 14 is set back to 0, the value it was built with, before the host is released.
    setRecordField(&host, 14, 0);
    releaseObject(&host);
}

// Each parameterised test runs once per revision, named Revision1 and Revision2.
class BuiltInPlace : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Revisions, BuiltInPlace, testing::Values(1, 2),
                         [](const auto& info) { return "Revision" + std::to_string(info.param); });

TEST_P(BuiltInPlace, HostHasOnlyItsMembers) {
    UiModule& module = revision(GetParam());
    void* host = buildHost(module);
    Handle h = &host;
    // Field 0 is the slots address of the host class table for this revision.
    EXPECT_EQ(getRecordField(h, 0), reinterpret_cast<Word>(tableFor(hostClassTables, module).slots));
    EXPECT_EQ(moduleOf(host), &module);
    // These are the fields that a new host fills with members it builds. Every other field from 1
    // to 64 must still be 0.
    const int members[] = {34, 40, 46, 47, 48, 49, 50, 51};
    for (int n = 1; n <= 64; ++n) {
        bool member = std::find(std::begin(members), std::end(members), n) != std::end(members);
        if (member)
            EXPECT_NE(getRecordField(h, n), 0) << "member field " << n;
        else
            EXPECT_EQ(getRecordField(h, n), 0) << "field " << n;
    }

    // The members must be zeroed records and empty arrays, not just non-null addresses.
    auto* record = static_cast<Ex_Host*>(host);
    EXPECT_TRUE(isZero(record->size, sizeof(Ex_Size)));
    EXPECT_TRUE(isZero(record->nineGrid, sizeof(Ex_Rect)));
    EXPECT_TRUE(isEmptyArray(record->hotKeys));
    EXPECT_TRUE(isEmptyArray(record->captionButtons));
    EXPECT_TRUE(isZero(record->toolInfo, sizeof(Ex_ToolInfo)));

    // The icon and the title are controls built for the same revision: a picture and a label, each
    // starting with its class's table address.
    EXPECT_EQ(*static_cast<Operation**>(record->icon), tableFor(pictureClassTables, module).slots);
    expectBuiltControl(record->icon, module);
    EXPECT_EQ(*static_cast<Operation**>(record->title), tableFor(labelClassTables, module).slots);
    expectBuiltControl(record->title, module);

    // The redraw queue starts detached: no window, host or graphics, not flushing, and an empty
    // entries array.
    auto* queue = static_cast<Ex_RedrawQueue*>(record->redrawQueue);
    EXPECT_EQ(queue->table, tableFor(redrawQueueClassTables, module).slots);
    EXPECT_EQ(queue->window, nullptr);
    EXPECT_EQ(queue->host, nullptr);
    EXPECT_EQ(queue->graphics, nullptr);
    EXPECT_EQ(queue->flushing, 0);
    EXPECT_TRUE(isEmptyArray(queue->entries));

    // releaseObject frees the host together with its members and sets the variable to null.
    releaseObject(h);
    EXPECT_EQ(host, nullptr);
}

// A 32-bit field read by number gives what the 32-bit product gives, in the 64-bit build too: the whole
// word, negative values and colours with the top bit set included; a word written by number is what
// the typed member reads.
TEST_P(BuiltInPlace, IntegerFieldsReadTheSameByNumberAndByName) {
    UiModule& module = revision(GetParam());
    void* host = buildHost(module);
    void* label = buildLabel(module);
    auto* h = static_cast<Ex_Host*>(host);
    auto* l = static_cast<Ex_Label*>(label);
    struct Case {
        const char* name;
        Handle object;
        int field;
        std::int32_t value;
        std::function<std::int64_t()> typed;
        std::function<void(std::int32_t)> store;
    };
    // Each value is negative as an int32, 0xFF102030 included. A read by number that zero-extended
    // the 32-bit field into a 64-bit word would give a large positive number and fail.
    const Case cases[] = {
        {"host field 27, alpha -1 (not layered)", &host, 27, -1, [&] { return h->windowAlpha; },
         [&](std::int32_t v) { h->windowAlpha = v; }},
        {"host field 29, frame colour -1 (default)", &host, 29, -1, [&] { return h->frameColor; },
         [&](std::int32_t v) { h->frameColor = v; }},
        {"host field 21, colour 0xFFFFFFFF", &host, 21, -1,
         [&] { return std::int32_t(h->backgroundColor); }, [&](std::int32_t v) { h->backgroundColor = v; }},
        {"control field 22, alpha", &label, 22, -255, [&] { return l->base.alpha; },
         [&](std::int32_t v) { l->base.alpha = v; }},
        {"label field 32, no background (-1)", &label, 32, -1, [&] { return l->backGradient; },
         [&](std::int32_t v) { l->backGradient = v; }},
        {"label field 31, an opaque colour", &label, 31, std::int32_t(0xFF102030u),
         [&] { return std::int32_t(l->textColor); }, [&](std::int32_t v) { l->textColor = v; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is stored through the typed member first, so the read by number that follows
        // proves that both reach the same storage.
        c.store(c.value);
        EXPECT_EQ(getRecordField(c.object, c.field), c.value);
        // Clearing by number must show up as 0 through the typed member. Writing the value back by
        // number then checks the other direction.
        setRecordField(c.object, c.field, 0);
        EXPECT_EQ(c.typed(), 0);
        setRecordField(c.object, c.field, c.value);
        EXPECT_EQ(c.typed(), c.value);
        EXPECT_EQ(getRecordField(c.object, c.field), c.value);
        // The field is left at 0 so that the release at the end finds it as it was built.
        setRecordField(c.object, c.field, 0);
    }
    releaseObject(&label);
    releaseObject(&host);
}

TEST_P(BuiltInPlace, ControlsHaveOnlyTheirRectanglesAndOwnMembers) {
    UiModule& module = revision(GetParam());
    void* picture = buildPicture(module);
    expectBuiltControl(picture, module);
    auto* p = static_cast<Ex_Picture*>(picture);
    EXPECT_TRUE(isEmptyArray(p->frameDelays));
    EXPECT_TRUE(isZero(p->nineGrid, sizeof(Ex_Rect)));
    // Fields 37 and 41 are left out of the zero check. The picture's own built members are the
    // empty frameDelays array and the zeroed nineGrid record tested above.
    for (int n = 29; n <= 44; ++n)
        if (n != 37 && n != 41) { EXPECT_EQ(getRecordField(&picture, n), 0) << "picture field " << n; }
    releaseObject(&picture);
    EXPECT_EQ(picture, nullptr);

    void* label = buildLabel(module);
    expectBuiltControl(label, module);
    // A label builds no members of its own, so every field from 29 to 46 is 0.
    for (int n = 29; n <= 46; ++n) EXPECT_EQ(getRecordField(&label, n), 0) << "label field " << n;
    releaseObject(&label);
    EXPECT_EQ(label, nullptr);
}

// A host whose members all hold something, as after attaching and use.
void* filledHost() {
    // Built for revision 2. Every kind of member is filled: two hot keys and two caption-button
    // entries, the tooltip text, three redraw entries that each own a rectangle, the title's text,
    // tip and tag, and the icon's bytes and three-item frameDelays array.
    void* host = buildHost(uiRevision2);
    auto* h = static_cast<Ex_Host*>(host);
    for (int i = 0; i < 2; ++i) {
        auto* key = record<Ex_HotKey>();
        key->key = 'A' + i;
        append(h->hotKeys, key);
        append(h->captionButtons, buildPicture(uiRevision2));   // stands in for a caption button
    }
    h->toolInfo->text = rt::copyText("提示");

    auto* queue = static_cast<Ex_RedrawQueue*>(h->redrawQueue);
    for (int i = 0; i < 3; ++i) {
        auto* entry = record<Ex_RedrawEntry>();
        entry->rect = makeRectF(i, i, 10, 10);
        append(queue->entries, entry);
    }

    auto* title = static_cast<Ex_Label*>(h->title);
    title->textUtf16 = rt::makeByteBlock(L"标题", sizeof L"标题");
    title->base.tipText = rt::copyText("tip");
    title->base.tag = rt::copyText("tag");

    auto* icon = static_cast<Ex_Picture*>(h->icon);
    const unsigned char bytes[] = {1, 2, 3, 4};
    icon->imageBytes = rt::makeByteBlock(bytes, sizeof bytes);
    // The empty frameDelays array the picture was built with is released before it is replaced.
    // Otherwise it would stay allocated, and the heap-balance test would count it as a leak.
    rt::release(icon->frameDelays);
    icon->frameDelays = rt::makeArray(3);
    return host;
}

TEST(Release, HostReleasesEveryMemberItBuiltOrWasGiven) {
    void* host = filledHost();   // the first round warms up whatever the allocator keeps
    releaseObject(&host);
    EXPECT_EQ(host, nullptr);

    // Heap use is measured after the warm-up round, so twenty fill-and-release rounds must end
    // exactly where they started. Any member that the release missed shows up as growth.
    std::size_t before = heapBytesInUse();
    for (int round = 0; round < 20; ++round) {
        host = filledHost();
        releaseObject(&host);
        ASSERT_EQ(host, nullptr);
    }
    EXPECT_EQ(heapBytesInUse(), before);
}

TEST(Release, ReleasingTwiceOrEmptyDoesNothing) {
    void* host = nullptr;
    releaseObject(&host);   // an empty variable
    host = buildHost(uiRevision1);
    // releaseHostMembers frees the members and sets them to null but keeps the host's block. The
    // later releaseObject must therefore cope with null members.
    releaseHostMembers(host);   // the members go, the block stays
    auto* h = static_cast<Ex_Host*>(host);
    EXPECT_EQ(h->size, nullptr);
    EXPECT_EQ(h->icon, nullptr);
    EXPECT_EQ(h->redrawQueue, nullptr);
    EXPECT_EQ(h->toolInfo, nullptr);
    releaseObject(&host);   // a second release finds nothing left to free
    EXPECT_EQ(host, nullptr);
}

TEST(Clone, PictureDuplicatesItsBlocksAndSharesTheRest) {
    void* host = filledHost();
    void* original = static_cast<Ex_Host*>(host)->icon;
    auto* p = static_cast<Ex_Picture*>(original);
    *p->base.bounds = {1, 2, 30, 40};
    p->base.tipText = rt::copyText("图片");
    p->nineGrid->right = 7;
    p->base.bitmap = reinterpret_cast<Gdiplus::GpBitmap*>(0x5678);
    rt::arrayItems(p->frameDelays)[1] = 20;

    // Measured just before cloning, so that only the clone's own allocations are counted when it
    // is released.
    std::size_t before = heapBytesInUse();
    void* copy = cloneBySlot(original);
    auto* c = static_cast<Ex_Picture*>(copy);
    EXPECT_EQ(c->base.table, p->base.table);
    EXPECT_EQ(c->base.bitmap, p->base.bitmap);   // the surface is shared (the image is not: picture_test)
    EXPECT_NE(c->base.bounds, p->base.bounds);
    EXPECT_EQ(std::memcmp(c->base.bounds, p->base.bounds, sizeof(Ex_RectF)), 0);
    EXPECT_NE(c->base.previousBounds, p->base.previousBounds);
    EXPECT_NE(c->base.tipText, p->base.tipText);
    EXPECT_STREQ(c->base.tipText, "图片");
    // The original picture's tag was never set, so the copy's tag is null as well.
    EXPECT_EQ(c->base.tag, nullptr);
    EXPECT_NE(c->imageBytes, p->imageBytes);
    EXPECT_EQ(rt::byteLength(c->imageBytes), 4u);
    EXPECT_NE(c->frameDelays, p->frameDelays);
    EXPECT_EQ(rt::arrayCount(c->frameDelays), 3u);
    EXPECT_EQ(rt::arrayItems(c->frameDelays)[1], 20);
    EXPECT_NE(c->nineGrid, p->nineGrid);
    EXPECT_EQ(c->nineGrid->right, 7);

    releaseObject(&copy);
    EXPECT_EQ(heapBytesInUse(), before);   // the copy owned exactly its own blocks
    p->base.bitmap = nullptr;
    releaseObject(&host);
}

TEST(Clone, RedrawQueueCopiesEntriesInOrder) {
    void* host = filledHost();
    void* queue = static_cast<Ex_Host*>(host)->redrawQueue;
    auto* q = static_cast<Ex_RedrawQueue*>(queue);
    // The flag is set to 1 to show that the copy takes the flag's current value rather than
    // starting at 0.
    q->flushing = 1;
    std::size_t before = heapBytesInUse();
    void* copy = cloneBySlot(queue);
    auto* c = static_cast<Ex_RedrawQueue*>(copy);
    EXPECT_EQ(c->flushing, 1);
    ASSERT_EQ(rt::arrayCount(c->entries), 3u);
    // Each entry and its rectangle are new blocks, in the original's order. Entry i's rectangle
    // starts at x = i, as filledHost made it.
    for (std::size_t i = 0; i < 3; ++i) {
        auto* mine = reinterpret_cast<Ex_RedrawEntry*>(rt::arrayItems(c->entries)[i]);
        auto* theirs = reinterpret_cast<Ex_RedrawEntry*>(rt::arrayItems(q->entries)[i]);
        EXPECT_NE(mine, theirs);
        EXPECT_NE(mine->rect, theirs->rect);
        EXPECT_FLOAT_EQ(mine->rect->x, static_cast<float>(i));
    }
    releaseObject(&copy);
    EXPECT_EQ(heapBytesInUse(), before);
    releaseObject(&host);
}

// Registered as a global test environment. The label clone test below calls GDI+ directly.
const auto* const gdiplus = testing::AddGlobalTestEnvironment(new qorv_test::GdiplusEnvironment);

TEST(Clone, LabelOwnsItsTextFontAndFormat) {
    using namespace Gdiplus::DllExports;
    void* original = buildLabel(uiRevision1);
    auto* l = static_cast<Ex_Label*>(original);
    // The comparison below covers 8 bytes more than the text's size, counted from the block's
    // start, so both blocks must match over that whole span.
    l->textUtf16 = rt::makeByteBlock(L"版本：4.0", sizeof L"版本：4.0");
    Gdiplus::GpFontFamily* family = nullptr;
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&family), Gdiplus::Ok);
    ASSERT_EQ(GdipCreateFont(family, 12.0f, 0, Gdiplus::UnitPixel, &l->fontHandle), Gdiplus::Ok);
    GdipDeleteFontFamily(family);
    // The flags value is read back from the copy after the original's format has been deleted.
    ASSERT_EQ(GdipCreateStringFormat(0x1000, 0, &l->formatHandle), Gdiplus::Ok);

    void* copy = cloneBySlot(original);
    auto* c = static_cast<Ex_Label*>(copy);
    ASSERT_NE(c->textUtf16, l->textUtf16);
    EXPECT_EQ(std::memcmp(c->textUtf16, l->textUtf16, 8 + sizeof L"版本：4.0"), 0);
    ASSERT_NE(c->fontHandle, nullptr);
    // The copy's font and format must be new GDI+ objects, not the original's handles, so deleting
    // one label's objects leaves the other's usable.
    EXPECT_NE(c->fontHandle, l->fontHandle);
    ASSERT_NE(c->formatHandle, nullptr);
    EXPECT_NE(c->formatHandle, l->formatHandle);

    // Each label deletes its own font and format (as its destroy message does); the copy's stay usable.
    GdipDeleteFont(l->fontHandle);
    GdipDeleteStringFormat(l->formatHandle);
    float size = 0;
    EXPECT_EQ(GdipGetFontSize(c->fontHandle, &size), Gdiplus::Ok);
    EXPECT_FLOAT_EQ(size, 12.0f);
    INT flags = 0;
    EXPECT_EQ(GdipGetStringFormatFlags(c->formatHandle, &flags), Gdiplus::Ok);
    EXPECT_EQ(flags, 0x1000);
    GdipDeleteFont(c->fontHandle);
    GdipDeleteStringFormat(c->formatHandle);

    // Both labels' fonts and formats were deleted above, so each release here only has the records
    // and the text blocks left.
    releaseObject(&original);
    releaseObject(&copy);
}

}  // namespace
