// The run time's message loops (shared by the main loop and modal windows).
#pragma once

#include <functional>

namespace rt::detail {

// Takes and dispatches messages while `keepGoing` holds. A WM_QUIT ends it and is posted again, so
// that every loop around this one ends too.
void runMessagesWhile(const std::function<bool()>& keepGoing);

}  // namespace rt::detail
