// The picture control on real hosts: where each scale mode puts the image, nine-grid pictures, icon
// pictures (as the host makes its caption icon), the frames of an animated GIF and their timer, image
// replacement and what the destroy message gives back.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/heap_usage.h"
#include "tests/support/test_images.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "../controls/recording_control.h"
#include "platform/runtime/value_array.h"
#include "ui_controls/picture.h"
#include "ui_host/control_args.h"
#include "ui_host/text_image.h"

namespace {

using namespace rec;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00;

int channel(std::uint32_t pixel, int shift) { return int(pixel >> shift) & 0xFF; }
::testing::AssertionResult looksLike(std::uint32_t actual, std::uint32_t expected, int tolerance = 8) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    return ::testing::AssertionSuccess();
}

using qorv_test::pngOf;

// A PNG of `size` x `size` filled with `fill`, with the rectangle (x, y, w, h) in `mark`.
rt::ByteBlock* markedPng(int size, std::uint32_t fill, int x, int y, int w, int h, std::uint32_t mark) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    gp::GdipCreateBitmapFromScan0(size, size, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
            gp::GdipBitmapSetPixel(bitmap, px, py,
                                   px >= x && px < x + w && py >= y && py < y + h ? mark : fill);
    rt::ByteBlock* block = pngOf(bitmap);
    gp::GdipDisposeImage(bitmap);
    return block;
}

