// The label control on real hosts: where the text is drawn (alignment, vertical alignment, wrapping),
// gradient background and border, black or white text by the background, font changes and their
// measuring, text changes with and without a transition, release, and the title label a host makes
// for its window text. Pixels are read back from the host's back buffer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "../controls/recording_control.h"
#include "tests/support/heap_usage.h"
#include "tests/support/image_file.h"
#include "tests/support/utf16_blocks.h"
#include "ui_controls/label.h"
#include "platform/runtime/value_array.h"
#include "ui_controls/string_format.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/control_args.h"
#include "ui_host/text_image.h"

namespace {

using namespace rec;

// Registered once for the whole binary; gtest owns the environment and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// Extracts the byte at `shift`: 0xFF804020 with shift 8 gives 0x40.
int channel(std::uint32_t pixel, int shift) { return int(pixel >> shift) & 0xFF; }
::testing::AssertionResult looksLike(std::uint32_t actual, std::uint32_t expected, int tolerance = 10) {
    // Alpha (shift 24) is compared too, so callers OR 0xFF000000 into back-buffer pixels before
    // comparing them with opaque colours.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    return ::testing::AssertionSuccess();
}

// A handle is the address of the slot holding the object pointer (Labels::build returns a deque
// element's address), so one dereference reaches the label.
Ex_Label* labelOf(Handle h) { return static_cast<Ex_Label*>(*h); }

// What differs from the background inside a rectangle of the back buffer.
struct Ink {
    // left and top start huge and right and bottom start at -1, so the first differing pixel sets
    // all four; without ink height() is meaningless, which is why callers check any() first.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    int brightest = 0, darkest = 255;   // of the differing pixels' green channel
    bool any() const { return count > 0; }
    int height() const { return bottom - top + 1; }
};
// A pixel counts when any of its blue, green or red channels differs from the background by at
// least `threshold`; alpha is ignored.
Ink inkIn(TestHost& host, int x, int y, int w, int h, std::uint32_t background, int threshold = 60) {
    Ink ink;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const std::uint32_t p = host.pixel(px, py);
            int difference = 0;
            for (int shift : {0, 8, 16}) difference = std::max(difference, std::abs(channel(p, shift) - channel(background, shift)));
            if (difference < threshold) continue;
            ++ink.count;
            ink.left = std::min(ink.left, px);
            ink.right = std::max(ink.right, px);
            ink.top = std::min(ink.top, py);
            ink.bottom = std::max(ink.bottom, py);
            // Brightness is judged on green alone.
            ink.brightest = std::max(ink.brightest, channel(p, 8));
            ink.darkest = std::min(ink.darkest, channel(p, 8));
        }
    return ink;
}

// Every pixel of a rectangle, to compare two drawings.
std::string pixelsOf(TestHost& host, int x, int y, int w, int h) {
    // Raw 4-byte pixels, row after row, so equal strings mean an identical drawing with no
    // tolerance.
    std::string out;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const std::uint32_t p = host.pixel(px, py);
            out.append(reinterpret_cast<const char*>(&p), sizeof p);
        }
    return out;
}

// Labels built for a revision; declared before the host so that they outlive its window.
struct Labels {
    // A deque never moves its elements on push_back, so handles already given out stay valid as
    // more labels are built.
    std::deque<void*> objects;
    Handle build(UiModule& module = uiRevision1) {
        objects.push_back(buildLabel(module));
        return &objects.back();
    }
    // Runs when the Scene is destroyed, after the host, because members are destroyed in reverse
    // order.
    ~Labels() {
        for (void*& object : objects) releaseObject(&object);
    }
};

// WM_PAINT deliveries, counted by a subscriber.
int paints = 0;
// Adds 1 only for WM_PAINT; tests set paints to 0 before subscribing.
void countPaint(Handle, Word message, Word, Word) { paints += message == WM_PAINT; }

AttachArgs hostArgs(std::uint32_t colour) {
    AttachArgs args = TestHost::plainArgs();
    args.colour = colour;
    return args;
}

struct Scene {
    Labels labels;
    TestHost host;
    // A 400 x 300 host whose background is `colour`; the default is white.
    explicit Scene(std::uint32_t colour = 0xFFFFFF) : host(400, 300, hostArgs(colour)) {}
    Handle create(int x, int y, int w, int h, const char* text, const LabelCreateArgs* args = nullptr,
                  UiModule& module = uiRevision1) {
        Handle l = labels.build(module);
        // Creation answers with the same handle; any other result means the parent was refused.
        EXPECT_EQ(label::create(l, host.window(), x, y, w, h, text, args), l);
        // Pumped so that pixels read right after create already show the label.
        pump();
        return l;
    }
    std::uint32_t background() { return host.background(); }
};

