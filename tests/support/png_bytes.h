// The PNG encoding of a GDI+ image as a byte block, for tests that feed images to the program.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "platform/runtime/values.h"

namespace qorv_test {

// A new byte block (rt::release) with the image encoded as PNG; the image stays the caller's.
inline rt::ByteBlock* pngOf(Gdiplus::GpImage* image) {
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return nullptr;
    const CLSID pngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    Gdiplus::DllExports::GdipSaveImageToStream(image, stream, &pngEncoder, nullptr);
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    rt::ByteBlock* block = rt::makeByteBlock(GlobalLock(memory), std::size_t(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    stream->Release();
    return block;
}

}  // namespace qorv_test
