// The shared text routines: the dark/light decision, layout of icon and text, drawing with the string
// formats the controls make (alignment, no-wrap, hot-key underline), halos, and the mnemonic that a
// caption registers with its host. Pixels are read from ARGB bitmaps; Wine draws text grey
// anti-aliased, so ink is judged by alpha thresholds and bounding boxes, not exact glyph pixels.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/memory.h"
#include "platform/runtime/value_array.h"
#include "tests/gui/controls/recording_control.h"
#include "ui_controls/string_format.h"
#include "ui_controls/text_drawing.h"
#include "ui_host/text_image.h"

namespace {

using namespace rec;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// A transparent ARGB canvas with the graphics settings of a control surface.
struct Canvas {
    Gdiplus::GpBitmap* bitmap = nullptr;
    Gdiplus::GpGraphics* graphics = nullptr;
    int width, height;
    Canvas(int w, int h) : width(w), height(h) {
        gp::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &bitmap);
        gp::GdipGetImageGraphicsContext(bitmap, &graphics);
        gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
        gp::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    }
    ~Canvas() {
        gp::GdipDeleteGraphics(graphics);
        gp::GdipDisposeImage(bitmap);
    }
    std::uint32_t at(int x, int y) const { return getPixel(bitmap, x, y); }
};

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;   // inclusive; right < 0: empty
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    double centreX() const { return (left + right) / 2.0; }
};

// The box of the pixels that pass the test.
Box inkBox(const Canvas& c, const std::function<bool(std::uint32_t)>& ink) {
    Box b;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (ink(c.at(x, y))) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}
bool visible(std::uint32_t p) { return (p >> 24) > 96; }

struct Text {
    rt::ByteBlock* block;
    explicit Text(const char* text) : block(utf16FromText(text)) {}
    ~Text() { rt::release(block); }
};

struct Font {
    Gdiplus::GpFont* font;
    explicit Font(float size, int style = 0) : font(createFont(uiRevision1, "Tahoma", size, style)) {}
    ~Font() { gp::GdipDeleteFont(font); }
};

struct Format {
    Gdiplus::GpStringFormat* format;
    Format(Word flags, Word alignment, Word prefix = 0)
        : format(createControlFormat(uiRevision1, flags, alignment, 0, prefix)) {}
    ~Format() { gp::GdipDeleteStringFormat(format); }
};

