// Wide texts that the shell hands back, turned into GBK texts.
#pragma once

#include "platform/runtime/values.h"

namespace shell {

// A new GBK copy of `wide`; null when it is empty or holds a character that GBK cannot write (such
// a path would name another file).
rt::TextValue textFromSystemPath(const wchar_t* wide);

}  // namespace shell
