#include "label.h"

#include "platform/runtime/memory.h"

namespace ex {

ClassTable<LabelSlotCount> labelClassTables[2] = {
    classTable<LabelSlotCount>(uiRevision1, "Ex_Label", op(&releaseLabelMembers), op(&cloneLabel)),
    classTable<LabelSlotCount>(uiRevision2, "Ex_Label", op(&releaseLabelMembers), op(&cloneLabel))};

Word releaseLabelMembers(void* object) {
    auto* label = static_cast<Ex_Label*>(object);
    releaseControlMembers(label->base);
    rt::release(label->textUtf16);
    label->textUtf16 = nullptr;
    return 0;
}

void* cloneLabel(void* object) {
    auto* copy = static_cast<Ex_Label*>(rt::allocate(sizeof(Ex_Label)));
    *copy = *static_cast<Ex_Label*>(object);
    duplicateControlMembers(copy->base);
    copy->textUtf16 = copyByteBlock(copy->textUtf16);
    if (Gdiplus::GpFont* font = copy->fontHandle) {
        copy->fontHandle = nullptr;
        Gdiplus::DllExports::GdipCloneFont(font, &copy->fontHandle);
    }
    if (Gdiplus::GpStringFormat* format = copy->formatHandle) {
        copy->formatHandle = nullptr;
        Gdiplus::DllExports::GdipCloneStringFormat(format, &copy->formatHandle);
    }
    return copy;
}

void* buildLabel(UiModule& module) {
    auto* label = buildObject<Ex_Label>(tableFor(labelClassTables, module));
    buildControlMembers(label->base);
    return label;
}

}  // namespace ex
