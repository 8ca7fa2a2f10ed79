#include "control_record.h"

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
