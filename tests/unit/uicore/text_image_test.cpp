// Texts to UTF-16 and back, byte-block data, fonts with their fallback family, images decoded from
// byte blocks and their release.
#include "ui_host/text_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdiplus_fixture.h"
#include "platform/runtime/memory.h"
#include "ui_host/module.h"

namespace {

using uicoretest::gp::GdipDeleteFont;
using namespace uicoretest;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

// Owns a block or text from the run time's allocator.
struct Owned {
    // The destructor frees the block even when an ASSERT returns early from the test.
    void* block;
    ~Owned() { rt::release(block); }
};

std::wstring unitsOf(const rt::ByteBlock* block) {
    // length counts bytes, so halving it gives UTF-16 units, NUL included.
    return std::wstring(reinterpret_cast<const wchar_t*>(block->data), block->length / 2);
}

TEST(TextConversion, RoundTripThroughUtf16InTheProgramsCodePage) {
    struct Case {
        const char* text;   // GBK in the program
        std::wstring wide;  // its UTF-16 units, NUL included
    };
    const Case cases[] = {
        {"宋体", std::wstring(L"\u5B8B\u4F53", 3)},
        {"Tahoma", std::wstring(L"Tahoma", 7)},
        {"剪切(&T)", std::wstring(L"\u526A\u5207(&T)", 7)},
        {"", std::wstring(1, L'\0')},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        rt::ByteBlock* wide = ex::utf16FromText(k.text);
        Owned w{wide};
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(wide->one, 1);
        // The length is 2 × units including the NUL: "Tahoma" gives 7 units, so 14.
        EXPECT_EQ(wide->length, static_cast<std::int32_t>(2 * k.wide.size()));
        EXPECT_EQ(unitsOf(wide), k.wide);
        char* back = ex::textFromUtf16(wide);
        Owned b{back};
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back, k.text);
    }
    EXPECT_EQ(ex::utf16FromText(nullptr), nullptr);
    EXPECT_EQ(ex::textFromUtf16(nullptr), nullptr);
}

TEST(TextConversion, Utf16BlockIsReadOnlyWithinItsLengthAndUpToItsFirstNul) {
    const wchar_t unterminated[] = {L'a', L'b'};
    rt::ByteBlock* wide = rt::makeByteBlock(unterminated, sizeof unterminated);
    Owned w{wide};
    // The block has no NUL unit, so conversion stops at its length and gives "ab".
    char* text = ex::textFromUtf16(wide);
    Owned t{text};
    EXPECT_STREQ(text, "ab");

    const wchar_t twoStrings[] = L"\u4F53\0xyz";
    rt::ByteBlock* both = rt::makeByteBlock(twoStrings, sizeof twoStrings);
    Owned b{both};
    // Conversion stops at the first NUL, so "xyz" behind it is ignored.
    char* first = ex::textFromUtf16(both);
    Owned f{first};
    EXPECT_STREQ(first, "体");
}