// Opaque black (alpha 0xFF), so fully covered text pixels differ from a light background by far
// more than the ink threshold.
LabelCreateArgs largeText() {
    LabelCreateArgs args;
    args.fontSize = 24.0f;
    args.fontStyle = 1;   // bold: strokes wide enough to be fully covered
    args.textColor = 0xFF000000;
    return args;
}

// ---------------------------------------------------------------------------------------------
// Creation

TEST(LabelCreate, DefaultsAndGivenOptionsReachTheFieldsFontAndFormat) {
    Scene s;
    Handle plain = s.create(10, 10, 200, 30, "Label");
    const Ex_Label* l = labelOf(plain);
    // Without font arguments the label shares the module's default font and makes none of its own.
    EXPECT_EQ(l->fontHandle, uiRevision1.defaultFont);
    EXPECT_EQ(l->verticalAlign, 1);
    // The default text colour is black at alpha 210 (0xD2).
    EXPECT_EQ(l->textColor, 0xD2000000u);
    EXPECT_EQ(l->base.type, CtlLabel);
    EXPECT_EQ(l->base.focusable, 0);
    EXPECT_EQ(l->base.visible, 1);
    EXPECT_EQ(l->textTransitionPending, 0);
    // Called with both arguments 0 to read the format's flags; a new single-line label holds
    // 0x1000.
    EXPECT_EQ(setFormatFlags(l->formatHandle, 0, 0), 0x1000);
    INT prefix = -1;
    gp::GdipGetStringFormatHotkeyPrefix(l->formatHandle, &prefix);
    EXPECT_EQ(prefix, 0) << "an \"&\" is drawn as it is";
    EXPECT_GT(l->textWidth, 10);
    EXPECT_GT(l->textHeight, 8);
    rt::TextValue text = label::text(plain);
    EXPECT_STREQ(text, "Label");
    rt::release(text);

    LabelCreateArgs args;
    args.fontSize = 20.0f;
    args.fontStyle = 2;   // italic
    args.multiLine = 1;
    args.alignment = 2;
    args.trimming = 3;
    args.backGradient = -1;
    args.visible = false;
    Handle given = s.create(10, 50, 200, 30, "Given", &args);
    const Ex_Label* g = labelOf(given);
    // Any font argument, the size here, makes the label a font of its own.
    EXPECT_NE(g->fontHandle, uiRevision1.defaultFont);
    EXPECT_EQ(label::fontSize(given), 20);
    EXPECT_EQ(label::fontStyle(given), 2);
    rt::TextValue face = label::fontName(given);
    rt::TextValue defaultFace = getFontFaceName(uiRevision1.defaultFont);
    EXPECT_STREQ(face, defaultFace) << "no face given: the default font's face";
    rt::release(face);
    rt::release(defaultFace);
    EXPECT_EQ(label::formatFlags(given), 0x6C00);
    EXPECT_EQ(label::alignment(given), 2);
    EXPECT_EQ(label::trimming(given), 3);
    EXPECT_EQ(g->base.visible, 0);
    EXPECT_EQ(g->backGradient, -1);
}

TEST(LabelCreate, RefusedParentLeavesALabelThatCanBeCreatedLaterAndReleasedCleanly) {
    Scene s;
    // A bare STATIC window is not a host, so create refuses it as a parent.
    HWND bare = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    LabelCreateArgs args;
    args.fontFace = "Tahoma";   // a font of its own, made before the control is refused
    // Warm-up round: whatever GDI+ and the allocator keep for good is taken here.
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = qorv_test::heapBytesInUse();
        for (int i = 0; i < 10; ++i) {
            void* object = buildLabel(uiRevision1);
            // A refused parent makes create return nullptr.
            EXPECT_EQ(label::create(&object, bare, 0, 0, 50, 20, "x", &args), nullptr);
            releaseObject(&object);
        }
        if (round == 1) {
            EXPECT_EQ(qorv_test::heapBytesInUse(), before) << "font and format of a refused label";
        }
    }
    // The same object is first refused and then accepted, so a refusal leaves it usable.
    Handle later = s.labels.build();
    EXPECT_EQ(label::create(later, bare, 0, 0, 50, 20, "x", &args), nullptr);
    EXPECT_EQ(label::create(later, s.host.window(), 20, 20, 100, 30, "Later", &args), later);
    pump();
    EXPECT_TRUE(inkIn(s.host, 20, 20, 100, 30, s.background()).any());
    DestroyWindow(bare);
}

// ---------------------------------------------------------------------------------------------
// Where the text goes

