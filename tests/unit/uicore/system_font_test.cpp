// The face of a system font as the layer takes it. The test sets the non-client fonts for a moment
// (without saving them) and puts them back; its program runs under the screen lock so that nothing
// else draws with them meanwhile.
#include "ui_host/module.h"

#include <gtest/gtest.h>

#include <string>

#include "gdiplus_fixture.h"
#include "platform/runtime/memory.h"
#include "ui_host/text_image.h"

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new uicoretest::GdiplusEnvironment);

struct SystemFontFace : ::testing::Test {
    void SetUp() override {
        original.cbSize = sizeof original;
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof original, &original, 0));
    }
    void TearDown() override { SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof original, &original, 0); }
    // Sets the faces of the menu, caption and message fonts.
    void setFaces(const wchar_t* menu, const wchar_t* caption, const wchar_t* message) {
        NONCLIENTMETRICSW metrics = original;
        lstrcpynW(metrics.lfMenuFont.lfFaceName, menu, LF_FACESIZE);
        lstrcpynW(metrics.lfCaptionFont.lfFaceName, caption, LF_FACESIZE);
        lstrcpynW(metrics.lfMessageFont.lfFaceName, message, LF_FACESIZE);
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    }
    static std::string face(int kind) {
        char* text = ex::systemFontFace(module, kind);
        std::string copy = text ? text : "(null)";
        rt::release(text);
        return copy;
    }
    static std::string captionFace() {
        char* text = ex::systemFontFace(module);
        std::string copy = text ? text : "(null)";
        rt::release(text);
        return copy;
    }
    NONCLIENTMETRICSW original{};
    static inline ex::UiModule module;   // no default font yet, as at start-up
};

TEST_F(SystemFontFace, TahomaAndUnusableFacesGiveSongTi) {
    struct Case {
        const wchar_t* caption;
        std::string expected;
    };
    const Case cases[] = {
        {L"Tahoma", "宋体"},
        {L"tahoma", "tahoma"},   // the comparison is exact; GDI+ finds the family
        {L"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1", "文泉驿微米黑"},
        {L"No Such Face 42", "宋体"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        setFaces(L"Tahoma", k.caption, L"Tahoma");
        EXPECT_EQ(captionFace(), k.expected);
        EXPECT_EQ(face(ex::CaptionFont), k.expected);
    }
}

TEST_F(SystemFontFace, KindChoosesTheMenuCaptionOrMessageFont) {
    setFaces(L"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1", L"Symbol", L"tahoma");
    EXPECT_EQ(face(ex::MenuFont), "文泉驿微米黑");
    EXPECT_EQ(face(ex::CaptionFont), "Symbol");
    EXPECT_EQ(face(ex::MessageFont), "tahoma");
}

TEST_F(SystemFontFace, DefaultFontIsSongTiWhateverTheCaptionFont) {
    // "宋体" exists in the prefix, so the caption font does not matter.
    setFaces(L"Tahoma", L"Symbol", L"Tahoma");
    Gdiplus::GpFont* font = ex::createDefaultFont(module);
    ASSERT_NE(font, nullptr);
    Gdiplus::GpFont* songTi = ex::createFont(module, "宋体", 12.0f);
    ASSERT_NE(songTi, nullptr);
    char* name = ex::getFontFaceName(font);
    char* expected = ex::getFontFaceName(songTi);
    EXPECT_STREQ(name, expected);
    rt::release(name);
    rt::release(expected);
    uicoretest::gp::GdipDeleteFont(songTi);
    uicoretest::gp::GdipDeleteFont(font);
}

}  // namespace