TEST(ByteBlockData, DataAddressAndCopiedCounts) {
    rt::ByteBlock* block = rt::makeByteBlock("ABCDEF", 6);
    Owned owner{block};
    // An 8-byte header comes before the data.
    EXPECT_EQ(ex::byteBlockData(block), reinterpret_cast<unsigned char*>(block) + 8);
    EXPECT_EQ(ex::byteBlockData(static_cast<rt::ByteBlock*>(nullptr)), nullptr);

    struct Case {
        ex::Word count;
        const char* expected;   // the 8-byte destination afterwards
    };
    const Case cases[] = {
        {0, "ABCDEF.."}, {-3, "ABCDEF.."}, {6, "ABCDEF.."}, {9, "ABCDEF.."}, {1, "A......."}, {5, "ABCDE..."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        char destination[9] = "........";
        ex::copyBytesToAddress(destination, block, k.count);
        EXPECT_STREQ(destination, k.expected);
    }
    char untouched[9] = "........";
    // A null block leaves the destination untouched.
    ex::copyBytesToAddress(untouched, nullptr, 3);
    EXPECT_STREQ(untouched, "........");
}

struct FontCreation : ::testing::Test {
    static std::string faceOf(Gdiplus::GpFont* font) {
        char* name = ex::getFontFaceName(font);
        // A null name becomes "", and the allocated name is freed in every case.
        std::string face = name ? name : "";
        rt::release(name);
        return face;
    }
    static float sizeOf(Gdiplus::GpFont* font) {
        float size = 0;
        gp::GdipGetFontSize(font, &size);
        return size;
    }
    static int styleOf(Gdiplus::GpFont* font) {
        INT style = -1;
        gp::GdipGetFontStyle(font, &style);
        return style;
    }
};

TEST_F(FontCreation, UnknownFaceFallsBackToTheDefaultFontsFamily) {
    // A fresh module has no default font.
    ex::UiModule module;
    Gdiplus::GpFont* known = ex::createFont(module, "Tahoma", 12.0f);
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(faceOf(known), "Tahoma");
    Gdiplus::Unit unit{};
    gp::GdipGetFontUnit(known, &unit);
    EXPECT_EQ(unit, Gdiplus::UnitPixel);

    // Without a default font an unknown face gives no font.
    EXPECT_EQ(ex::createFont(module, "No Such Face 42", 20.0f), nullptr);
    EXPECT_EQ(ex::createFont(module, nullptr, 20.0f), nullptr);

    module.defaultFont = known;
    // The fallback takes the default font's family but keeps its own size and style: 20 pixels,
    // bold.
    Gdiplus::GpFont* fallback = ex::createFont(module, "No Such Face 42", 20.0f, Gdiplus::FontStyleBold);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(faceOf(fallback), "Tahoma");
    EXPECT_FLOAT_EQ(sizeOf(fallback), 20.0f);
    EXPECT_EQ(styleOf(fallback), Gdiplus::FontStyleBold);
    // A known face keeps its own family (GDI+ names this one "文泉驿微米黑" in a Chinese locale).
    Gdiplus::GpFont* own = ex::createFont(module, "WenQuanYi Micro Hei", 9.0f);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(faceOf(own), "Tahoma");
    ex::UiModule bare;
    Gdiplus::GpFont* direct = ex::createFont(bare, "WenQuanYi Micro Hei", 9.0f);
    // The face matches the one made with a module that has no default font, so the default plays
    // no part when the face exists.
    EXPECT_EQ(faceOf(own), faceOf(direct));
    GdipDeleteFont(direct);

    EXPECT_EQ(ex::getFontFaceName(nullptr), nullptr);
    GdipDeleteFont(own);
    GdipDeleteFont(fallback);
    GdipDeleteFont(known);
}

TEST_F(FontCreation, MeasuredTextGrowsWithItsLength) {
    ex::UiModule module;
    Gdiplus::GpFont* font = ex::createFont(module, "Tahoma", 12.0f);
    Gdiplus::GpBitmap* bitmap = nullptr;
    // The 8 × 8 bitmap only supplies a graphics context to measure with.
    gp::GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    Gdiplus::GpGraphics* graphics = nullptr;
    gp::GdipGetImageGraphicsContext(bitmap, &graphics);
    rt::ByteBlock* shortText = ex::utf16FromText("W");
    rt::ByteBlock* longText = ex::utf16FromText("WWWW");
    Owned s{shortText}, l{longText};
    ex::Ex_RectF one{}, four{};
    EXPECT_TRUE(ex::measureText(graphics, shortText, font, nullptr, nullptr, &one));
    EXPECT_TRUE(ex::measureText(graphics, longText, font, nullptr, nullptr, &four));
    EXPECT_GT(one.width, 0.0f);
    // Four Ws must be at least three times one W, minus a pixel of slack for rounding.
    EXPECT_GT(four.width, 3 * one.width - 1.0f);
    EXPECT_GT(one.height, 0.0f);
    // Failures answer false.
    EXPECT_FALSE(ex::measureText(nullptr, shortText, font, nullptr, nullptr, &one));
    EXPECT_FALSE(ex::measureText(graphics, nullptr, font, nullptr, nullptr, &one));
    gp::GdipDeleteGraphics(graphics);
    gp::GdipDisposeImage(bitmap);
    GdipDeleteFont(font);
}

// PNG data of a 3 × 2 image with translucent pixels, with and without its 8-byte signature.
struct ImageLoading : ::testing::Test {
    void SetUp() override {
        std::vector<unsigned char> png = encodePng(3, 2, pixels);
        ASSERT_GT(png.size(), 8u);
        // Byte 1 is the 'P' of the PNG signature.
        ASSERT_EQ(png[1], 'P');
        full = rt::makeByteBlock(png.data(), png.size());
        // Bytes 12 to 15 are the type of the first chunk, which follows the 8-byte signature and
        // the chunk's 4-byte length.
        unsigned char chunk[4] = {png[12], png[13], png[14], png[15]};
        ASSERT_EQ(std::memcmp(chunk, "IHDR", 4), 0);
        // The stripped copy begins at the first chunk's length field.
        stripped = rt::makeByteBlock(png.data() + 8, png.size() - 8);
    }
    void TearDown() override {
        rt::release(full);
        rt::release(stripped);
    }
    static Gdiplus::PixelFormat formatOf(Gdiplus::GpImage* image) {
        Gdiplus::PixelFormat format = 0;
        gp::GdipGetImagePixelFormat(image, &format);
        return format;
    }
    const std::vector<std::uint32_t> pixels{0xFFFF0000, 0x8000FF00, 0x00000000,
                                            0xFF0000FF, 0x40FFFFFF, 0xFF123456};
    rt::ByteBlock* full = nullptr;
    rt::ByteBlock* stripped = nullptr;
};

TEST_F(ImageLoading, CopyIsA32bppArgbBitmapIndependentOfAnyStream) {
    struct Case {
        const char* name;
        bool useStripped, prepend;
    };
    for (const Case& k : {Case{"without signature, prepended", true, true}, Case{"a complete file", false, false}}) {
        SCOPED_TRACE(k.name);
        // The variable is preset to 1 and no stream variable is given; the call sets it to null,
        // so no memory handle is handed back.
        HGLOBAL memory = reinterpret_cast<HGLOBAL>(1);   // given alone: the result is still a copy
        Gdiplus::GpImage* image = ex::loadImageFromBytes(k.useStripped ? stripped : full, k.prepend, &memory);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(memory, nullptr);
        EXPECT_EQ(ex::getImageWidth(image), 3u);
        EXPECT_EQ(ex::getImageHeight(image), 2u);
        EXPECT_EQ(formatOf(image), PixelFormat32bppARGB);
        Gdiplus::ImageType type{};
        gp::GdipGetImageType(image, &type);
        EXPECT_EQ(type, Gdiplus::ImageTypeBitmap);
        // Still readable after the source memory went away; translucent pixels keep their values.
        std::vector<std::uint32_t> read = readPixels(image);
        ASSERT_EQ(read.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i);
            // For fully transparent pixels only the alpha is compared; their colour channels are
            // not checked.
            if (pixels[i] >> 24 == 0) {
                EXPECT_EQ(read[i] >> 24, 0u);
            } else {
                EXPECT_EQ(read[i] >> 24, pixels[i] >> 24);
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(int((read[i] >> shift) & 0xFF), int((pixels[i] >> shift) & 0xFF), 4);
            }
        }
        // releaseImage clears the image variable.
        ex::releaseImage(&image);
        EXPECT_EQ(image, nullptr);
    }
}

