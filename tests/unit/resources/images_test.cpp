// The embedded images: each one is found by its resource number, decodes with GDI+ at its size, and
// holds the pixels the program relies on (transparent centres, cell layouts, colours of the states).
#include "platform/runtime/memory.h"
#include "platform/runtime/values.h"
#include "resources/resource_ids.h"
#include "tests/support/gdiplus_environment.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace gp = Gdiplus::DllExports;

// Registered as a global test environment, so it is set up before any test in this file decodes an
// image with GDI+.
const auto* const gdiplusEnvironment =
    ::testing::AddGlobalTestEnvironment(new qorv_test::GdiplusEnvironment);

// Colour channels and alpha, each in the range 0-255, unpacked from one ARGB word.
struct Pixel {
    int r, g, b, a;
};

// A decoded image: its size and its pixels as straight (not premultiplied) ARGB.
struct Image {
    // Stays false unless the pixels were locked and copied. Width and height can already be set
    // while decoded is still false.
    bool decoded = false;
    UINT width = 0, height = 0;
    // Row-major pixels, width * height words, with row y starting at index y * width.
    std::vector<std::uint32_t> argb;

    // Alpha comes from bits 24-31, red from 16-23, green from 8-15 and blue from 0-7. For example,
    // 0x80FF0000 gives r 255, g 0, b 0, a 128. argb.at throws when y * width + x is past the last
    // pixel, so a sample outside the image fails the test instead of reading beyond the vector.
    Pixel at(int x, int y) const {
        std::uint32_t v = argb.at(static_cast<std::size_t>(y) * width + x);
        return {static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255), static_cast<int>(v & 255),
                static_cast<int>(v >> 24)};
    }
    // Used for transparency checks, where only the alpha channel matters.
    int alpha(int x, int y) const { return at(x, y).a; }
};

// Put in front of the bytes by decode when asked, for images that are stored without their
// signature.
const unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Decodes bytes through a stream on global memory, as the program does.
Image decode(const unsigned char* bytes, std::size_t length, bool prependSignature) {
    Image image;
    // The stream's buffer is the bytes plus, when asked, the signature in front, so a 100-byte
    // resource becomes 108 bytes.
    std::size_t total = length + (prependSignature ? sizeof kPngSignature : 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, total);
    // On any failure the returned image has decoded false, a zero size and no pixels.
    if (!memory) return image;
    // Moveable global memory has to be locked to get a writable address. It stays locked only
    // while the bytes are copied in.
    auto* target = static_cast<unsigned char*>(GlobalLock(memory));
    if (prependSignature) std::memcpy(target, kPngSignature, sizeof kPngSignature);
    std::memcpy(target + (prependSignature ? sizeof kPngSignature : 0), bytes, length);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // With TRUE the stream frees the memory when it is released. Only when the stream cannot be
    // made is the memory freed here.
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return image;
    }
    Gdiplus::GpImage* gpImage = nullptr;
    if (gp::GdipLoadImageFromStream(stream, &gpImage) == Gdiplus::Ok) {
        gp::GdipGetImageWidth(gpImage, &image.width);
        gp::GdipGetImageHeight(gpImage, &image.height);
        Gdiplus::Rect all(0, 0, static_cast<INT>(image.width), static_cast<INT>(image.height));
        Gdiplus::BitmapData data{};
        auto* bitmap = static_cast<Gdiplus::GpBitmap*>(gpImage);
        // Asking for PixelFormat32bppARGB makes GDI+ convert whatever format the file holds into
        // straight ARGB, matching what Image stores.
        if (gp::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
            Gdiplus::Ok) {
            image.argb.resize(static_cast<std::size_t>(image.width) * image.height);
            // Copied row by row because Stride, the distance between row starts, can be larger
            // than width * 4.
            for (UINT y = 0; y < image.height; ++y)
                std::memcpy(&image.argb[static_cast<std::size_t>(y) * image.width],
                            static_cast<const unsigned char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                            image.width * 4);
            gp::GdipBitmapUnlockBits(bitmap, &data);
            image.decoded = true;
        }
        // The image is disposed whether or not locking worked, and before the stream it was loaded
        // from is released.
        gp::GdipDisposeImage(gpImage);
    }
    stream->Release();
    return image;
}