TEST(LabelLayout, VerticalAlignmentPlacesASingleLineInTheInnerRectangle) {
    // Inner rectangle y 2, height 36 of a 40-pixel label: top at 2 + 2, centre at 2 + (36 - h) / 2,
    // bottom at 2 + 36 - h - 2. The ink keeps its offset inside the text box, so the offsets
    // between the cases show the placement.
    Scene s;
    const LabelCreateArgs args = largeText();
    const int x[3] = {10, 130, 250};
    Handle labels[3];
    for (int align = 0; align < 3; ++align) {
        labels[align] = s.create(x[align], 100, 110, 40, "Hy", &args);
        label::verticalAlign(labels[align], align, 1);
    }
    pump();
    // All three labels share the text and font, so one height serves for every case.
    const int h = labelOf(labels[0])->textHeight;
    // The height must fit the 36 inner rows with room to move; for h = 28 the expected offsets are
    // 4, 6 and 8.
    ASSERT_GT(h, 16);
    ASSERT_LT(h, 36);
    const int expected[3] = {4, 2 + (36 - h) / 2, 2 + 36 - h - 2};
    Ink ink[3];
    for (int align = 0; align < 3; ++align) {
        ink[align] = inkIn(s.host, x[align], 100, 110, 40, s.background());
        ASSERT_TRUE(ink[align].any()) << "alignment " << align;
        // Only placement changes between alignments, never the drawn height.
        EXPECT_EQ(ink[align].height(), ink[0].height());
    }
    qorv_test::saveScreenshot(s.host.window(), L"label_vertical_alignment.png");
    // Offsets are measured from the top case because the glyphs' own offset inside the text box is
    // unknown; 1 pixel of slack covers rounding.
    for (int align = 1; align < 3; ++align)
        EXPECT_NEAR(ink[align].top - ink[0].top, expected[align] - expected[0], 1) << "alignment " << align;
    // Any other value draws at the inner rectangle's own top: 2 pixels above the top alignment.
    label::verticalAlign(labels[0], 7, 1);
    pump();
    EXPECT_NEAR(inkIn(s.host, x[0], 100, 110, 40, s.background()).top, ink[0].top - 2, 1);
}

TEST(LabelLayout, AlignmentPlacesTheTextAcrossTheInnerRectangle) {
    Scene s;
    const LabelCreateArgs args = largeText();
    Handle l = s.create(20, 20, 300, 40, "Mm", &args);
    const int width = labelOf(l)->textWidth;
    ASSERT_GT(width, 20);
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        label::alignment(l, alignment, 1);
        pump();
        EXPECT_EQ(label::alignment(l), alignment);
        const Ink ink = inkIn(s.host, 20, 20, 300, 40, s.background());
        ASSERT_TRUE(ink.any());
        if (alignment == 0) {
            // Left alignment: the ink starts within the 2-pixel inner margin plus up to 8 pixels
            // of slack.
            EXPECT_LT(ink.left - 20, 2 + 8);
        } else if (alignment == 1) {
            // Centre: the middle of the ink lies within 4 pixels of the label's middle, 300 / 2 =
            // 150.
            const int middle = (ink.left + ink.right) / 2 - 20;
            EXPECT_NEAR(middle, 150, 4);
        } else {
            // Right: the ink ends within 16 pixels of the inner right edge at 298 and never beyond
            // it.
            EXPECT_GT(ink.right - 20, 300 - 2 - 16);
            EXPECT_LE(ink.right - 20, 300 - 2);
        }
    }
}

TEST(LabelLayout, MultiLineWrapsInsideTheWidthWhileASingleLineDoesNot) {
    Scene s;
    const char* text = "one two three four five six";
    LabelCreateArgs single;
    single.textColor = 0xFF000000;
    LabelCreateArgs multi = single;
    multi.multiLine = 1;
    // Both labels are 80 pixels wide, too narrow for the text on one line.
    Handle one = s.create(10, 10, 80, 100, text, &single);
    Handle many = s.create(150, 10, 80, 100, text, &multi);
    qorv_test::saveScreenshot(s.host.window(), L"label_multi_line.png");
    const Ink oneInk = inkIn(s.host, 10, 10, 80, 100, s.background());
    const Ink manyInk = inkIn(s.host, 150, 10, 80, 100, s.background());
    ASSERT_TRUE(oneInk.any());
    ASSERT_TRUE(manyInk.any());
    EXPECT_LT(oneInk.height(), labelOf(one)->textHeight + 2) << "one line";
    // More than two line heights means at least three lines.
    EXPECT_GT(manyInk.height(), 2 * labelOf(one)->textHeight) << "at least three lines";
    // The wrapped label starts at x 150, so its inner right edge is 150 + 80 - 2.
    EXPECT_LE(manyInk.right, 150 + 80 - 2) << "clipped to the inner rectangle";
    // Measured without a limit: one line for text without line breaks, two for text with one.
    EXPECT_EQ(labelOf(many)->textHeight, labelOf(one)->textHeight);
    const int lineHeight = labelOf(many)->textHeight;
    rt::release(label::text(many, "first\nsecond", 1));
    // One line break gives about twice the single-line height.
    EXPECT_NEAR(labelOf(many)->textHeight, 2 * lineHeight, 2);

    // Switching the flags replaces every flag set before, and is not measured again.
    label::formatFlags(many, 0x1000 | 0x4000, 1);
    // multiLine sets its fixed flags rather than adding to the 0x1000 | 0x4000 set just before.
    label::multiLine(many, 1, 1);
    EXPECT_EQ(label::formatFlags(many), 0x6C00);
    // Turning multi-line off leaves only 0x1000.
    label::multiLine(one, 0, 1);
    EXPECT_EQ(label::formatFlags(one), 0x1000);
    label::multiLine(one, 1, 1);
    EXPECT_EQ(labelOf(one)->textHeight, lineHeight) << "not measured again";
    pump();
    // After the repaint the formerly single-line label wraps into more than two lines.
    EXPECT_GT(inkIn(s.host, 10, 10, 80, 100, s.background()).height(), 2 * lineHeight);
}

