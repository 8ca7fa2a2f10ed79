// Embedded images (PNG and the other formats GDI+ reads), decoded by GDI+, which the run time starts
// once on first use and never shuts down.
#pragma once
#include <windows.h>

namespace Gdiplus {
class GpBitmap;
}

namespace rt {

// The embedded image `resourceId` (RCDATA) as a 32-bit premultiplied bitmap that holds its own pixels;
// null when the resource is missing or no image. Release it with GdipDisposeImage.
Gdiplus::GpBitmap* decodeEmbeddedImage(int resourceId);

// The embedded image composed over white as a GDI bitmap, and its size; null when there is none.
// The caller deletes it (DeleteObject).
HBITMAP embeddedImageBitmap(int resourceId, SIZE& size);

}  // namespace rt
