/*
 * Builds, frees and duplicates the heap-held members that every control record shares: the bounds
 * rectangle, the previous-bounds rectangle, the tip text and the tag. It also copies byte blocks,
 * including a UTF-16 copy that is sure to end in a NUL unit. duplicateControlMembers works on a
 * word-for-word copy of a control and replaces each pointer it still shares with the source by a
 * copy of its own.
 */
#include "control_record.h"

#include <cstring>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"

namespace ex {

namespace {
Ex_RectF* newRectF() { return static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF))); }

Ex_RectF* copyRectF(const Ex_RectF* rect) {
    return rect ? static_cast<Ex_RectF*>(copyRectFromAddress(rect)) : nullptr;
}
}  // namespace

rt::ByteBlock* copyByteBlock(const rt::ByteBlock* block) {
    return block ? rt::makeByteBlock(block->data, static_cast<std::size_t>(block->length)) : nullptr;
}

rt::ByteBlock* terminatedUtf16Copy(const rt::ByteBlock* text) {
    const std::size_t length = rt::byteLength(text);
    if (!length) return nullptr;
    const std::size_t units = length / 2;
    const auto* data = text->data;
    // The text counts as terminated only when its length is even and its last two bytes are zero.
    // Example: a 6-byte block ending in two zero bytes is copied as it is. A 5-byte block gives
    // units = 2, so its first 4 bytes are copied, a NUL unit is added after them, and the odd
    // fifth byte is dropped.
    const bool ends = length % 2 == 0 && data[length - 1] == 0 && data[length - 2] == 0;
    if (ends) return copyByteBlock(text);
    auto* buffer = static_cast<unsigned char*>(rt::allocate(units * 2 + 2));
    std::memcpy(buffer, data, units * 2);
    rt::ByteBlock* copy = rt::makeByteBlock(buffer, units * 2 + 2);
    rt::release(buffer);
    return copy;
}

void buildControlMembers(Ex_Control& control) {
    control.bounds = newRectF();
    control.previousBounds = newRectF();
}

void releaseControlMembers(Ex_Control& control) {
    rt::release(control.bounds);
    control.bounds = nullptr;
    rt::release(control.previousBounds);
    control.previousBounds = nullptr;
    rt::release(control.tipText);
    control.tipText = nullptr;
    rt::release(control.tag);
    control.tag = nullptr;
}

void duplicateControlMembers(Ex_Control& copy) {
    copy.bounds = copyRectF(copy.bounds);
    copy.previousBounds = copyRectF(copy.previousBounds);
    copy.tipText = rt::copyText(copy.tipText);
    copy.tag = rt::copyText(copy.tag);
}

}  // namespace ex
