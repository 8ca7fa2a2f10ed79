/*
 * Wraps GDI+ flat-API calls for fonts, images and text measurement, converting between the
 * runtime's byte blocks and text values and GDI+ objects. Font creation falls back to the face of
 * the module's default font, and fontFromFamily consumes the family it is given.
 * loadImageFromBytes decodes a byte block through a stream backed by an HGLOBAL. It either hands
 * the image, memory and stream to the caller together, to be released later with releaseImage, or
 * returns a self-contained bitmap copy and frees the stream at once. The getters answer 0 or null
 * on any failure.
 */
#include "ui_host/text_image.h"

#include <cstring>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "ui_host/module.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace ex {

namespace {

// The bytes loadImageFromBytes writes in front of the data when prependSignature is set.
const unsigned char kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

void* byteBlockData(rt::ByteBlock* block) { return block ? block->data : nullptr; }
const void* byteBlockData(const rt::ByteBlock* block) { return block ? block->data : nullptr; }

void copyBytesToAddress(void* destination, const rt::ByteBlock* block, Word count) {
    const std::size_t length = rt::byteLength(block);
    if (!destination || length == 0) return;
    // count bytes are copied when 0 < count < length, else the whole block: with a 10-byte block,
    // count 4 copies 4, while count 0, -1 or 20 copies 10. memmove lets the destination overlap
    // the block.
    const std::size_t n =
        (count > 0 && static_cast<std::size_t>(count) < length) ? static_cast<std::size_t>(count) : length;
    std::memmove(destination, block->data, n);
}

Gdiplus::GpFontFamily* fontFamilyFromName(const char* face) {
    GpFontFamily* family = nullptr;
    // The face is converted to a UTF-16 block, which is released once GDI+ has read the name; a
    // failed lookup leaves family null.
    if (rt::ByteBlock* name = utf16FromText(face)) {
        if (GdipCreateFontFamilyFromName(reinterpret_cast<const WCHAR*>(name->data), nullptr, &family) != Ok)
            family = nullptr;
        rt::release(name);
    }
    return family;
}

Gdiplus::GpFont* createFont(const UiModule& module, const char* face, float size, int style) {
    GpFontFamily* family = fontFamilyFromName(face);
    // When the face is not found, the default font's face is tried; with neither, fontFromFamily
    // returns null.
    if (!family && module.defaultFont) {
        rt::TextValue fallback = getFontFaceName(module.defaultFont);
        family = fontFamilyFromName(fallback);
        rt::release(fallback);
    }
    return fontFromFamily(family, size, style);
}

// Takes ownership of the family and deletes it whether or not the font is created, so callers must
// not use it afterwards. The size is in pixels, and a null family returns null without deleting
// anything.
Gdiplus::GpFont* fontFromFamily(Gdiplus::GpFontFamily* family, float size, int style) {
    if (!family) return nullptr;
    GpFont* font = nullptr;
    if (GdipCreateFont(family, size, style, UnitPixel, &font) != Ok) font = nullptr;
    GdipDeleteFontFamily(family);
    return font;
}

rt::TextValue getFontFaceName(Gdiplus::GpFont* font) {
    if (!font) return nullptr;
    GpFontFamily* family = nullptr;
    // GdipGetFamily gives a new family object, which is deleted here as soon as its name is read.
    if (GdipGetFamily(font, &family) != Ok || !family) return nullptr;
    WCHAR name[LF_FACESIZE] = {};
    GpStatus status = GdipGetFamilyName(family, name, 0);
    GdipDeleteFontFamily(family);
    if (status != Ok) return nullptr;
    // The forced terminator keeps textFromWide inside the LF_FACESIZE buffer; language 0 asks GDI+
    // for the neutral name.
    name[LF_FACESIZE - 1] = 0;
    return rt::textFromWide(name);
}

Gdiplus::GpImage* loadImageFromBytes(const rt::ByteBlock* bytes, bool prependSignature,
                                     HGLOBAL* memory, IStream** stream) {
    const std::size_t length = rt::byteLength(bytes);
    // An empty or missing block returns null at once, writing neither *memory nor *stream.
    if (length == 0) return nullptr;
    // The source is kept only when the caller supplies both out pointers. With just one of them,
    // the image is still copied and that pointer is set to null.
    const bool keepSource = memory && stream;
    HGLOBAL global = nullptr;
    IStream* source = nullptr;
    GpImage* result = nullptr;

    const std::size_t prefix = prependSignature ? sizeof kPngSignature : 0;
    // GMEM_MOVEABLE memory has to be locked before it is written. The size includes the prefix, so
    // the stream presents signature and data as one image.
    global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + prefix);
    if (!global) {
        if (memory) *memory = nullptr;
        if (stream) *stream = nullptr;
        return nullptr;
    }
    if (auto* target = static_cast<unsigned char*>(GlobalLock(global))) {
        if (prefix) std::memcpy(target, kPngSignature, prefix);
        std::memcpy(target + prefix, bytes->data, length);
        GlobalUnlock(global);
        // FALSE means releasing the stream does not free the memory; GlobalFree below, or the
        // caller through releaseImage, frees it instead.
        if (CreateStreamOnHGlobal(global, FALSE, &source) != S_OK) source = nullptr;
    }
    GpImage* decoded = nullptr;
    if (source && GdipLoadImageFromStream(source, &decoded) != Ok) decoded = nullptr;

