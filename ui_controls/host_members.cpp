#include "ui_controls/host_members.h"

#include "platform/runtime/memory.h"
#include "platform/runtime/value_array.h"
#include "ui_controls/caption_button.h"
#include "ui_controls/label.h"
#include "ui_controls/picture.h"
#include "ui_host/redraw_queue.h"

namespace ex {

namespace {
template <class T>
T* newRecord() {
    return static_cast<T*>(rt::allocate(sizeof(T)));
}
}  // namespace

void* buildHost(UiModule& module) {
    // The host makes its caption buttons itself when it attaches; it reaches their class through the
    // module, since it cannot name it.
    module.buildCaptionButton = &buildCaptionButton;
    auto* host = buildObject<Ex_Host>(tableFor(hostClassTables, module));
    host->size = newRecord<Ex_Size>();
    host->nineGrid = newRecord<Ex_Rect>();
    host->hotKeys = rt::makeArray();
    host->captionButtons = rt::makeArray();
    host->icon = buildPicture(module);
    host->title = buildLabel(module);
    host->redrawQueue = buildRedrawQueue(module);
    host->toolInfo = newRecord<Ex_ToolInfo>();
    return host;
}

}  // namespace ex