TEST_F(ImageLoading, DecodedImageKeepsItsMemoryAndStreamUntilReleasedOnce) {
    HGLOBAL memory = nullptr;
    IStream* stream = nullptr;
    // With both variables given, the memory and stream stay alive and are handed back with the
    // image.
    Gdiplus::GpImage* image = ex::loadImageFromBytes(stripped, true, &memory, &stream);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(memory, nullptr);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ex::getImageWidth(image), 3u);
    EXPECT_EQ(readPixels(image)[0], 0xFFFF0000u);
    // The stream carries the signature in front of the stored bytes.
    auto* data = static_cast<unsigned char*>(GlobalLock(memory));
    EXPECT_EQ(std::memcmp(data, "\x89PNG\r\n\x1A\n", 8), 0);
    // The stored bytes follow directly after the prepended signature.
    EXPECT_EQ(std::memcmp(data + 8, stripped->data, stripped->length), 0);
    GlobalUnlock(memory);

    // The extra reference brings the count to 0 at the final Release only if releaseImage dropped
    // exactly the reference it held.
    stream->AddRef();   // our own reference shows how many the release took
    IStream* ours = stream;
    ex::releaseImage(&image, &memory, &stream);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(stream, nullptr);
    // With all three variables already null, a second release does nothing; a null image address
    // is accepted as well.
    ex::releaseImage(&image, &memory, &stream);   // nothing left to release
    ex::releaseImage(nullptr);
    EXPECT_EQ(ours->Release(), 0u);
}

TEST_F(ImageLoading, FailuresGiveNullAndLeaveTheVariablesZero) {
    rt::ByteBlock* garbage = rt::makeByteBlock("not an image at all", 19);
    Owned g{garbage};
    struct Case {
        const char* name;
        rt::ByteBlock* bytes;
        bool prepend;
    };
    const Case cases[] = {
        {"stored without signature, not prepended", stripped, false},
        {"signature twice", full, true},
        {"not an image", garbage, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HGLOBAL memory = nullptr;
        IStream* stream = nullptr;
        EXPECT_EQ(ex::loadImageFromBytes(k.bytes, k.prepend, &memory, &stream), nullptr);
        EXPECT_EQ(memory, nullptr);
        EXPECT_EQ(stream, nullptr);
        // The call without output variables also gives null for the same bytes.
        EXPECT_EQ(ex::loadImageFromBytes(k.bytes, k.prepend), nullptr);
        Gdiplus::GpImage* none = nullptr;
        ex::releaseImage(&none, &memory, &stream);   // nothing to release
    }
    EXPECT_EQ(ex::loadImageFromBytes(nullptr, true), nullptr);
    // A null image gives 0 for both dimensions.
    EXPECT_EQ(ex::getImageWidth(nullptr), 0u);
    EXPECT_EQ(ex::getImageHeight(nullptr), 0u);
}

}  // namespace