// A GIF89a of 4 x 4 pixels with one frame per delay (units of 10 ms), frame i filled with palette
// entry i % 4 (red, green, blue, white). The image data is written without compression: a clear
// code before every pixel keeps every code 3 bits wide.
rt::ByteBlock* animatedGif(const std::vector<int>& delays) {
    std::vector<unsigned char> out = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0xF1, 0, 0,
                                      0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    for (std::size_t frame = 0; frame < delays.size(); ++frame) {
        const int delay = delays[frame];
        const unsigned char extension[] = {0x21, 0xF9, 4, 0x04, (unsigned char)(delay & 0xFF),
                                           (unsigned char)(delay >> 8), 0, 0};
        const unsigned char descriptor[] = {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0};
        out.insert(out.end(), std::begin(extension), std::end(extension));
        out.insert(out.end(), std::begin(descriptor), std::end(descriptor));
        std::vector<unsigned char> data;
        std::uint32_t bits = 0;
        int count = 0;
        auto put = [&](unsigned code) {
            bits |= code << count;
            count += 3;
            while (count >= 8) {
                data.push_back(static_cast<unsigned char>(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < 16; ++pixel) {
            put(4);                     // clear
            put(unsigned(frame % 4));   // the pixel's palette entry
        }
        put(5);   // end of information
        if (count) data.push_back(static_cast<unsigned char>(bits & 0xFF));
        out.push_back(2);   // LZW minimum code size
        out.push_back(static_cast<unsigned char>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        out.push_back(0);
    }
    out.push_back(0x3B);
    return rt::makeByteBlock(out.data(), out.size());
}

Ex_Picture* pictureOf(Handle h) { return static_cast<Ex_Picture*>(*h); }

std::vector<std::intptr_t> delaysOf(Handle h) {
    const rt::ValueArray* array = pictureOf(h)->frameDelays;
    const std::intptr_t* items = rt::arrayItems(array);
    return std::vector<std::intptr_t>(items, items + rt::arrayCount(array));
}

// True when the picture's frame timer was pending (it is stopped by the check).
bool frameTimerPending(HWND window, Handle h) {
    return KillTimer(window, reinterpret_cast<UINT_PTR>(h)) != 0;
}

// Pictures built for a revision; declared before the host so that they outlive its window.
struct Pictures {
    std::deque<void*> objects;
    Handle build(UiModule& module = uiRevision1) {
        objects.push_back(buildPicture(module));
        return &objects.back();
    }
    ~Pictures() {
        for (void*& object : objects) releaseObject(&object);
    }
};

std::vector<std::pair<DWORD, std::uint32_t>> ticks;   // when each frame tick came, what it showed
TestHost* tickHost = nullptr;
void recordTick(Handle, Word message, Word, Word) {
    if (message == WM_TIMER && tickHost) ticks.push_back({GetTickCount(), tickHost->pixel(60, 60)});
}

// A picture of 40 x 40 at (50, 50) on a white host.
struct Scene {
    Pictures pictures;
    TestHost host;
    ~Scene() { tickHost = nullptr; }
    // A picture whose frame ticks are recorded in `ticks` (with the pixel at (60, 60) after each).
    Handle createWatched(const rt::ByteBlock* bytes, const PictureCreateArgs* args) {
        ticks.clear();
        tickHost = &host;
        Handle h = pictures.build();
        control::subscribe(h, WM_TIMER, op(&recordTick));
        picture::create(h, reinterpret_cast<Word>(host.window()), 50, 50, 40, 40, bytes, args);
        return h;
    }
    Handle create(const rt::ByteBlock* bytes, const PictureCreateArgs& args, UiModule& module = uiRevision1,
                  int x = 50, int y = 50, int size = 40) {
        Handle h = pictures.build(module);
        EXPECT_EQ(picture::create(h, reinterpret_cast<Word>(host.window()), x, y, size, size, bytes, &args), h);
        pump();
        return h;
    }
};

// ---------------------------------------------------------------------------------------------
// Placement

TEST(PicturePlacement, EachScaleModePutsTheImageWhereItBelongs) {
    // 10 x 10: green with a red top-left 5 x 5 quarter; back colour yellow.
    rt::ByteBlock* quarter = markedPng(10, kGreen, 0, 0, 5, 5, kRed);
    // 10 x 10: blue 2-pixel frame around a green middle, for the nine-grid.
    rt::ByteBlock* framed = markedPng(10, kBlue, 2, 2, 6, 6, kGreen);
    const Ex_Rect grid{2, 2, 8, 8};
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    struct Case {
        const char* name;
        rt::ByteBlock* bytes;
        std::optional<std::int32_t> mode;
        const Ex_Rect* grid;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"0: unscaled at the corner", quarter, 0, nullptr,
         {{52, 52, kRed}, {57, 57, kGreen}, {58, 52, kGreen}, {70, 70, kYellow}}},
        {"1 (default): stretched over the control", quarter, std::nullopt, nullptr,
         {{55, 55, kRed}, {65, 65, kRed}, {75, 75, kGreen}, {85, 60, kGreen}, {60, 85, kGreen}}},
        {"2: unscaled, centred", quarter, 2, nullptr,
         {{66, 66, kRed}, {73, 73, kGreen}, {55, 55, kYellow}, {80, 80, kYellow}}},
        {"3: nine-grid keeps the 2-pixel frame", framed, 3, &grid,
         {{50, 50, kBlue}, {51, 70, kBlue}, {70, 51, kBlue}, {88, 70, kBlue}, {70, 88, kBlue},
          {53, 53, kGreen}, {70, 70, kGreen}, {80, 60, kGreen}}},
        {"3 with an empty grid: as mode 0", quarter, 3, nullptr,
         {{52, 52, kRed}, {57, 57, kGreen}, {70, 70, kYellow}}},
        {"4: no image, the back colour only", quarter, 4, nullptr, {{52, 52, kYellow}, {70, 70, kYellow}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene s;
        PictureCreateArgs args;
        args.scaleMode = k.mode;
        args.nineGrid = k.grid;
        args.backColor = kYellow;
        Handle h = s.create(k.bytes, args);
        EXPECT_EQ(pictureOf(h)->scaleMode, k.mode.value_or(1));
        for (const Probe& p : k.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
            EXPECT_TRUE(looksLike(s.host.pixel(p.x, p.y), p.colour));
        }
        EXPECT_TRUE(looksLike(s.host.pixel(95, 95), kWhite)) << "outside the control";
    }
    rt::release(quarter);
    rt::release(framed);
}

TEST(PicturePlacement, BackColourBorderAndFocusCue) {
    rt::ByteBlock* bytes = markedPng(10, kGreen, 0, 0, 0, 0, kRed);
    {
        SCOPED_TRACE("back colour 0 fills nothing: the host shows through");
        Scene s;
        PictureCreateArgs args;
        args.scaleMode = 0;
        s.create(bytes, args);
        EXPECT_TRUE(looksLike(s.host.pixel(70, 70), kWhite));
        EXPECT_TRUE(looksLike(s.host.pixel(55, 55), kGreen));
    }
    {
        SCOPED_TRACE("an ARGB border over the image, and the dashed cue over the border");
        Scene s;
        PictureCreateArgs args;
        args.borderStyle = 0xFFFF00FF;
        Handle h = s.create(bytes, args);
        EXPECT_TRUE(looksLike(s.host.pixel(50, 70), 0xFFFF00FF));
        EXPECT_TRUE(looksLike(s.host.pixel(70, 50), 0xFFFF00FF));
        EXPECT_TRUE(looksLike(s.host.pixel(70, 70), kGreen));
        s.host.host()->focusCueControl = h;
        control::requestRedraw(h);
        pump();
        int changed = 0;   // the dashes (black at alpha 120 over magenta) cover part of the edge
        for (int x = 52; x < 88; ++x) changed += !looksLike(s.host.pixel(x, 50), 0xFFFF00FF);
        EXPECT_GT(changed, 5);
        EXPECT_LT(changed, 36);
    }
    {
        SCOPED_TRACE("backColor sets and repaints");
        Scene s;
        PictureCreateArgs args;
        args.scaleMode = 4;
        Handle h = s.create(bytes, args);
        EXPECT_TRUE(looksLike(s.host.pixel(70, 70), kWhite));
        EXPECT_EQ(picture::backColor(h, Word(kBlue), 1), Word(kBlue));
        pump();
        EXPECT_TRUE(looksLike(s.host.pixel(70, 70), kBlue));
        EXPECT_EQ(picture::backColor(h), Word(kBlue));
    }
    rt::release(bytes);
}

TEST(PicturePlacement, UndecodableBytesGiveNoImageAndEachRevisionPaintsItsWay) {
    const char junk[] = "not an image at all";
    rt::ByteBlock* bytes = rt::makeByteBlock(junk, sizeof junk);
    Scene s;
    PictureCreateArgs args;
    args.backColor = kBlue;
    Handle one = s.create(bytes, args, uiRevision1, 50, 50);
    Handle two = s.create(bytes, args, uiRevision2, 150, 50);
    for (Handle h : {one, two}) {
        EXPECT_EQ(pictureOf(h)->image, nullptr);
        EXPECT_EQ(pictureOf(h)->frameNumber, 0);
        EXPECT_EQ(pictureOf(h)->frameCount, 0);
        EXPECT_EQ(rt::arrayCount(pictureOf(h)->frameDelays), 0u);
        EXPECT_NE(pictureOf(h)->imageBytes, nullptr) << "the bytes are kept";
    }
    EXPECT_TRUE(looksLike(s.host.pixel(70, 70), kWhite)) << "revision 1 paints nothing";
    EXPECT_TRUE(looksLike(s.host.pixel(170, 70), kBlue)) << "revision 2 paints the back colour";
    rt::release(bytes);
}

// ---------------------------------------------------------------------------------------------
// Icons

// A 16 x 16 icon from a 32-bit colour bitmap: top half red at alpha 255, bottom half blue at alpha
// `bottomAlpha` (straight alpha, as icon files hold it); with alpha 0 everywhere the mask decides.
HICON makeIcon(int topAlpha, int bottomAlpha) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int a = y < 8 ? topAlpha : bottomAlpha;
            const std::uint32_t c = y < 8 ? 0xFF0000u : 0x0000FFu;
            pixels[y * 16 + x] = std::uint32_t(a) << 24 | c;
        }
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO icon{TRUE, 0, 0, mask, colour};
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(colour);
    DeleteObject(mask);
    return result;
}

// A pixel of a host's back buffer (premultiplied 0xAARRGGBB), from the top.
std::uint32_t pixelOf(Ex_Host* host, int x, int y) {
    GdiFlush();
    DIBSECTION section{};
    GetObjectW(host->bufferBitmap, sizeof section, &section);
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    return bits[std::size_t(section.dsBm.bmHeight - 1 - y) * section.dsBm.bmWidth + x];
}

TEST(PictureIcon, TheHostsCallBySlotMakesAnIndependentOneFramePicture) {
    HICON icon = makeIcon(255, 128);
    ASSERT_NE(icon, nullptr);
    Scene s;
    Handle h = s.pictures.build();
    // As the host creates its caption icon: slot 42 with six arguments.
    EXPECT_EQ(callMethod(h, kPictureCreateFromIconSlot, reinterpret_cast<Word>(s.host.window()), 11, 11,
                         16, 16, reinterpret_cast<Word>(icon)),
              reinterpret_cast<Word>(h));
    pump();
    Ex_Picture* p = pictureOf(h);
    EXPECT_NE(p->image, nullptr);
    EXPECT_EQ(p->imageBytes, nullptr);
    EXPECT_EQ(p->frameCount, 1);
    EXPECT_EQ(p->frameNumber, 1);
    EXPECT_EQ(p->scaleMode, 1);
    EXPECT_EQ(delaysOf(h), std::vector<std::intptr_t>{10});
    EXPECT_FALSE(frameTimerPending(s.host.window(), h)) << "a still image starts no frame timer";
    EXPECT_EQ(getImageWidth(p->image), 16u);
    EXPECT_TRUE(looksLike(s.host.pixel(15, 13), kRed));
    // Per-pixel alpha kept: blue at alpha 128 over the white background.
    EXPECT_TRUE(looksLike(s.host.pixel(15, 24), 0xFF7F7FFF, 10));
    // The icon stays the caller's and intact.
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(looksLike(s.host.pixel(15, 13), kRed)) << "the picture does not read the icon any more";
}

// A window of class "Ex_DirectUI" at (x, 100) whose small icon is `icon`.
HWND windowWithIcon(HICON icon, int x) {
    HWND window = CreateWindowExW(0, L"Ex_DirectUI", L"icon host", WS_POPUP, x, 100, 200, 120, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    return window;
}

// Attaches the host with the icon style (the host makes its icon picture) and shows the window.
Word attachWithIcon(void*& host, HWND window) {
    AttachArgs args = TestHost::plainArgs();
    args.style = StyleIcon;
    const Word attached = attachToWindow(&host, window, &args);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    pump();
    return attached;
}

TEST(PictureIcon, AHostWithTheIconStyleShowsTheWindowsSmallIcon) {
    HICON icon = makeIcon(255, 255);
    HWND window = windowWithIcon(icon, 100);
    void* host = buildHost(uiRevision1);
    ASSERT_EQ(attachWithIcon(host, window), 1);
    auto* h = static_cast<Ex_Host*>(host);
    Handle picture = reinterpret_cast<Handle>(&h->icon);
    Ex_Picture* p = pictureOf(picture);
    EXPECT_EQ(p->base.self, picture);
    EXPECT_NE(p->image, nullptr);
    EXPECT_EQ(p->base.focusable, 0);
    EXPECT_EQ(p->base.bounds->x, 11.0f);
    EXPECT_EQ(p->base.bounds->width, 16.0f);
    EXPECT_TRUE(looksLike(pixelOf(h, 19, 14), kRed));
    EXPECT_TRUE(looksLike(pixelOf(h, 19, 24), kBlue));
    DestroyWindow(window);
    pump();
    EXPECT_EQ(p->image, nullptr) << "the window's end destroys the icon picture and its image";
    releaseObject(&host);
    DestroyIcon(icon);
}

TEST(PictureIcon, ACloneOfAHostWithAnIconOwnsItsIconImage) {
    HICON icon = makeIcon(255, 255), otherIcon = makeIcon(255, 128);
    HWND window = windowWithIcon(icon, 100), other = windowWithIcon(otherIcon, 400);
    void* host = buildHost(uiRevision1);
    ASSERT_EQ(attachWithIcon(host, window), 1);
    auto* h = static_cast<Ex_Host*>(host);
    Ex_Picture* original = pictureOf(addressOf(h->icon));
    ASSERT_NE(original->image, nullptr);
    using Clone = void* (*)(void*);
    void* copy = reinterpret_cast<Clone>(getMethodAddress(&host, kSlotClone))(host);
    ASSERT_NE(copy, nullptr);
    auto* cloned = static_cast<Ex_Picture*>(static_cast<Ex_Host*>(copy)->icon);
    EXPECT_NE(cloned->image, original->image) << "the copy's icon picture has an image of its own";
    EXPECT_EQ(getImageWidth(cloned->image), 16u);
    // Attaching the copy makes its icon anew, which lets go of the image the copy held.
    ASSERT_EQ(attachWithIcon(copy, other), 1);
    EXPECT_EQ(getImageWidth(original->image), 16u) << "the original's image is alive";
    control::requestRedraw(addressOf(h->icon));
    pump();
    EXPECT_TRUE(looksLike(pixelOf(h, 19, 14), kRed));
    EXPECT_TRUE(looksLike(pixelOf(h, 19, 24), kBlue));
    // Each window's end releases its own icon image once.
    DestroyWindow(other);
    DestroyWindow(window);
    pump();
    releaseObject(&copy);
    releaseObject(&host);
    DestroyIcon(icon);
    DestroyIcon(otherIcon);
}

// A copy attached after its original went, and after the original's block was taken for something
// else: the copy's title and icon still name the handles they had in the original (inside that
// block). They are told apart as copies without reading it, and are created under their own handles.
TEST(PictureIcon, ACopyAttachedAfterItsOriginalWentCreatesItsOwnTitleAndIcon) {
    HICON icon = makeIcon(255, 255);
    HWND window = windowWithIcon(icon, 100), other = windowWithIcon(icon, 400);
    // The original lives in memory of the test's own, so that the test decides what its block holds
    // once the host is released.
    void* built = buildHost(uiRevision1);
    void* block = VirtualAlloc(nullptr, sizeof(Ex_Host), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, built, sizeof(Ex_Host));
    rt::release(built);
    void* host = block;
    AttachArgs args = TestHost::plainArgs();
    args.style = StyleIcon | StyleTitle;
    ASSERT_EQ(attachToWindow(&host, window, &args), 1);
    using Clone = void* (*)(void*);
    void* copy = reinterpret_cast<Clone>(getMethodAddress(&host, kSlotClone))(host);
    ASSERT_NE(copy, nullptr);
    auto* c = static_cast<Ex_Host*>(copy);

    // The original goes: its window, then its members; its block then holds something else, whose
    // words where the title and icon were happen to be the addresses of the copy's title and icon.
    DestroyWindow(window);
    pump();
    using Release = Word (*)(void*);
    reinterpret_cast<Release>(getMethodAddress(&host, kSlotReleaseMembers))(host);
    host = nullptr;
    std::memset(block, 0x5A, sizeof(Ex_Host));
    static_cast<Ex_Host*>(block)->title = c->title;
    static_cast<Ex_Host*>(block)->icon = c->icon;

    ASSERT_EQ(attachToWindow(&copy, other, &args), 1);
    ShowWindow(other, SW_SHOWNOACTIVATE);
    pump();
    const Handle title = addressOf(c->title), picture = addressOf(c->icon);
    for (Handle member : {title, picture}) {
        SCOPED_TRACE(member == title ? "title" : "icon");
        const Ex_Control* m = object(member);
        EXPECT_EQ(m->self, member) << "created under the copy's own handle";
        EXPECT_EQ(m->host, addressOf(copy));
        EXPECT_EQ(m->window, other);
        EXPECT_NE(m->bitmap, nullptr);
    }
    EXPECT_EQ(listOf(c->firstChild, c->lastChild), (std::vector<Handle>{picture, title}));
    EXPECT_NE(pictureOf(picture)->image, nullptr);
    DestroyWindow(other);
    pump();
    releaseObject(&copy);
    VirtualFree(block, 0, MEM_RELEASE);
    DestroyIcon(icon);
}

TEST(PictureIcon, AnIconWithoutAlphaTakesTheSystemsConversion) {
    HICON icon = makeIcon(0, 0);
    Scene s;
    Handle h = s.pictures.build();
    PictureIconArgs args;
    args.backColor = kYellow;
    args.scaleMode = 0;
    EXPECT_EQ(picture::createFromIcon(h, reinterpret_cast<Word>(s.host.window()), 50, 50, 40, 40, icon,
                                      &args),
              h);
    pump();
    EXPECT_TRUE(looksLike(s.host.pixel(55, 53), kRed)) << "mask 0: the colour shows opaque";
    EXPECT_TRUE(looksLike(s.host.pixel(55, 62), kBlue));
    EXPECT_TRUE(looksLike(s.host.pixel(80, 80), kYellow));
    DestroyIcon(icon);
}

TEST(PictureIcon, NoIconGivesAPictureWithoutImage) {
    Scene s;
    Handle h = s.pictures.build();
    EXPECT_EQ(picture::createFromIcon(h, reinterpret_cast<Word>(s.host.window()), 50, 50, 40, 40, nullptr,
                                      nullptr),
              h);
    EXPECT_EQ(pictureOf(h)->image, nullptr);
    EXPECT_EQ(pictureOf(h)->frameCount, 0);
    EXPECT_EQ(picture::imageFromIcon(nullptr), nullptr);
    EXPECT_EQ(picture::bitmapFromHbitmap(reinterpret_cast<HBITMAP>(GetStockObject(WHITE_BRUSH))), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Animated GIF frames

TEST(PictureFrames, FramesAndDelaysAreReadFromTheGif) {
    struct Case {
        std::vector<int> delays;
        bool fix;
        std::vector<std::intptr_t> expected;
    };
    const Case cases[] = {{{10, 20, 30}, false, {10, 20, 30}},
                          {{0, 7}, false, {0, 7}},
                          {{0, 7}, true, {10, 7}}};
    for (const Case& k : cases) {
        Scene s;
        rt::ByteBlock* gif = animatedGif(k.delays);
        PictureCreateArgs args;
        args.fixZeroDelays = k.fix;
        Handle h = s.create(gif, args);
        EXPECT_EQ(pictureOf(h)->frameCount, int(k.delays.size()));
        EXPECT_EQ(delaysOf(h), k.expected);
        rt::release(gif);
    }
    // A still image: one frame, one default delay.
    Scene s;
    rt::ByteBlock* png = markedPng(4, kRed, 0, 0, 0, 0, kRed);
    Handle h = s.create(png, {});
    EXPECT_EQ(pictureOf(h)->frameCount, 1);
    EXPECT_EQ(delaysOf(h), std::vector<std::intptr_t>{10});
    EXPECT_FALSE(frameTimerPending(s.host.window(), h));
    rt::release(png);
}

TEST(PictureFrames, PlayingFramesEachWaitTheirOwnDelayAndWrap) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({10, 20, 30});   // 100, 200, 300 ms
    PictureCreateArgs args;
    args.animate = true;
    const DWORD start = GetTickCount();
    Handle h = s.createWatched(gif, &args);
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed)) << "frame 1 first";
    EXPECT_EQ(pictureOf(h)->frameNumber, 2) << "the next paint shows frame 2";
    pumpFor(1300);
    ASSERT_GE(ticks.size(), 4u);
    // Frame 1 waits 200 ms (the delay of frame 2), then frame 2 waits 300, frame 3 waits 100. Timers
    // never fire early (20 ms allowed for the tick granularity); a loaded machine may make them late,
    // so the longest and the shortest wait are only compared with each other.
    const std::uint32_t shown[] = {kGreen, kBlue, kRed, kGreen};
    const DWORD waited[] = {200, 300, 100, 200};
    DWORD gaps[4];
    DWORD previous = start;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(looksLike(ticks[i].second, shown[i]));
        gaps[i] = ticks[i].first - previous;
        EXPECT_GE(gaps[i] + 20, waited[i]);
        previous = ticks[i].first;
    }
    EXPECT_LT(gaps[2], gaps[1]) << "frame 3's 100 ms against frame 2's 300 ms";
    rt::release(gif);
}

TEST(PictureFrames, WithoutAnimationFrameOneStaysAndTheOnePendingTickStopsTheTimer) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({5, 5, 5});
    Handle h = s.createWatched(gif, nullptr);
    pumpFor(400);
    EXPECT_EQ(ticks.size(), 1u) << "one tick, which kills the timer";
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed));
    // animate(1) plays from frame 1; animate(0) goes back to frame 1.
    EXPECT_EQ(picture::animate(h, 1, 1), 1);
    pump();
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed));
    pumpFor(75);
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kGreen));
    EXPECT_EQ(picture::animate(h, 0, 1), 0);
    pump();
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed));
    ticks.clear();
    pumpFor(300);
    EXPECT_LE(ticks.size(), 1u);
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed));
    rt::release(gif);
}

