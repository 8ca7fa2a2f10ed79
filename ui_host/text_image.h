// The bridges between the layer's own values and the system's: GBK texts to UTF-16 and back, the
// data of byte blocks, fonts with a fallback family, images decoded from byte blocks, image sizes,
// text measurement and image release.
//
// Texts are GBK (rt::TextValue). A UTF-16 string is held as a ByteBlock whose data is the
// NUL-terminated UTF-16 text (two bytes a unit, the NUL included in the length). A null pointer is
// the empty text or block.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <optional>

#include "platform/runtime/text.h"
#include "platform/runtime/values.h"
#include "ui_host/geometry.h"
#include "ui_host/object_model.h"

namespace ex {

// Texts to UTF-16 blocks and back: the program's one conversion (platform/runtime/text.h), in the
// program's own code page (GBK) whatever the system's ANSI code page is.
using rt::textFromUtf16;
using rt::utf16FromText;

// Address of the first data byte of the block; null for an empty block.
void* byteBlockData(rt::ByteBlock* block);
const void* byteBlockData(const rt::ByteBlock* block);

// Copies the block's bytes to the destination: `count` bytes when 0 < count < the block's length,
// else the whole block. An empty block copies nothing.
void copyBytesToAddress(void* destination, const rt::ByteBlock* block, Word count = 0);

// New GDI+ font family of the face; null when GDI+ knows no such family. The caller deletes it.
Gdiplus::GpFontFamily* fontFamilyFromName(const char* face);
// New GDI+ font of the family (size in pixels); the family is deleted. Null for a null family or
// when GDI+ makes no such font.
Gdiplus::GpFont* fontFromFamily(Gdiplus::GpFontFamily* family, float size, int style);

// New GDI+ font of the face (size in pixels, style a Gdiplus::FontStyle value). When GDI+ knows no
// such face, the family of the module's default font is used; null when that fails too. The caller
// deletes the font (never the module's default font).
Gdiplus::GpFont* createFont(const UiModule& module, const char* face, float size, int style = 0);

// New text with the family name of the font (null for a null font or a failed call).
rt::TextValue getFontFaceName(Gdiplus::GpFont* font);

// Decodes an image file held in a byte block. With prependSignature the 8-byte PNG signature is put
// in front of the bytes (for PNG data stored without it).
//
// With both `memory` and `stream` given the decoded image itself is returned; it keeps reading from
// the stream, and the caller keeps the memory block and the stream in those variables until it
// releases all three with releaseImage. Otherwise the result is a 32-bpp ARGB bitmap of the image's
// size onto which the image was drawn; it depends on nothing else, and any given variable is left 0.
//
// Every failure gives null; whatever was created is freed again and the given variables read 0.
Gdiplus::GpImage* loadImageFromBytes(const rt::ByteBlock* bytes, bool prependSignature,
                                     HGLOBAL* memory = nullptr, IStream** stream = nullptr);

// Width and height in pixels; 0 for a null image or a failed call.
UINT getImageWidth(Gdiplus::GpImage* image);
UINT getImageHeight(Gdiplus::GpImage* image);

// GdipMeasureString of the UTF-16 text in the layout rectangle (0, 0, 0, 0 when not given: no
// limit) into the result (when given); true when GDI+ answered Ok. On failure the result is as GDI+
// left it.
bool measureText(Gdiplus::GpGraphics* graphics, const rt::ByteBlock* text, Gdiplus::GpFont* font,
                 Gdiplus::GpStringFormat* format = nullptr, const Ex_RectF* layout = nullptr,
                 Ex_RectF* result = nullptr);

// Disposes of the image, releases the stream and frees the memory block, each when its variable is
// not 0, and sets each variable to 0; a second call does nothing.
void releaseImage(Gdiplus::GpImage** image, HGLOBAL* memory = nullptr, IStream** stream = nullptr);

}  // namespace ex