// ---------------------------------------------------------------------------------------------
// Background, border, colour

TEST(LabelLook, GradientBackgroundAndBorders) {
    // ARGB colours, all opaque.
    constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00,
                            kWhite = 0xFFFFFFFF;
    struct Probe {
        int x, y;
        std::uint32_t colour;
        int tolerance;
    };
    struct Case {
        const char* name;
        std::int32_t gradient;
        std::uint32_t from, to;
        std::int32_t border;
        std::vector<Probe> probes;   // relative to the label at (50, 50), 100 x 40, no text
    };
    // Halfway across a red-to-blue gradient each channel is about 0x80, hence 0xFF800080 at x 50;
    // colours with alpha 0 draw nothing, so the white host shows through.
    const Case cases[] = {
        {"horizontal red to blue", 0, kRed, kBlue, 0,
         {{3, 20, kRed, 20}, {95, 20, kBlue, 20}, {50, 5, 0xFF800080, 20}}},
        {"vertical red to blue", 1, kRed, kBlue, 0, {{50, 2, kRed, 20}, {50, 37, kBlue, 20}}},
        {"no background", -1, kRed, kBlue, 0, {{50, 20, kWhite, 3}}},
        {"colours 0: transparent", 1, 0, 0, 0, {{50, 20, kWhite, 3}}},
        {"solid frame in an ARGB colour", -1, 0, 0, static_cast<std::int32_t>(kGreen),
         {{0, 20, kGreen, 3}, {99, 20, kGreen, 3}, {50, 0, kGreen, 3}, {50, 39, kGreen, 3},
          {50, 20, kWhite, 3}}},
        {"style 3: built-in grey", -1, 0, 0, 3, {{0, 20, 0xFF646464, 4}, {50, 20, kWhite, 3}}},
    };
    // A fresh scene for each case, so nothing drawn by an earlier case remains.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene s;
        LabelCreateArgs args;
        args.backGradient = k.gradient;
        args.backColor = k.from;
        args.backColor2 = k.to;
        args.border = k.border;
        // Empty text, so only background and border are drawn.
        Handle l = s.create(50, 50, 100, 40, "", &args);
        for (const Probe& p : k.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
            EXPECT_TRUE(looksLike(s.host.pixel(50 + p.x, 50 + p.y) | 0xFF000000u, p.colour, p.tolerance));
        }
        // The setters change the same picture: a later border shows at once.
        label::borderColor(l, kBlue, 1);
        pump();
        // (50, 70) is the label's left edge at mid-height, 20 rows down.
        EXPECT_TRUE(looksLike(s.host.pixel(50, 70) | 0xFF000000u, kBlue, 3));
    }
}

TEST(LabelLook, EmptyTextDrawsNoFocusFrameAndATextDoes) {
    Scene s;
    Handle l = s.create(50, 50, 100, 40, "");
    // Makes the host show its focus cue on this label.
    s.host.host()->focusCueControl = l;
    label::paint(l);
    pump();
    // A lower threshold of 40 catches even a faint frame; with empty text there is none.
    EXPECT_FALSE(inkIn(s.host, 50, 50, 100, 40, s.background(), 40).any());
    rt::release(label::text(l, "A", 1));
    pump();
    // The dashed frame (black at alpha 120) along the top edge, away from the text.
    const Ink edge = inkIn(s.host, 50, 50, 100, 1, s.background(), 30);
    EXPECT_GT(edge.count, 20);
    // Cleared before the scene is torn down.
    s.host.host()->focusCueControl = nullptr;
}

TEST(LabelLook, AdaptiveColourIsWhiteOnDarkAndBlackOnLightWithTheTextAlpha) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark host" : "light host");
        Scene s(dark ? 0x202020 : 0xF0F0F0);
        LabelCreateArgs args = largeText();
        args.adaptiveColor = 1;
        args.textColor = 0xD2000000;   // the default: black at alpha 210
        s.create(20, 20, 200, 40, "HH", &args);
        const Ink ink = inkIn(s.host, 20, 20, 200, 40, s.background());
        ASSERT_TRUE(ink.any());
        // Fully covered pixels are the extremes, so the dark host checks the brightest and the
        // light host the darkest.
        if (dark) {
            // White at alpha 210 over 0x20: 210 + 0x20 * 45 / 255 = 215 at full cover.
            EXPECT_NEAR(ink.brightest, 215, 8);
        } else {
            // Black at alpha 210 over 0xF0: 0xF0 * 45 / 255 = 42 at full cover.
            EXPECT_NEAR(ink.darkest, 42, 8);
        }
    }
}

