/*
 * Builds a shell link through the ShellLink COM object. It sets the target, the optional fields
 * and the show command, then saves through the object's IPersistFile under the link path. Each
 * step runs only when the one before succeeded. The first failure stops the chain and the function
 * returns false, and the interfaces obtained are released on every path.
 */
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/shell/shell.h"

namespace shell {

namespace {

// The link's path: ".lnk" is added when its file name holds no ".".
std::wstring linkPath(const char* linkFile) {
    std::wstring path = rt::wideString(linkFile);
    const std::size_t nameStart = path.find_last_of(L"\\/") + 1;   // 0 when there is no folder part
    // Only the file name is searched for a dot. For example, "C:\x.y\link" becomes
    // "C:\x.y\link.lnk", while "link.txt" is kept as it is.
    if (path.find(L'.', nameStart) == std::wstring::npos) path += L".lnk";
    return path;
}

}  // namespace

bool createShortcut(const char* linkFile, const char* target, const char* description,
                    const char* arguments, const char* workingFolder) {
    // An empty link path or target is refused before any COM call.
    if (!linkFile || !*linkFile || !target || !*target) return false;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    bool saved = SUCCEEDED(link->SetPath(rt::wideString(target).c_str()));
    if (saved && description) saved = SUCCEEDED(link->SetDescription(rt::wideString(description).c_str()));
    if (saved && arguments) saved = SUCCEEDED(link->SetArguments(rt::wideString(arguments).c_str()));
    if (saved && workingFolder) saved = SUCCEEDED(link->SetWorkingDirectory(rt::wideString(workingFolder).c_str()));
    // SW_SHOW is the show command 5 that the header promises.
    if (saved) saved = SUCCEEDED(link->SetShowCmd(SW_SHOW));
    IPersistFile* file = nullptr;
    if (saved) saved = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    if (saved) saved = SUCCEEDED(file->Save(linkPath(linkFile).c_str(), TRUE));
    if (file) file->Release();
    link->Release();
    return saved;
}

}  // namespace shell