TEST(PictureFrames, ADisabledPictureOnlyAdvancesTheFrameNumber) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({100, 100, 100});
    PictureCreateArgs args;
    args.animate = true;
    Handle h = s.create(gif, args);
    ASSERT_TRUE(looksLike(s.host.pixel(60, 60), kRed));
    control::disabled(h, 1, 1);
    const int before = pictureOf(h)->frameNumber;
    picture::paint(h);
    picture::paint(h);
    picture::paint(h);
    EXPECT_EQ(pictureOf(h)->frameNumber, before + 3);
    pump();
    // The surface keeps frame 1 (the host draws disabled controls at reduced alpha: compare hue).
    const std::uint32_t seen = s.host.pixel(60, 60);
    EXPECT_GT(channel(seen, 16), channel(seen, 8) + 60);
    control::disabled(h, 0, 1);
    picture::paint(h);
    pump();
    EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed)) << "past the last frame: frame 1 again";
    rt::release(gif);
}

// ---------------------------------------------------------------------------------------------
// Image replacement, destroy, release and clone

TEST(PictureImage, ReplacingTheImage) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({5, 5});
    rt::ByteBlock* blue = markedPng(4, kBlue, 0, 0, 0, 0, kBlue);
    PictureCreateArgs args;
    args.animate = true;
    Handle h = s.create(gif, args);
    {
        SCOPED_TRACE("no bytes: nothing changes, a copy of the bytes comes back");
        rt::ByteBlock* copy = picture::image(h);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, pictureOf(h)->imageBytes);
        EXPECT_EQ(rt::byteLength(copy), rt::byteLength(gif));
        EXPECT_EQ(std::memcmp(copy->data, gif->data, rt::byteLength(gif)), 0);
        EXPECT_EQ(pictureOf(h)->frameCount, 2);
        rt::release(copy);
    }
    {
        SCOPED_TRACE("with a cross-fade: frame ticks wait until the transition ends");
        PictureImageArgs options;
        options.transitionKind = 0;
        rt::release(picture::image(h, blue, 1, &options));
        EXPECT_EQ(pictureOf(h)->pendingTransitionKind, 0);
        EXPECT_EQ(pictureOf(h)->base.transitionSteps, 5);
        EXPECT_EQ(pictureOf(h)->base.transitionPeriod, 60);
        EXPECT_EQ(pictureOf(h)->frameCount, 1);
        pumpFor(600);
        EXPECT_EQ(pictureOf(h)->pendingTransitionKind, -1);
        EXPECT_EQ(pictureOf(h)->base.transitionSteps, 0) << "later paints are immediate";
        EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kBlue));
        EXPECT_FALSE(frameTimerPending(s.host.window(), h));
    }
    {
        SCOPED_TRACE("a transition kind without redraw holds no frame ticks back");
        PictureImageArgs options;
        options.transitionKind = 0;
        options.redraw = false;
        rt::release(picture::image(h, blue, 1, &options));
        EXPECT_EQ(pictureOf(h)->pendingTransitionKind, -1);
        EXPECT_EQ(pictureOf(h)->base.transitionSteps, 0);
    }
    {
        SCOPED_TRACE("back to the GIF without a transition: frames play from frame 1");
        rt::release(picture::image(h, gif, 1));
        pump();
        EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kRed));
        EXPECT_EQ(pictureOf(h)->frameCount, 2);
        pumpFor(80);
        EXPECT_TRUE(looksLike(s.host.pixel(60, 60), kGreen));
    }
    rt::release(gif);
    rt::release(blue);
}

