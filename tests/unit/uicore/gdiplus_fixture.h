// GDI+ for the test programs of the layer's shared routines: start-up once per program, PNG files
// encoded from known pixels, and pixels read back.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace uicoretest {

namespace gp = Gdiplus::DllExports;

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }

private:
    ULONG_PTR token_ = 0;
};

// A PNG file of a width × height image with the given non-premultiplied ARGB pixels, row by row.
inline std::vector<unsigned char> encodePng(int width, int height, const std::vector<std::uint32_t>& argb) {
    std::vector<unsigned char> bytes;
    Gdiplus::GpBitmap* bitmap = nullptr;
    std::vector<std::uint32_t> pixels = argb;
    if (gp::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB,
                                      reinterpret_cast<BYTE*>(pixels.data()), &bitmap) != Gdiplus::Ok)
        return bytes;
    CLSID png;
    CLSIDFromString(L"{557CF406-1A04-11D3-9A73-0000F81EF32E}", &png);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (gp::GdipSaveImageToStream(bitmap, stream, &png, nullptr) == Gdiplus::Ok) {
        HGLOBAL memory = nullptr;
        GetHGlobalFromStream(stream, &memory);
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        auto* data = static_cast<unsigned char*>(GlobalLock(memory));
        bytes.assign(data, data + stat.cbSize.QuadPart);
        GlobalUnlock(memory);
    }
    stream->Release();
    gp::GdipDisposeImage(bitmap);
    return bytes;
}

// Every pixel of an image as non-premultiplied ARGB, row by row.
inline std::vector<std::uint32_t> readPixels(Gdiplus::GpImage* image) {
    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(image, &width);
    gp::GdipGetImageHeight(image, &height);
    std::vector<std::uint32_t> pixels;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            Gdiplus::ARGB colour = 0;
            gp::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image), x, y, &colour);
            pixels.push_back(colour);
        }
    return pixels;
}

}  // namespace uicoretest