// Looks up an embedded resource by number and decodes it. A missing resource gives an image with
// decoded false. The block is released afterwards because decode copied its bytes into the
// stream's own memory.
Image loadResource(int id, bool prependSignature = false) {
    rt::ByteBlock* block = rt::embeddedBlock(id);
    if (!block) return {};
    Image image = decode(block->data, rt::byteLength(block), prependSignature);
    rt::release(block);
    return image;
}

// Compares red, green and blue, each within the tolerance. Alpha is not compared.
bool closeTo(const Pixel& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// The system's own test for a dark colour (white adaptive text is drawn on it).
bool isDark(const Pixel& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b < 192; }

::testing::AssertionResult transparentColumns(const Image& image, std::initializer_list<int> columns) {
    // Every row of each listed column must have alpha 0. The failure names the first pixel that is
    // not transparent.
    for (int x : columns)
        for (UINT y = 0; y < image.height; ++y)
            if (image.alpha(x, static_cast<int>(y)) != 0)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is not transparent";
    return ::testing::AssertionSuccess();
}

// Each resource must decode at the listed width and height. The withoutSignature flag is passed to
// loadResource, so only the caption sprite gets the signature put in front.
TEST(EmbeddedImages, EveryImageDecodesAtItsSize) {
    struct Case {
        int id;
        UINT width, height;
        bool withoutSignature;
    };
    const Case cases[] = {
        {IDR_CAPTION_SPRITE, 729, 20, true},    {IDR_SHADOW_IMAGE, 200, 200, false},
        {IDR_MSGBOX_STRIP, 2, 160, false},      {IDR_MSGBOX_ICONS, 200, 40, false},
        {IDR_SKIN_BUTTON, 55, 28, false},       {IDR_MENU_CHECK, 20, 20, false},
        {IDR_MAIN_ARTWORK, 520, 415, false},    {IDR_SKIN_INSTALL_BUTTON, 896, 37, false},
        {IDR_SKIN_DIR_BUTTON, 416, 23, false},  {IDR_SKIN_CHECKBOX, 60, 15, false},
        {IDR_SKIN_DIR_TOGGLE, 68, 17, false},   {IDR_SKIN_MIN_BUTTON, 54, 18, false},
        {IDR_SKIN_CLOSE_BUTTON, 54, 18, false}, {IDR_SKIN_SEPARATOR, 504, 1, false},
        {IDR_SKIN_EDIT_FRAME, 48, 23, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The trace shows which resource number failed.
        Image image = loadResource(c.id, c.withoutSignature);
        ASSERT_TRUE(image.decoded);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
}

TEST(EmbeddedImages, CaptionSpriteIsStoredWithoutSignature) {
    rt::ByteBlock* block = rt::embeddedBlock(IDR_CAPTION_SPRITE);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block->data + 4, "IHDR", 4), 0);  // starts with the IHDR chunk's length and name
    // Decoded as stored, without the signature, it fails. This is why loadResource is called with
    // true for this resource.
    EXPECT_FALSE(decode(block->data, rt::byteLength(block), false).decoded);
    rt::release(block);
}

TEST(EmbeddedImages, CaptionSpriteCells) {
    Image sprite = loadResource(IDR_CAPTION_SPRITE, true);
    ASSERT_TRUE(sprite.decoded);
    struct Cell {
        int normal, hover, pressed, width;
    };
    // Eight cells, each with three looks at the given x positions: normal, hover and pressed. The
    // first cell is 39 wide with its looks 40 apart, at 0, 40 and 80. The others are 28 wide with
    // their looks 29 apart, for example 120, 149 and 178.
    const Cell cells[] = {{0, 40, 80, 39},      {120, 149, 178, 28}, {207, 236, 265, 28}, {294, 323, 352, 28},
                          {381, 410, 439, 28},  {468, 497, 526, 28}, {555, 584, 613, 28}, {642, 671, 700, 28}};
    // Marks every sprite column that any look covers. Columns that no look covers must be fully
    // transparent.
    std::vector<bool> inCell(729, false);
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.normal);
        for (int x : {c.normal, c.hover, c.pressed})
            for (int i = 0; i < c.width; ++i) inCell[x + i] = true;
        // A glyph in every look; only the hover and pressed looks fill the button's background.
        int glyphPixels[3] = {0, 0, 0};
        int col = 0;
        for (int x : {c.normal, c.hover, c.pressed}) {
            // Counts the opaque, nearly white pixels in each look from row 2 down. More than 6 in
            // a look counts as a glyph.
            for (int y = 2; y < 20; ++y)
                for (int i = 0; i < c.width; ++i) {
                    Pixel p = sprite.at(x + i, y);
                    if (p.a > 200 && p.r > 240 && p.g > 240 && p.b > 240) ++glyphPixels[col];
                }
            ++col;
        }
        for (int n : glyphPixels) EXPECT_GT(n, 6);
        // Column 2 of each look, at row 10, must be transparent in the normal look and filled in
        // the hover and pressed looks.
        EXPECT_EQ(sprite.alpha(c.normal + 2, 10), 0);
        EXPECT_GT(sprite.alpha(c.hover + 2, 10), 0);
        EXPECT_GT(sprite.alpha(c.pressed + 2, 10), 0);
    }
    // The close button's hover look is red.
    Pixel closeHover = sprite.at(40 + 4, 10);
    EXPECT_GT(closeHover.r, 200);
    EXPECT_LT(closeHover.g, 120);
    // Nothing lies outside the cells, nor above row 2 where every cell starts.
    for (int x = 0; x < 729; ++x) {
        if (!inCell[x]) {
            EXPECT_TRUE(transparentColumns(sprite, {x}));
        }
        // Rows 0 and 1 must be transparent across the whole width, cells included.
        EXPECT_EQ(sprite.alpha(x, 0), 0);
        EXPECT_EQ(sprite.alpha(x, 1), 0);
    }
}

