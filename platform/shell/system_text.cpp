/*
 * Converts a wide path to GBK and back again. The text is kept only when the round trip gives back
 * exactly the same wide text, so a character that GBK cannot hold yields null instead of a path to
 * some other file.
 */
#include "platform/shell/system_text.h"

#include <cwchar>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"

namespace shell {

rt::TextValue textFromSystemPath(const wchar_t* wide) {
    if (!wide || !*wide) return nullptr;
    rt::TextValue text = rt::textFromWide(wide);
    wchar_t* back = rt::wideFromText(text);
    const bool same = back && std::wcscmp(back, wide) == 0;
    rt::release(back);
    if (same) return text;
    rt::release(text);
    return nullptr;
}

}  // namespace shell