TEST(LabelLook, TextColourAndHaloEffect) {
    // A black host, so both the red text and the green halo stand out.
    Scene s(0x000000);
    LabelCreateArgs args = largeText();
    args.textColor = 0xFFFF0000;
    Handle l = s.create(20, 20, 200, 40, "HH", &args);
    const Ink plain = inkIn(s.host, 20, 20, 200, 40, s.background(), 30);
    ASSERT_TRUE(plain.any());
    // Edge pixels are blended, so finding just one near-pure red pixel inside the ink's box is
    // enough.
    bool red = false;
    for (int y = plain.top; y <= plain.bottom && !red; ++y)
        for (int x = plain.left; x <= plain.right && !red; ++x)
            red = looksLike(s.host.pixel(x, y) | 0xFF000000u, 0xFFFF0000, 12);
    EXPECT_TRUE(red) << "fully covered text pixels in the text colour";
    // A soft halo in green spreads beyond the letters.
    label::textEffectColor(l, 0xFF00FF00, 1);
    label::textEffect(l, 3, 1);
    pump();
    qorv_test::saveScreenshot(s.host.window(), L"label_halo.png");
    const Ink halo = inkIn(s.host, 20, 20, 200, 40, s.background(), 30);
    // The halo adds pixels and reaches past the letters' left edge.
    EXPECT_GT(halo.count, plain.count);
    EXPECT_LT(halo.left, plain.left);
}

// ---------------------------------------------------------------------------------------------
// Fonts

TEST(LabelFont, ChangesMakeNewFontsMeasureAgainAndNeverDeleteTheDefault) {
    Scene s;
    Handle l = s.create(10, 10, 300, 60, "Measure me");
    // Measured with the default font, which is 12 points.
    const int width12 = labelOf(l)->textWidth;
    const int height12 = labelOf(l)->textHeight;

    paints = 0;
    // Subscribed after creation so only the paints caused by the changes below are counted.
    control::subscribe(l, WM_PAINT, op(&countPaint));
    EXPECT_EQ(label::fontSize(l, 24, 1), 24);
    Gdiplus::GpFont* sized = labelOf(l)->fontHandle;
    EXPECT_NE(sized, uiRevision1.defaultFont);
    // Doubling the size grows both measurements by more than half.
    EXPECT_GT(labelOf(l)->textWidth, width12 * 3 / 2);
    EXPECT_GT(labelOf(l)->textHeight, height12 * 3 / 2);
    // A size change repaints exactly once.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(getFontSize(uiRevision1.defaultFont), 12.0f) << "the default font is still alive";

    const int width24 = labelOf(l)->textWidth;
    // The style setter returns the new style.
    EXPECT_EQ(label::fontStyle(l, 1, 1), 1);
    EXPECT_EQ(label::fontSize(l), 24) << "the size stays with the new style";
    EXPECT_GT(labelOf(l)->textWidth, width24) << "bold is wider";

    // Changing the face keeps the style and the size.
    rt::TextValue face = label::fontName(l, "Tahoma", 1);
    EXPECT_STREQ(face, "Tahoma");
    rt::release(face);
    EXPECT_EQ(label::fontStyle(l), 1);
    EXPECT_EQ(label::fontSize(l), 24);

    // A font given from outside becomes the label's; the default font given back is never deleted.
    Gdiplus::GpFont* own = createFont(uiRevision1, "Tahoma", 8, 0);
    EXPECT_EQ(label::font(l, own, 1), own);
    // An 8-point font measures no taller than the 12-point one.
    EXPECT_LT(labelOf(l)->textHeight, height12 + 1);
    EXPECT_EQ(label::font(l, uiRevision1.defaultFont, 1), uiRevision1.defaultFont);
    // Back on the default font, the width is exactly what it was at creation.
    EXPECT_EQ(labelOf(l)->textWidth, width12);
    // Deleting the font falls back to the default font rather than leaving none.
    label::deleteFont(l);
    EXPECT_EQ(labelOf(l)->fontHandle, uiRevision1.defaultFont);
    EXPECT_EQ(getFontSize(uiRevision1.defaultFont), 12.0f);
}

