// Fatal error report of the run time: a box titled "错误" with "运行时出错!", the error code and its
// text; then the process ends with exit code -1 and no exit action runs.
#pragma once

namespace rt {

[[noreturn]] void fatalError(int code, const char* text);

}  // namespace rt
