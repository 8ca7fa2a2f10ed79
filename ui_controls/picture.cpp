#include "picture.h"

#include "platform/runtime/memory.h"

namespace ex {

ClassTable<PictureSlotCount> pictureClassTables[2] = {
    classTable<PictureSlotCount>(uiRevision1, "Ex_Picture", op(&releasePictureMembers),
                                 op(&clonePicture)),
    classTable<PictureSlotCount>(uiRevision2, "Ex_Picture", op(&releasePictureMembers),
                                 op(&clonePicture))};

Word releasePictureMembers(void* object) {
    auto* picture = static_cast<Ex_Picture*>(object);
    releaseControlMembers(picture->base);
    rt::release(picture->imageBytes);
    picture->imageBytes = nullptr;
    rt::release(picture->frameDelays);
    picture->frameDelays = nullptr;
    rt::release(picture->nineGrid);
    picture->nineGrid = nullptr;
    return 0;
}

void* clonePicture(void* object) {
    auto* copy = static_cast<Ex_Picture*>(rt::allocate(sizeof(Ex_Picture)));
    *copy = *static_cast<Ex_Picture*>(object);
    duplicateControlMembers(copy->base);
    copy->imageBytes = copyByteBlock(copy->imageBytes);
    copy->frameDelays = rt::copyArray(copy->frameDelays);
    if (copy->nineGrid) copy->nineGrid = static_cast<Ex_Rect*>(copyRectFromAddress(copy->nineGrid));
    return copy;
}

void* buildPicture(UiModule& module) {
    auto* picture = buildObject<Ex_Picture>(tableFor(pictureClassTables, module));
    buildControlMembers(picture->base);
    picture->frameDelays = rt::makeArray();
    picture->nineGrid = static_cast<Ex_Rect*>(rt::allocate(sizeof(Ex_Rect)));
    return picture;
}

}  // namespace ex