TEST(LabelFont, StringFormatIsTakenOverAndMeasuredWith) {
    Scene s;
    // The label's own format draws "&" as it is; a format that hides hot-key prefixes drops them.
    Handle l = s.create(10, 10, 300, 40, "&a&b&c&d&e&f");
    // The width with every '&' drawn.
    const int withPrefixes = labelOf(l)->textWidth;
    Gdiplus::GpStringFormat* format = nullptr;
    // A format with flags 0x1000 and language 0.
    ASSERT_EQ(gp::GdipCreateStringFormat(0x1000, 0, &format), Gdiplus::Ok);
    gp::GdipSetStringFormatHotkeyPrefix(format, Gdiplus::HotkeyPrefixHide);
    EXPECT_EQ(label::stringFormat(l, format, 1), format);
    // Hiding the six prefixes removes half of the characters, so the width drops below three
    // quarters.
    EXPECT_LT(labelOf(l)->textWidth, withPrefixes * 3 / 4) << "measured again with the new format";
    EXPECT_EQ(label::stringFormat(l, format, 1), format) << "the same format is kept, not deleted";
    // The flags are now read from the format that was handed over.
    EXPECT_EQ(label::formatFlags(l), 0x1000);
}

// ---------------------------------------------------------------------------------------------
// Text

TEST(LabelText, UnchangedTextIsLeftAloneAndChangedTextIsMeasuredAndRepainted) {
    Scene s;
    // A one-character CJK text.
    Handle l = s.create(10, 10, 300, 40, "短");
    const int shortWidth = labelOf(l)->textWidth;
    paints = 0;
    control::subscribe(l, WM_PAINT, op(&countPaint));

    // Setting the same text causes no repaint.
    rt::release(label::text(l, "短", 1));
    EXPECT_EQ(paints, 0);
    // The same text as a UTF-16 block also counts as unchanged.
    rt::ByteBlock* same = utf16FromText("短");
    rt::release(label::textW(l, same, 1));
    EXPECT_EQ(paints, 0);
    rt::release(same);

    rt::TextValue now = label::text(l, "短短短短", 1);
    EXPECT_STREQ(now, "短短短短");
    rt::release(now);
    EXPECT_EQ(paints, 1);
    // Four characters are wider than three times one.
    EXPECT_GT(labelOf(l)->textWidth, 3 * shortWidth);

    // sizeof L"wide" includes the terminating NUL, 10 bytes with 2-byte wchar_t.
    rt::ByteBlock* wide = rt::makeByteBlock(L"wide", sizeof L"wide");
    rt::ByteBlock* copy = label::textW(l, wide, 1);
    // The returned copy has exactly the given length, NUL included.
    ASSERT_EQ(rt::byteLength(copy), sizeof L"wide");
    EXPECT_EQ(std::memcmp(byteBlockData(copy), L"wide", sizeof L"wide"), 0);
    EXPECT_NE(copy, labelOf(l)->textUtf16) << "a copy";
    rt::release(copy);
    rt::release(wide);
    EXPECT_EQ(paints, 2);

    // The same text with a transition kind is stored and animates.
    rt::release(label::text(l, "wide", 1, 0, 1));
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(labelOf(l)->textTransitionPending, 1);
    // With a kind but no step count or period, the transition takes 5 steps of 60.
    EXPECT_EQ(labelOf(l)->textTransitionSteps, 5);
    EXPECT_EQ(labelOf(l)->textTransitionPeriod, 60);
    // 5 steps of 60 take about 300 ms, so 600 lets the animation finish before the scene is
    // destroyed.
    pumpFor(600);
}

TEST(LabelText, AnUnterminatedUtf16TextIsStoredWithItsNul) {
    Scene s;
    Handle l = s.create(10, 10, 300, 40, "");
    qorv_test::expectEachUtf16FormStoredWithItsNul(
        [&](const rt::ByteBlock* block) { rt::release(label::textW(l, block, 1)); },
        [&] { return label::textW(l); }, [&] { return label::text(l); });
}

TEST(LabelText, ATransitionRunsItsStepsAndEndsShowingTheNewText) {
    Scene s;
    const LabelCreateArgs args = largeText();
    Handle l = s.create(20, 20, 200, 40, "Old", &args);
    // The reference shows "New" drawn directly with the same arguments and size; its pixels are
    // what the animated label must end with.
    Handle reference = s.create(20, 120, 200, 40, "New", &args);
    const std::string expected = pixelsOf(s.host, 20, 120, 200, 40);
    std::vector<int> steps;
    rt::release(label::text(l, "New", 1, 0, 1, 4, 1, 40, 1));
    EXPECT_EQ(labelOf(l)->base.transitionSteps, 4);
    EXPECT_EQ(labelOf(l)->base.transitionPeriod, 40);
    // A cap of 5 seconds makes a stuck transition fail instead of hanging.
    const DWORD end = GetTickCount() + 5000;
    while (labelOf(l)->textTransitionPending && GetTickCount() < end) {
        pump();
        // The step is sampled after each pump to show that step 2 was passed through.
        steps.push_back(labelOf(l)->base.transitionStep);
        Sleep(5);
    }
    // One more pump paints the final frame.
    pump();
    EXPECT_EQ(labelOf(l)->textTransitionPending, 0);
    EXPECT_EQ(labelOf(l)->textTransitionSteps, 0);
    EXPECT_EQ(labelOf(l)->textTransitionPeriod, 0);
    EXPECT_EQ(labelOf(l)->base.transitionSteps, 0);
    EXPECT_EQ(labelOf(l)->base.transitionPeriod, 0);
    EXPECT_NE(std::find(steps.begin(), steps.end(), 2), steps.end()) << "went through its steps";
    // The end state must match the reference pixel for pixel.
    EXPECT_EQ(pixelsOf(s.host, 20, 20, 200, 40), expected);
    // One-shot: a later change without a kind paints at once.
    rt::release(label::text(l, "Old", 1));
    EXPECT_EQ(labelOf(l)->base.transitionSteps, 0);
    (void)reference;
}