// Draws the text on a new canvas (black unless told) and returns the canvas.
void draw(Canvas& c, const char* text, float size, Word flags, Word alignment, Word prefix = 0,
          int effect = 0, std::uint32_t colour = 0xFF000000, std::uint32_t halo = 0,
          bool haloGiven = false, Ex_RectF rect = {0, 0, 0, 0}) {
    Font font(size);
    Format format(flags, alignment, prefix);
    ASSERT_NE(font.font, nullptr);
    ASSERT_NE(format.format, nullptr);
    Text t(text);
    if (rect.width == 0) rect = {0, 0, float(c.width), float(c.height)};
    drawText(c.graphics, rect, t.block, font.font, colour, format.format, effect, halo, haloGiven);
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(DarkColour, LuminanceBelow192IsDarkWhateverTheAlpha) {
    const struct {
        std::uint32_t argb;
        bool dark;
    } cases[] = {
        {0xFFC0C0C0, false},   // exactly 192
        {0xFFBFBFBF, true},    // 191
        {0x00BFBFBF, true},    // alpha ignored
        {0x00C0C0C0, false},
        {0xFF000000, true},
        {0xFFFFFFFF, false},
        {0xFF00FF00, true},    // green alone: 149.7
        {0xFFFFC800, false},   // 76.2 + 117.4 = 193.6: the green weight matters
        {0xFFFFBE00, true},    // 76.2 + 111.5 = 187.7
        {0xFF00FFFF, true},    // 178.8
        {0xFFFFFFB0, false},   // 76.2 + 149.7 + 20.1
    };
    for (const auto& c : cases) EXPECT_EQ(isDarkColour(c.argb), c.dark) << std::hex << c.argb;
}

TEST(DarkColour, SplitArgbGivesEachByte) {
    int a = -1, r = -1, g = -1, b = -1;
    EXPECT_EQ(splitArgb(0x80112233, &a, &r, &g, &b), 0x80);
    EXPECT_EQ(a, 0x80);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
}

TEST(DarkColour, DefaultHaloIsWhiteBehindDarkTextAndBlackBehindLight) {
    EXPECT_EQ(defaultHaloColour(0xFF101010), 0x55FFFFFFu);   // white at 85
    EXPECT_EQ(defaultHaloColour(0xFFF0F0F0), 0x4B000000u);   // black at 75
}

// A host window whose background is an image with black pixels at some of the nine sample points of
// the rectangle (0, 0, 100, 100): columns and rows 20, 50, 80.
TEST(AreaDark, MoreThanFourOfNineSamplesDarkOnTheBackgroundImage) {
    TestHost host;
    ASSERT_TRUE(host.attached());
    auto withDarkSamples = [&](int count, const Ex_RectF& rect) {
        Gdiplus::GpBitmap* image = nullptr;
        gp::GdipCreateBitmapFromScan0(100, 100, 0, PixelFormat32bppARGB, nullptr, &image);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) gp::GdipBitmapSetPixel(image, x, y, 0xFFFFFFFF);
        const int spots[3] = {20, 50, 80};
        for (int i = 0; i < count; ++i) gp::GdipBitmapSetPixel(image, spots[i % 3], spots[i / 3], 0xFF000000);
        host.host()->backgroundImage = image;
        const bool dark = isAreaDark(host.window(), rect);
        host.host()->backgroundImage = nullptr;
        gp::GdipDisposeImage(image);
        return dark;
    };
    host.host()->backgroundColor = 0xFFFFFF;   // light: the image must decide
    EXPECT_TRUE(withDarkSamples(5, {0, 0, 100, 100}));
    EXPECT_FALSE(withDarkSamples(4, {0, 0, 100, 100}));
    EXPECT_FALSE(withDarkSamples(0, {0, 0, 100, 100}));
    EXPECT_TRUE(withDarkSamples(9, {0, 0, 100, 100}));
    // The same image, the rectangle moved so that the samples miss the black pixels.
    EXPECT_FALSE(withDarkSamples(9, {1, 1, 100, 100}));
    // Samples outside the image cannot be read and count as dark.
    EXPECT_TRUE(withDarkSamples(0, {200, 0, 100, 100}));
}

TEST(AreaDark, WithoutImageTheBackgroundColourDecidesWithoutHostFalse) {
    TestHost host;
    ASSERT_TRUE(host.attached());
    ASSERT_EQ(host.host()->backgroundImage, nullptr);
    host.host()->backgroundColor = 0x202020;
    EXPECT_TRUE(isAreaDark(host.window(), {0, 0, 50, 50}));
    host.host()->backgroundColor = 0xF0F0F0;
    EXPECT_FALSE(isAreaDark(host.window(), {0, 0, 50, 50}));

    HWND bare = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    EXPECT_FALSE(isAreaDark(bare, {0, 0, 5, 5}));
    DestroyWindow(bare);
}