    // GDI+ reads an image from its stream for as long as the image exists. So the decoded image is
    // returned uncopied only together with its stream and memory, and the caller frees all three
    // with releaseImage.
    if (decoded && keepSource) {
        *memory = global;
        *stream = source;
        return decoded;
    }
    // Otherwise the picture is redrawn into a 32-bit ARGB bitmap of the same size that owns its
    // pixels, so the stream and memory can be freed. If that bitmap cannot be made, the result is
    // null.
    if (decoded) {
        UINT width = 0, height = 0;
        GdipGetImageWidth(decoded, &width);
        GdipGetImageHeight(decoded, &height);
        GpBitmap* copy = nullptr;
        if (GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                      PixelFormat32bppARGB, nullptr, &copy) == Ok && copy) {
            GpGraphics* graphics = nullptr;
            if (GdipGetImageGraphicsContext(copy, &graphics) == Ok && graphics) {
                GdipDrawImageRectI(graphics, decoded, 0, 0, static_cast<INT>(width), static_cast<INT>(height));
                GdipDeleteGraphics(graphics);
            }
            result = copy;
        }
        GdipDisposeImage(decoded);
    }
    // Reached on every path except the kept-source one, including a failed lock and failed
    // decoding.
    if (source) source->Release();
    GlobalFree(global);
    if (memory) *memory = nullptr;
    if (stream) *stream = nullptr;
    return result;
}

UINT getImageWidth(Gdiplus::GpImage* image) {
    UINT width = 0;
    if (!image || GdipGetImageWidth(image, &width) != Ok) return 0;
    return width;
}

UINT getImageHeight(Gdiplus::GpImage* image) {
    UINT height = 0;
    if (!image || GdipGetImageHeight(image, &height) != Ok) return 0;
    return height;
}

bool measureText(Gdiplus::GpGraphics* graphics, const rt::ByteBlock* text, Gdiplus::GpFont* font,
                 Gdiplus::GpStringFormat* format, const Ex_RectF* layout, Ex_RectF* result) {
    static_assert(sizeof(Ex_RectF) == sizeof(RectF), "Ex_RectF has the layout of a GDI+ RectF");
    // Without a layout, a zero rectangle is passed in its place; without a result, GDI+ writes
    // into scratch.
    const Ex_RectF noLimit{};
    Ex_RectF scratch{};
    const auto* units = text ? reinterpret_cast<const WCHAR*>(text->data) : nullptr;
    // A length of -1 makes GDI+ measure up to the terminating nul of the UTF-16 block. The result
    // is true only when GDI+ reports Ok.
    return GdipMeasureString(graphics, units, -1, font,
                             reinterpret_cast<const RectF*>(layout ? layout : &noLimit), format,
                             reinterpret_cast<RectF*>(result ? result : &scratch), nullptr,
                             nullptr) == Ok;
}

// The image is disposed before its stream is released and its memory freed, the order the
// kept-source case of loadImageFromBytes needs. Each pointer is set to null, so a second call does
// nothing.
void releaseImage(Gdiplus::GpImage** image, HGLOBAL* memory, IStream** stream) {
    if (image && *image) {
        GdipDisposeImage(*image);
        *image = nullptr;
    }
    if (stream && *stream) {
        (*stream)->Release();
        *stream = nullptr;
    }
    if (memory && *memory) {
        GlobalFree(*memory);
        *memory = nullptr;
    }
}

}  // namespace ex