// ---------------------------------------------------------------------------------------------
// Destroy, release, clone

TEST(LabelRelease, DestroyAndReleaseFreeEverythingTheLabelOwns) {
    Scene s;
    LabelCreateArgs args;
    args.fontFace = "Tahoma";
    args.fontSize = 14.0f;
    // Each round gives the label its own font, then a new size, text and tip text, then clones it,
    // destroys it and releases both objects.
    auto round = [&] {
        void* object = buildLabel(uiRevision1);
        label::create(&object, s.host.window(), 10, 10, 200, 30, "释放", &args);
        label::fontSize(&object, 18, 1);
        rt::release(label::text(&object, "again", 1));
        rt::release(control::tipText(&object, "tip", 1));
        void* copy = cloneLabel(object);
        // Destroying frees the font, format and text and nulls their fields; the object itself
        // lives until releaseObject.
        control::destroy(&object);
        EXPECT_EQ(labelOf(&object)->fontHandle, nullptr);
        EXPECT_EQ(labelOf(&object)->formatHandle, nullptr);
        EXPECT_EQ(labelOf(&object)->textUtf16, nullptr);
        releaseObject(&object);
        releaseObject(&copy);   // its own font and format, never the original's
        pump();
    };
    // Two warm-up rounds, outside the measurement.
    round();
    round();
    const std::size_t before = qorv_test::heapBytesInUse();
    for (int i = 0; i < 10; ++i) round();
    // Ten rounds leave the heap exactly as it was, so a round keeps nothing.
    EXPECT_EQ(qorv_test::heapBytesInUse(), before);
}

TEST(LabelRelease, CloneOwnsCopiesAndSharesOnlyTheDefaultFont) {
    Scene s;
    Handle own = s.create(10, 10, 100, 30, "one", nullptr);
    LabelCreateArgs args;
    args.fontSize = 16.0f;
    Handle sized = s.create(10, 50, 100, 30, "two", &args);
    void* copyOfOwn = cloneLabel(*own);
    void* copyOfSized = cloneLabel(*sized);
    const auto* a = static_cast<Ex_Label*>(copyOfOwn);
    const auto* b = static_cast<Ex_Label*>(copyOfSized);
    // A copy of a label on the default font shares that font.
    EXPECT_EQ(a->fontHandle, uiRevision1.defaultFont);
    // A copy of a label with its own font gets a separate font of the same size.
    EXPECT_NE(b->fontHandle, labelOf(sized)->fontHandle);
    EXPECT_EQ(getFontSize(b->fontHandle), 16.0f);
    EXPECT_NE(b->formatHandle, labelOf(sized)->formatHandle);
    EXPECT_NE(b->textUtf16, labelOf(sized)->textUtf16);
    // bounds is a pointer, and the copy gets its own rectangle.
    EXPECT_NE(b->base.bounds, labelOf(sized)->base.bounds);
    releaseObject(&copyOfOwn);
    releaseObject(&copyOfSized);
    // Releasing both copies leaves the default font alive.
    EXPECT_EQ(getFontSize(uiRevision1.defaultFont), 12.0f);
}

// ---------------------------------------------------------------------------------------------
// Hooks of derived classes

Word answerPaintsAsHandled(Handle, Handle, Word message, Word, Word) { return message == WM_PAINT ? 0 : -1; }
// Moves the text rectangle 100 pixels right; the last argument is unused.
void moveTextRight(Handle, Ex_RectF* rect, Word) { rect->x += 100; }