TEST(EmbeddedImages, ShadowHasTransparentCentreAndSoftEdges) {
    Image shadow = loadResource(IDR_SHADOW_IMAGE);
    ASSERT_TRUE(shadow.decoded);
    // The main window covers (15, 14)-(185, 186) of the image: all of it fully transparent.
    for (int y = 14; y < 186; ++y)
        for (int x = 15; x < 185; ++x) ASSERT_EQ(shadow.alpha(x, y), 0) << x << ", " << y;
    // Black, strongest right and bottom (137), weaker left (100) and top, gone at the image border.
    EXPECT_TRUE(closeTo(shadow.at(186, 100), 0, 0, 0, 0));
    // The exact strengths are checked at the pixels just outside the window's area: x 185 on the
    // right, y 186 at the bottom and x 14 on the left, all along row or column 100.
    EXPECT_EQ(shadow.alpha(185, 100), 137);
    EXPECT_EQ(shadow.alpha(100, 186), 137);
    EXPECT_EQ(shadow.alpha(14, 100), 100);
    EXPECT_LE(shadow.alpha(100, 13), 100);
    EXPECT_GT(shadow.alpha(100, 13), 50);
    // Every 9th pixel along the four outermost rows and columns, at positions 0, 9, … 198, must be
    // transparent.
    for (int i = 0; i < 200; i += 9) {
        EXPECT_EQ(shadow.alpha(0, i), 0);
        EXPECT_EQ(shadow.alpha(199, i), 0);
        EXPECT_EQ(shadow.alpha(i, 0), 0);
        EXPECT_EQ(shadow.alpha(i, 199), 0);
    }
    // Alpha falls steadily from the window's edge outward.
    for (int x = 185; x < 199; ++x) EXPECT_GT(shadow.alpha(x, 100), shadow.alpha(x + 1, 100)) << x;
    // Along row 100, alpha falls strictly from x 185 out to 199 on the right, and from x 14 down
    // to 0 on the left.
    for (int x = 14; x > 0; --x) EXPECT_GT(shadow.alpha(x, 100), shadow.alpha(x - 1, 100)) << x;
    // The parts that the nine-grid {18, 18, 164, 164} stretches are uniform along the stretch.
    for (int i = 18; i < 164; ++i) {
        // Rows 5 and 192 and columns 5 and 192 lie in the edge bands. Every pixel from 18 to 163
        // must equal the one at 18, so stretching these bands shows no steps.
        EXPECT_EQ(shadow.alpha(i, 5), shadow.alpha(18, 5));
        EXPECT_EQ(shadow.alpha(i, 192), shadow.alpha(18, 192));
        EXPECT_EQ(shadow.alpha(5, i), shadow.alpha(5, 18));
        EXPECT_EQ(shadow.alpha(192, i), shadow.alpha(192, 18));
    }
}