TEST(PictureLifecycle, DestroyStopsTheTimerAndGivesBackImageStreamAndMemory) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({5, 5});
    PictureCreateArgs args;
    args.animate = true;
    Handle h = s.createWatched(gif, &args);
    Ex_Picture* p = pictureOf(h);
    IStream* stream = p->imageStream;
    HGLOBAL memory = p->imageMemory;
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(memory, nullptr);
    stream->AddRef();   // our own reference tells whether the picture dropped exactly its one
    control::destroy(h);
    EXPECT_EQ(p->image, nullptr);
    EXPECT_EQ(p->imageStream, nullptr);
    EXPECT_EQ(p->imageMemory, nullptr);
    EXPECT_EQ(p->imageBytes, nullptr);
    EXPECT_EQ(rt::arrayCount(p->frameDelays), 0u);
    EXPECT_EQ(p->frameCount, 0);
    EXPECT_EQ(p->animating, 0);
    EXPECT_EQ(stream->Release(), 0u) << "the picture held one reference and gave it back";
    EXPECT_EQ(GlobalSize(memory), 0u) << "the memory block under the stream is freed";
    ticks.clear();
    pumpFor(150);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(KillTimer(s.host.window(), reinterpret_cast<UINT_PTR>(h)));
    rt::release(gif);
}