TEST(LabelHooks, FilterAndTextRectangleHooksAreCalledThroughTheClassTable) {
    // A copy of the base label table with one slot replaced acts as a derived class without
    // touching labelClassTables.
    static ClassTable<LabelSlotCount> derived = labelClassTables[0];
    derived.slots[LabelAdjustTextRect] = op(&moveTextRight);
    Scene s;
    Handle l = s.labels.build();
    *reinterpret_cast<Operation**>(*l) = derived.slots;
    LabelCreateArgs args = largeText();
    // Left alignment, so the shift is measured from the label's left edge.
    args.alignment = 0;
    ASSERT_EQ(label::create(l, s.host.window(), 10, 10, 300, 40, "Hi", &args), l);
    pump();
    const Ink moved = inkIn(s.host, 10, 10, 300, 40, s.background());
    ASSERT_TRUE(moved.any());
    EXPECT_GE(moved.left, 10 + 100);

    // Written into the table the live label already uses, so it takes effect at once: WM_PAINT is
    // answered with 0, everything else with -1.
    derived.slots[LabelFilterMessage] = op(&answerPaintsAsHandled);
    const std::string before = pixelsOf(s.host, 10, 10, 300, 40);
    rt::release(label::text(l, "Changed", 1));
    pump();
    EXPECT_EQ(pixelsOf(s.host, 10, 10, 300, 40), before) << "the filter took the paint";
    // The text is still measured even though the paint was taken.
    EXPECT_GT(labelOf(l)->textWidth, 0);
    // The base filter is put back before the scene is destroyed.
    derived.slots[LabelFilterMessage] = labelClassTables[0].slots[LabelFilterMessage];
}

// ---------------------------------------------------------------------------------------------
// The host's title label

TEST(LabelTitle, AHostShowsItsWindowTextInItsTitleLabelAndFollowsWmSetText) {
    HWND window = CreateWindowExW(0, L"Ex_DirectUI", L"标题 Title", WS_POPUP, 100, 100, 320, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    void* host = buildHost(uiRevision1);
    AttachArgs args = TestHost::plainArgs();
    // A title and a close button, so the caption has one button.
    args.style = StyleTitle | StyleCloseButton;
    args.colour = 0x503010;   // dark: the title is drawn white
    // Attaching answers 1 on success.
    ASSERT_EQ(attachToWindow(&host, window, &args), 1);
    ShowWindow(window, SW_SHOWNORMAL);
    pump();
    Handle title = addressOf(static_cast<Ex_Host*>(host)->title);
    const Ex_Label* l = labelOf(title);
    // The embedded label's self field holds the same handle that addressOf gives.
    EXPECT_EQ(l->base.self, title);
    rt::TextValue text = label::text(title);
    EXPECT_STREQ(text, "标题 Title");
    rt::release(text);
    // Placed by the caption layout: from x 11 to the close button.
    auto* h = static_cast<Ex_Host*>(host);
    ASSERT_EQ(rt::arrayCount(h->captionButtons), 1u);
    const auto* close = static_cast<const Ex_Control*>(
        reinterpret_cast<void*>(rt::arrayItems(h->captionButtons)[0]));
    // The close button's x is where the title's width ends.
    const int titleEnd = static_cast<int>(close->bounds->x);
    EXPECT_EQ(l->base.bounds->x, 11);
    EXPECT_EQ(l->base.bounds->y, 10);
    EXPECT_EQ(l->base.bounds->width, titleEnd - 11);
    EXPECT_EQ(l->base.bounds->height, 20);
    // White at alpha 0xFA.
    EXPECT_EQ(l->textColor, 0xFAFFFFFFu);
    EXPECT_EQ(l->adaptiveColor, 1);
    EXPECT_EQ(label::trimming(title), 3);

    // Reads the host's DIB directly; GdiFlush makes pending GDI drawing reach the bits, and the
    // bottom-up rows are flipped, so y 10 in a 200-row buffer is row 189.
    auto pixel = [&](int x, int y) {
        GdiFlush();
        DIBSECTION section{};
        GetObjectW(static_cast<Ex_Host*>(host)->bufferBitmap, sizeof section, &section);
        const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
        return bits[std::size_t(section.dsBm.bmHeight - 1 - y) * section.dsBm.bmWidth + x];
    };
    // Counts pixels with green above 200 in the title's rectangle (x 11 to titleEnd, y 10 to 29)
    // and finds the rightmost one.
    auto brightInTitle = [&] {
        int count = 0, right = 0;
        for (int y = 10; y < 30; ++y)
            for (int x = 11; x < titleEnd; ++x)
                if (channel(pixel(x, y), 8) > 200) {
                    ++count;
                    right = std::max(right, x);
                }
        return std::make_pair(count, right);
    };
    qorv_test::saveScreenshot(window, L"label_title.png");
    const auto first = brightInTitle();
    EXPECT_GT(first.first, 20) << "white text on the dark caption";

    // SetWindowTextW sends WM_SETTEXT, which the host passes on to its title label.
    SetWindowTextW(window, L"A much longer window title than before");
    pump();
    text = label::text(title);
    EXPECT_STREQ(text, "A much longer window title than before");
    rt::release(text);
    const auto second = brightInTitle();
    // The longer title reaches at least 40 pixels further right.
    EXPECT_GT(second.second, first.second + 40) << "the longer title reaches further right";

    // The window goes first and its destruction is pumped before the host is released.
    DestroyWindow(window);
    pump();
    releaseObject(&host);
}

}  // namespace