TEST(EmbeddedImages, MessageBoxStripBands) {
    Image strip = loadResource(IDR_MSGBOX_STRIP);
    ASSERT_TRUE(strip.decoded);
    struct Row {
        int y, r, g, b, a;
    };
    // Rows sampled down the strip. Each one must be within 1 of the listed colour and alpha in
    // both of the strip's columns.
    const Row rows[] = {{0, 255, 255, 255, 58},    {96, 255, 255, 255, 234}, {97, 252, 253, 254, 234},
                        {128, 254, 255, 255, 240}, {130, 255, 255, 255, 165}, {131, 252, 253, 254, 204},
                        {159, 252, 253, 254, 204}};
    for (const Row& row : rows)
        for (int x = 0; x < 2; ++x) {
            SCOPED_TRACE(row.y);
            Pixel p = strip.at(x, row.y);
            EXPECT_TRUE(closeTo(p, row.r, row.g, row.b, 1));
            EXPECT_NEAR(p.a, row.a, 1);
        }
    // Row 129 lies between the rows 128 and 130 listed above and must be exactly 250.
    EXPECT_EQ(strip.alpha(0, 129), 250);
    // Alpha rises strictly from row 0 (58) to row 96 (234).
    for (int y = 1; y <= 96; ++y) EXPECT_GT(strip.alpha(0, y), strip.alpha(0, y - 1));
}

TEST(EmbeddedImages, MessageBoxIconsInKindOrder) {
    Image icons = loadResource(IDR_MSGBOX_ICONS);
    ASSERT_TRUE(icons.decoded);
    // Cells for the kinds 16, 48, 32, 64, 128: a red disc, an amber triangle, a blue disc, an azure disc,
    // a green shield; each sampled on its body beside the glyph.
    enum Hue { Red, Amber, Blue, Green };
    struct Cell {
        int x;
        int sampleX, sampleY;
        Hue hue;
    };
    // Each cell is 40 wide, so a cell's x is its kind's position times 40. The azure disc is
    // checked against the same bounds as the blue disc.
    const Cell cells[] = {{0, 7, 20, Red}, {40, 28, 28, Amber}, {80, 7, 20, Blue}, {120, 7, 20, Blue},
                          {160, 9, 12, Green}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.x);
        Pixel p = icons.at(c.x + c.sampleX, c.sampleY);
        EXPECT_EQ(p.a, 255);
        switch (c.hue) {
        case Red: EXPECT_TRUE(p.r > 180 && p.g < 110 && p.b < 110); break;
        case Amber: EXPECT_TRUE(p.r > 220 && p.g > 130 && p.b < 90); break;
        case Blue: EXPECT_TRUE(p.b > 200 && p.r < 120); break;
        case Green: EXPECT_TRUE(p.g > 150 && p.r < 120 && p.b < 180); break;
        }
        // The four corners of each 40-pixel cell, at offsets 0 and 39, must be transparent.
        for (int corner : {0, 39}) {
            EXPECT_EQ(icons.alpha(c.x + corner, 0), 0);
            EXPECT_EQ(icons.alpha(c.x + corner, 39), 0);
        }
    }
}

