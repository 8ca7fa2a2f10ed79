// The layer's private window messages and control events (0x2800-0x2818) and the double-click code.
// The numbers themselves are defined once, in private_messages.h.
#pragma once

#include "ui_host/object_model.h"       // Ex_DoubleClickCode
#include "ui_host/private_messages.h"   // Ex_MsgFocusIn ... Ex_MsgTransitionEnd