TEST(PictureLifecycle, PaintsAndFramesLeaveNothingBehind) {
    rt::ByteBlock* framed = markedPng(10, kBlue, 2, 2, 6, 6, kGreen);
    rt::ByteBlock* gif = animatedGif({1, 1, 1});
    const Ex_Rect grid{2, 2, 8, 8};
    struct Case {
        const char* name;
        rt::ByteBlock* bytes;
        std::int32_t scaleMode;
        const Ex_Rect* grid;
        bool animate;
    };
    const Case cases[] = {
        {"a nine-grid picture, repainted", framed, 3, &grid, false},
        {"an animated picture, frame after frame", gif, 1, nullptr, true},
        {"an animated nine-grid picture", gif, 3, &grid, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene s;
        PictureCreateArgs args;
        args.scaleMode = k.scaleMode;
        args.nineGrid = k.grid;
        args.animate = k.animate;
        Handle h = s.create(k.bytes, args);
        // Paints asked for, and (animated) the frames the timer brings meanwhile.
        auto paintFor = [&](DWORD ms) {
            const DWORD end = GetTickCount() + ms;
            while (static_cast<LONG>(end - GetTickCount()) > 0) {
                control::requestRedraw(h);
                pumpFor(10);
            }
        };
        paintFor(200);   // whatever GDI+ and the system keep for good is taken here
        const std::size_t before = qorv_test::heapBytesInUse();
        const int rawBefore = rawBlocksInUse();
        paintFor(400);
        EXPECT_EQ(qorv_test::heapBytesInUse(), before);
        EXPECT_EQ(rawBlocksInUse(), rawBefore);
    }
    rt::release(framed);
    rt::release(gif);
}

// A picture that user code destroys while its paint ends (here: when its transition starts).
Handle destroyedOnTransitionStart = nullptr;
void destroyOnTransitionStart(Handle control, Word message, Word, Word) {
    if (message == Ex_MsgTransitionStart && control == destroyedOnTransitionStart) control::destroy(control);
}

TEST(PictureLifecycle, APictureDestroyedWhileItsPaintEndsGetsNoFrameTimer) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({5, 5, 5});
    rt::ByteBlock* other = animatedGif({7, 7});
    Handle h = s.create(gif, PictureCreateArgs{});   // not animating: the one pending tick is stopped
    pumpFor(100);
    ASSERT_FALSE(frameTimerPending(s.host.window(), h));
    destroyedOnTransitionStart = h;
    control::subscribe(h, Ex_MsgTransitionStart, op(&destroyOnTransitionStart));
    PictureImageArgs options;
    options.transitionKind = 0;
    rt::release(picture::image(h, other, 1, &options));
    destroyedOnTransitionStart = nullptr;
    EXPECT_EQ(pictureOf(h)->base.self, nullptr) << "destroyed by its subscriber";
    EXPECT_FALSE(frameTimerPending(s.host.window(), h)) << "no timer for a destroyed picture";
    rt::release(gif);
    rt::release(other);
}