TEST(EmbeddedImages, SkinButtonCells) {
    Image skin = loadResource(IDR_SKIN_BUTTON);
    ASSERT_TRUE(skin.decoded);
    struct Cell {
        int x;
        int outline[3], faceTop[3], faceBottom[3];
    };
    // Four looks, each 14 wide, at x 0, 14, 28 and 42. Each look gives the outline colour at its
    // left column on row 12, and the face colours at x + 6 near the top (row 2) and the bottom
    // (row 21).
    const Cell cells[] = {{0, {139, 159, 181}, {252, 253, 253}, {218, 224, 229}},
                          {14, {23, 173, 244}, {245, 245, 245}, {201, 201, 201}},
                          {28, {141, 150, 160}, {176, 186, 191}, {206, 220, 230}},
                          {42, {174, 188, 203}, {227, 233, 237}, {227, 233, 237}}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(closeTo(skin.at(c.x, 12), c.outline[0], c.outline[1], c.outline[2], 2));
        EXPECT_EQ(skin.alpha(c.x, 12), 255);
        EXPECT_TRUE(closeTo(skin.at(c.x + 6, 2), c.faceTop[0], c.faceTop[1], c.faceTop[2], 8));
        EXPECT_TRUE(closeTo(skin.at(c.x + 6, 21), c.faceBottom[0], c.faceBottom[1], c.faceBottom[2], 8));
        EXPECT_GT(skin.alpha(c.x + 6, 23), 0);  // the shadow below the face
        EXPECT_LT(skin.alpha(c.x + 6, 23), 255);
    }
    // Columns 13, 27 and 41 separate the looks and must be fully transparent.
    EXPECT_TRUE(transparentColumns(skin, {13, 27, 41}));
    // The last two rows, 26 and 27, must be transparent across the whole strip.
    for (int x = 0; x < 55; ++x) {
        EXPECT_EQ(skin.alpha(x, 26), 0);
        EXPECT_EQ(skin.alpha(x, 27), 0);
    }
}

TEST(EmbeddedImages, MenuCheckIsASlateTickOnTransparent) {
    Image check = loadResource(IDR_MENU_CHECK);
    ASSERT_TRUE(check.decoded);
    // Three points on the tick must each be nearly opaque and within 3 of a single slate colour.
    // The four points checked after the loop are off the tick and must be transparent.
    for (auto [x, y] : {std::pair{8, 13}, std::pair{12, 9}, std::pair{5, 10}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(check.alpha(x, y), 200);
        EXPECT_TRUE(closeTo(check.at(x, y), 110, 122, 135, 3));
    }
    for (auto [x, y] : {std::pair{0, 0}, std::pair{19, 19}, std::pair{3, 16}, std::pair{15, 14}})
        EXPECT_EQ(check.alpha(x, y), 0);
}

TEST(EmbeddedImages, MainArtworkIsOpaqueWithDarkHeaderAndLightBody) {
    Image art = loadResource(IDR_MAIN_ARTWORK);
    ASSERT_TRUE(art.decoded);
    // ASSERT stops the test at the first pixel whose alpha is not 255.
    for (std::uint32_t v : art.argb) ASSERT_EQ(v >> 24, 255u);
    // White labels on the header: the version label (450, 207) and the caption buttons (471..514, 5..23).
    for (int y = 207; y < 223; y += 3)
        for (int x = 450; x < 520; x += 5) EXPECT_TRUE(isDark(art.at(x, y))) << x << ", " << y;
    // Sampled every 3 pixels over the caption buttons' area, where the white glyphs are drawn.
    for (int y = 5; y < 23; y += 3)
        for (int x = 471; x < 514; x += 3) EXPECT_TRUE(isDark(art.at(x, y))) << x << ", " << y;
    // Dark labels on the body: the agreement row and the folder toggle's label, the folder row.
    for (int y = 353; y < 374; y += 2) {
        // On rows 353-373, the left part (x 9-159) and the right part (x 407-518) must both be
        // light.
        for (int x = 9; x < 160; x += 5) EXPECT_FALSE(isDark(art.at(x, y))) << x << ", " << y;
        for (int x = 407; x < 519; x += 5) EXPECT_FALSE(isDark(art.at(x, y))) << x << ", " << y;
    }
    // Rows 382-414 are sampled every 13 columns across the full 520-pixel width.
    for (int y = 382; y < 415; y += 4)
        for (int x = 0; x < 520; x += 13) EXPECT_FALSE(isDark(art.at(x, y))) << x << ", " << y;
}

TEST(EmbeddedImages, SkinKitStrips) {
    struct Strip {
        int id, cellWidth, cells;
    };
    // Cells are side by side without gaps; each cell has transparent outer corners (rounded shapes)
    // except the separator, and the looks of one control differ from each other.
    const Strip strips[] = {{IDR_SKIN_INSTALL_BUTTON, 224, 4}, {IDR_SKIN_DIR_BUTTON, 104, 4},
                            {IDR_SKIN_CHECKBOX, 15, 4},        {IDR_SKIN_DIR_TOGGLE, 17, 4},
                            {IDR_SKIN_MIN_BUTTON, 18, 3},      {IDR_SKIN_CLOSE_BUTTON, 18, 3},
                            {IDR_SKIN_EDIT_FRAME, 24, 2}};
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.id);
        Image image = loadResource(s.id);
        ASSERT_TRUE(image.decoded);
        // The width must be the cell width times the number of cells, for example 224 * 4 = 896
        // for the install button, as in the first test.
        ASSERT_EQ(image.width, static_cast<UINT>(s.cellWidth * s.cells));
        int h = static_cast<int>(image.height);
        for (int i = 0; i < s.cells; ++i) {
            int x = i * s.cellWidth;
            // The top-left and bottom-right corners of each cell must be transparent.
            EXPECT_EQ(image.alpha(x, 0), 0);
            EXPECT_EQ(image.alpha(x + s.cellWidth - 1, h - 1), 0);
            // Every pair of cells is compared pixel by pixel and must differ in at least one
            // pixel. The loops stop at the first difference.
            for (int j = i + 1; j < s.cells; ++j) {
                bool differs = false;
                for (int y = 0; y < h && !differs; ++y)
                    for (int k = 0; k < s.cellWidth && !differs; ++k)
                        differs = image.argb[y * image.width + x + k] != image.argb[y * image.width + j * s.cellWidth + k];
                EXPECT_TRUE(differs) << "cells " << i << " and " << j << " look the same";
            }
        }
    }
}

