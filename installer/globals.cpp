#include "installer/globals.h"

#include <cstdint>

#include "platform/runtime/memory.h"
#include "ui_controls/host_members.h"
#include "ui_controls/menu.h"
#include "ui_host/host.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/object_model.h"

rt::ValueArray* WindowTable = nullptr;
void* EditContextMenu1 = nullptr;
void* ShadowHost = nullptr;
void* EditContextMenu2 = nullptr;
rt::TextValue InstallDir = nullptr;

void ConstructGlobals() {
    WindowTable = rt::makeArray(kWindowTableSize);
    std::intptr_t* elements = rt::arrayItems(WindowTable);
    for (int i = 0; i < kWindowTableSize; ++i)
        elements[i] = reinterpret_cast<std::intptr_t>(rt::allocate(sizeof(rt::UnitRef)));
    EditContextMenu1 = ex::buildMenu(ex::uiRevision1);
    ShadowHost = ex::buildHost(ex::uiRevision2);
    EditContextMenu2 = ex::buildMenu(ex::uiRevision2);
}

void DestroyGlobals() {
    if (WindowTable) {
        std::intptr_t* elements = rt::arrayItems(WindowTable);
        for (std::size_t i = 0; i < rt::arrayCount(WindowTable); ++i)
            rt::release(reinterpret_cast<void*>(elements[i]));
        rt::release(WindowTable);
        WindowTable = nullptr;
    }
    ex::releaseObject(&EditContextMenu1);
    rt::release(InstallDir);
    InstallDir = nullptr;
    // The run time destroys the loaded windows before its exit actions run, so the shadow window is
    // gone and its host detached; detaching again is harmless and keeps a released host from ever
    // receiving a message should the window still exist.
    if (ShadowHost) ex::detach(&ShadowHost, nullptr);
    ex::releaseObject(&ShadowHost);
    ex::releaseObject(&EditContextMenu2);
}

rt::UnitRef* WindowTableEntry(int n) {
    if (n < 1 || static_cast<std::size_t>(n) > rt::arrayCount(WindowTable)) return nullptr;
    return reinterpret_cast<rt::UnitRef*>(rt::arrayItems(WindowTable)[n - 1]);
}
