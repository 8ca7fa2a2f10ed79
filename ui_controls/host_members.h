// Building a host in place. It lives with the controls because the host's icon and title are controls.
#pragma once

#include "ui_host/host_record.h"
#include "ui_host/module.h"

namespace ex {

// A new host for the revision, built in place: every field 0, then the member records and objects of
// fields 34, 40, 46, 47, 48, 49, 50 and 51 built with the same revision's tables. It has no window
// until `attachToWindow`. Release it with releaseObject.
void* buildHost(UiModule& module);

}  // namespace ex