TEST(EmbeddedImages, SkinKitLooks) {
    Image install = loadResource(IDR_SKIN_INSTALL_BUTTON);
    ASSERT_TRUE(install.decoded);
    // Sampled at the centre of the first cell (x 112, row 18) and of the fourth cell, at 3 * 224 +
    // 112 = 784.
    Pixel normal = install.at(112, 18), disabled = install.at(3 * 224 + 112, 18);
    EXPECT_EQ(normal.a, 255);
    EXPECT_GT(normal.b - normal.r, 120);           // a saturated blue for white text
    EXPECT_LT(std::abs(disabled.b - disabled.r), 40);  // greyed out
    EXPECT_TRUE(isDark(normal));

    Image check = loadResource(IDR_SKIN_CHECKBOX);
    ASSERT_TRUE(check.decoded);
    EXPECT_TRUE(closeTo(check.at(7, 4), 255, 255, 255, 12));        // unchecked: an empty white box
    // x 33 = 2 * 15 + 3 lies in the third 15-wide cell of the checkbox strip.
    EXPECT_GT(check.at(2 * 15 + 3, 3).b - check.at(2 * 15 + 3, 3).r, 100);  // checked: filled blue

    Image close = loadResource(IDR_SKIN_CLOSE_BUTTON);
    ASSERT_TRUE(close.decoded);
    EXPECT_EQ(close.alpha(3, 9), 0);                             // normal: only the glyph
    // x 21 = 18 + 3 lies in the second 18-wide look of the close button.
    Pixel hover = close.at(18 + 3, 9);
    EXPECT_TRUE(hover.a == 255 && hover.r > 200 && hover.g < 100);  // hover: red

    Image separator = loadResource(IDR_SKIN_SEPARATOR);
    ASSERT_TRUE(separator.decoded);
    // Both ends of the 504-pixel separator line are transparent, while its middle at x 252 is
    // opaque.
    EXPECT_EQ(separator.alpha(0, 0), 0);
    EXPECT_EQ(separator.alpha(503, 0), 0);
    EXPECT_EQ(separator.alpha(252, 0), 255);
}

}  // namespace
