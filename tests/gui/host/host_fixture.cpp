/*
 * Encodes a temporary solid-colour GDI+ bitmap as a PNG byte block, disposing of the bitmap before
 * returning the block.
 */
#include "host_fixture.h"

#include "tests/support/test_images.h"

#include <cstring>

namespace hosttest {

rt::ByteBlock* solidPng(int width, int height, Gdiplus::ARGB colour) {
    Gdiplus::GpBitmap* bitmap = solidBitmap(width, height, colour);
    rt::ByteBlock* block = qorv_test::pngOf(bitmap);
    gp::GdipDisposeImage(bitmap);
    return block;
}

}  // namespace hosttest