TEST(PictureLifecycle, CloneDuplicatesTheBlocksAndItsImage) {
    Scene s;
    rt::ByteBlock* gif = animatedGif({5, 7});
    const Ex_Rect grid{1, 1, 3, 3};
    PictureCreateArgs args;
    args.nineGrid = &grid;
    args.scaleMode = 3;
    Handle h = s.create(gif, args);
    void* copy = clonePicture(*h);
    ASSERT_NE(copy, nullptr);
    auto* c = static_cast<Ex_Picture*>(copy);
    Ex_Picture* p = pictureOf(h);
    EXPECT_NE(c->image, p->image);
    EXPECT_EQ(picture::getFrameCount(c->image), 2u) << "the copy's own image keeps the frames";
    EXPECT_NE(c->imageBytes, p->imageBytes);
    EXPECT_EQ(rt::byteLength(c->imageBytes), rt::byteLength(p->imageBytes));
    EXPECT_NE(c->frameDelays, p->frameDelays);
    EXPECT_EQ(rt::arrayItems(c->frameDelays)[1], 7);
    EXPECT_NE(c->nineGrid, p->nineGrid);
    EXPECT_EQ(c->nineGrid->right, 3);
    EXPECT_NE(c->base.bounds, p->base.bounds);
    releaseObject(&copy);
    EXPECT_EQ(copy, nullptr);
    // The original still draws from the shared image: a frame (red or green) where the picture
    // stands, not the host's white background.
    control::requestRedraw(h);
    pump();
    const std::uint32_t shown = s.host.pixel(60, 60);
    EXPECT_TRUE(looksLike(shown, kRed) || looksLike(shown, kGreen)) << std::hex << shown;
    rt::release(gif);
}

}  // namespace