TEST(AreaDark, GetPixelOutsideTheBitmapGivesZero) {
    Canvas c(4, 4);
    gp::GdipBitmapSetPixel(c.bitmap, 1, 1, 0xFF336699);
    EXPECT_EQ(getPixel(c.bitmap, 1, 1), 0xFF336699u);
    EXPECT_EQ(getPixel(c.bitmap, 4, 0), 0u);
    EXPECT_EQ(getPixel(nullptr, 0, 0), 0u);
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST(Layout, PlacementsOfIconAndText) {
    Gdiplus::GpBitmap* icon = nullptr;
    gp::GdipCreateBitmapFromScan0(20, 10, 0, PixelFormat32bppARGB, nullptr, &icon);
    const Ex_RectF bounds{10, 20, 100, 40};
    const Ex_RectF textSize{0, 0, 30.5f, 12.7f};
    const struct {
        int placement;
        bool withIcon;
        Ex_RectF text, image;
    } cases[] = {
        {0, true, {57, 35, 32, 14}, {33, 37, 20, 10}},
        {1, true, {33, 35, 32, 14}, {67, 37, 20, 10}},   // icon after the text width, not width + 2
        {2, true, {45, 42, 32, 14}, {51, 28, 20, 10}},
        {3, true, {45, 35, 32, 14}, {51, 37, 20, 10}},
        {4, true, {35, 35, 75, 14}, {11, 37, 20, 10}},
        {5, true, {11, 35, 75, 14}, {90, 37, 20, 10}},
        {6, true, {45, 36, 35, 14}, {51, 22, 20, 10}},   // text 5 wider
        {0, false, {47, 35, 32, 14}, {43, 42, 0, 0}},
        {7, true, {-1, -1, -1, -1}, {-2, -2, -2, -2}},   // unknown: both left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.placement << (c.withIcon ? "" : " no icon"));
        Ex_RectF text{-1, -1, -1, -1}, image{-2, -2, -2, -2};
        layoutImageAndText(c.withIcon ? icon : nullptr, c.placement, bounds, textSize, 1, 2, 4, text, image);
        EXPECT_EQ(text.x, c.text.x);
        EXPECT_EQ(text.y, c.text.y);
        EXPECT_EQ(text.width, c.text.width);
        EXPECT_EQ(text.height, c.text.height);
        EXPECT_EQ(image.x, c.image.x);
        EXPECT_EQ(image.y, c.image.y);
        EXPECT_EQ(image.width, c.image.width);
        EXPECT_EQ(image.height, c.image.height);
    }
    gp::GdipDisposeImage(icon);
}

TEST(Layout, Utf16LengthCountsCharactersNotBytes) {
    EXPECT_EQ(utf16Length("确认"), 2);
    EXPECT_EQ(utf16Length("是(&Y)"), 5);
    EXPECT_EQ(utf16Length(""), 0);
    EXPECT_EQ(utf16Length(nullptr), 0);
}

TEST(Layout, MeasureCharRangeGivesTheRangeInsideTheTextAndKeepsTheRange) {
    Canvas c(300, 60);
    Font font(20);
    Format format(kFormatNoWrap, 0);
    Text t("ABCD");
    const Ex_RectF layout{0, 0, 300, 60};
    Ex_RectF whole{}, middle{};
    ASSERT_TRUE(measureCharRange(c.graphics, t.block, font.font, format.format, 0, 4, layout, whole));
    Gdiplus::GpRegion* kept = nullptr;
    ASSERT_TRUE(measureCharRange(c.graphics, t.block, font.font, format.format, 1, 2, layout, middle,
                                 &kept, true));
    EXPECT_GT(middle.x, whole.x + 5);
    EXPECT_LT(middle.x + middle.width, whole.x + whole.width - 5);
    EXPECT_GT(middle.width, 10);
    ASSERT_NE(kept, nullptr);
    INT ranges = 0;
    gp::GdipGetStringFormatMeasurableCharacterRangeCount(format.format, &ranges);
    EXPECT_EQ(ranges, 1);
    gp::GdipDeleteRegion(kept);
}

TEST(Layout, FontSizeAndStyle) {
    Font bold(20, Gdiplus::FontStyleBold);
    EXPECT_FLOAT_EQ(getFontSize(bold.font), 20);
    EXPECT_EQ(getFontStyle(bold.font), Gdiplus::FontStyleBold);
    EXPECT_EQ(getFontSize(nullptr), 0);
    EXPECT_EQ(getFontStyle(nullptr), 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST(Drawing, DrawTextTruncatesTheCallersRectangle) {
    Canvas c(80, 30);
    Font font(12);
    Text t("x");
    Ex_RectF r{10.7f, 3.2f, 50.9f, 20.5f};
    drawText(c.graphics, r, t.block, font.font, 0xFF000000, nullptr, 0);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 3);
    EXPECT_EQ(r.width, 50);
    EXPECT_EQ(r.height, 20);
}

// The wrapper's alignment reaches the drawing: ink at the left, the middle or the right.
TEST(Drawing, AlignmentPlacesTheInk) {
    for (Word alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        Canvas c(240, 40);
        draw(c, "IIII", 20, kFormatNoWrap, alignment);
        const Box b = inkBox(c, visible);
        ASSERT_FALSE(b.empty());
        if (alignment == 0) {
            EXPECT_LT(b.left, 12);
        } else if (alignment == 1) {
            EXPECT_NEAR(b.centreX(), 120, 8);
        } else {
            EXPECT_GT(b.right, 228);
        }
    }
}

// A text too long for the rectangle stays on one line with the single-line flags and wraps with the
// multi-line flags.
TEST(Drawing, NoWrapKeepsOneLineMultiLineWraps) {
    Canvas single(90, 120), multi(90, 120);
    draw(single, "WWW WWW WWW", 20, kFormatNoWrap, 0);
    draw(multi, "WWW WWW WWW", 20, kFormatMultiLine, 0);
    const Box one = inkBox(single, visible), many = inkBox(multi, visible);
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(many.empty());
    EXPECT_LT(one.bottom - one.top, 30);    // one line of a 20 px font
    EXPECT_GT(many.bottom - many.top, 45);  // three lines
}

// Hot-key prefix 1 hides the "&" and underlines the next character; 0 draws the "&" itself.
TEST(Drawing, HotkeyPrefixUnderlinesTheCharacterAfterTheAmpersand) {
    Canvas show(120, 40), hide(120, 40), none(120, 40), plain(120, 40);
    draw(show, "&EE", 24, kFormatNoWrap, 0, 1);
    draw(hide, "&EE", 24, kFormatNoWrap, 0, 2);
    draw(none, "&EE", 24, kFormatNoWrap, 0, 0);
    draw(plain, "EE", 24, kFormatNoWrap, 0, 0);
    const Box s = inkBox(show, visible), h = inkBox(hide, visible), n = inkBox(none, visible),
              p = inkBox(plain, visible);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(h.left, p.left);   // hidden prefix: drawn like the text without "&"
    EXPECT_EQ(h.width(), p.width());
    EXPECT_GT(n.width(), p.width() + 5);   // the "&" drawn
    EXPECT_GT(s.bottom, h.bottom);         // the underline below the glyphs
    // The underline lies under the first "E" only: its row has ink left of the middle, none right.
    int inkLeft = 0, inkRight = 0;
    const double middle = h.centreX();
    for (int x = 0; x < show.width; ++x)
        if (visible(show.at(x, s.bottom))) (x < middle ? inkLeft : inkRight) += 1;
    EXPECT_GT(inkLeft, 5);
    EXPECT_EQ(inkRight, 0);
}

bool whiteHalo(std::uint32_t p) { return (p >> 24) > 8 && (p & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160; }
bool blackHalo(std::uint32_t p) {
    return (p >> 24) > 8 && (p & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && ((p >> 16) & 0xFF) < 80;
}
bool redHalo(std::uint32_t p) { return (p >> 24) > 8 && ((p >> 16) & 0xFF) > 160 && (p & 0xFF) < 80; }

// Effects 3 and 4 put a halo around black text (white by default), any other effect none.
TEST(Drawing, HaloOnlyForEffectsThreeAndFour) {
    for (int effect : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(effect);
        Canvas c(120, 50);
        draw(c, "Halo", 24, kFormatNoWrap, 0, 0, effect, 0xFF000000, 0, true,
             {10, 10, 100, 30});   // halo given as 0: the default
        const bool halo = !inkBox(c, whiteHalo).empty();
        EXPECT_EQ(halo, effect == 3 || effect == 4);
    }
}

// The sharp halo is the text's shape one pixel wider on every side; the soft one spreads further.
TEST(Drawing, SharpHaloIsAOnePixelOutlineSoftHaloSpreads) {
    Canvas text(120, 50), sharp(120, 50), soft(120, 50);
    const Ex_RectF r{10, 10, 100, 30};
    draw(text, "Halo", 24, kFormatNoWrap, 0, 0, 0, 0xFFFFFFFF, 0xFFFF0000, true, r);
    draw(sharp, "Halo", 24, kFormatNoWrap, 0, 0, 4, 0xFFFFFFFF, 0xFFFF0000, true, r);
    draw(soft, "Halo", 24, kFormatNoWrap, 0, 0, 3, 0xFFFFFFFF, 0xFFFF0000, true, r);
    auto any = [](std::uint32_t p) { return (p >> 24) > 40; };
    const Box t = inkBox(text, any), s = inkBox(sharp, any), f = inkBox(soft, any);
    ASSERT_FALSE(t.empty());
    EXPECT_FALSE(inkBox(sharp, redHalo).empty());
    EXPECT_NEAR(s.left, t.left - 1, 1);
    EXPECT_NEAR(s.right, t.right + 1, 1);
    EXPECT_NEAR(s.top, t.top - 1, 1);
    EXPECT_NEAR(s.bottom, t.bottom + 1, 1);
    EXPECT_GT(s.left, t.left - 3);
    EXPECT_FALSE(inkBox(soft, redHalo).empty());
    EXPECT_LT(f.left, t.left);
    EXPECT_GT(f.right, t.right);
    EXPECT_GE(f.width(), s.width());
}

TEST(Drawing, DefaultHaloBehindLightTextIsDark) {
    Canvas c(120, 50);
    draw(c, "Halo", 24, kFormatNoWrap, 0, 0, 4, 0xFFFFFFFF, 0, false, {10, 10, 100, 30});
    EXPECT_FALSE(inkBox(c, blackHalo).empty());
    EXPECT_TRUE(inkBox(c, redHalo).empty());
}

// ---------------------------------------------------------------------------------------------
// Mnemonics

Word hotKeyOf(TestHost& host, Handle control) {
    const rt::ValueArray* keys = host.host()->hotKeys;
    const std::intptr_t* items = rt::arrayItems(keys);
    for (std::size_t i = 0; i < rt::arrayCount(keys); ++i) {
        const auto* entry = reinterpret_cast<const Ex_HotKey*>(items[i]);
        if (entry->control == control) return entry->key;
    }
    return 0;
}

TEST(Mnemonic, TheCharacterAfterTheFirstAmpersandIsRegisteredWithTheHost) {
    const struct {
        const char* caption;
        Word key;
    } cases[] = {
        {"是(&Y)", 'Y'},
        {"a&&b", '&'},      // doubled: the code of "&" itself
        {"&x&y", 'x'},      // the first one counts
        {"ab&", 0},         // last character: removes
        {"none", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption ? c.caption : "(null)");
        TestHost host;
        Handle control = host.add(0, 0, 40, 20);
        ASSERT_TRUE(registerMnemonic(control, "&Q"));   // something to replace or remove
        ASSERT_EQ(hotKeyOf(host, control), 'Q');
        EXPECT_TRUE(registerMnemonic(control, c.caption));
        EXPECT_EQ(hotKeyOf(host, control), c.key);
        EXPECT_EQ(rt::arrayCount(host.host()->hotKeys), c.key ? 1u : 0u);
    }
}

TEST(Mnemonic, AControlWithoutWindowSendsNothing) {
    TestHost host;
    Handle control = host.build();   // built, not created: no window yet
    EXPECT_FALSE(registerMnemonic(control, "&A"));
    EXPECT_EQ(rt::arrayCount(host.host()->hotKeys), 0u);
    EXPECT_FALSE(registerMnemonic(nullptr, "&A"));
}

}  // namespace
