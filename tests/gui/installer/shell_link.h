// Test helpers for the shell's objects: COM for the test program, GBK texts of wide paths, and shell
// links read back through the shell-link object.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"

namespace installer_test {

// Calls OleInitialize before the first test and OleUninitialize after the last, so the main thread
// is in a single-threaded COM apartment for readLink's CoCreateInstance and the shell calls under
// test. The result of OleInitialize is not checked.
class ComEnvironment : public testing::Environment {
public:
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override { OleUninitialize(); }
};

// Converts through rt::textFromWide and copies the result; a null conversion gives the empty
// string. The converted text is released once it has been copied.
inline std::string gbk(const std::wstring& wide) {
    char* text = rt::textFromWide(wide.c_str());
    std::string copy = text ? text : "";
    rt::release(text);
    return copy;
}

// When read is false, every text stays empty and showCommand stays 0.
struct Link {
    bool read = false;
    std::wstring path, description, arguments, workingFolder;
    int showCommand = 0;
};
inline Link readLink(const std::wstring& file) {
    Link link;
    IShellLinkW* shellLink = nullptr;
    IPersistFile* persist = nullptr;
    CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                     reinterpret_cast<void**>(&shellLink));
    // The && chain stops at the first failure: persist stays null when QueryInterface fails, and
    // Load is then never called.
    link.read = shellLink &&
                SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
                SUCCEEDED(persist->Load(file.c_str(), STGM_READ));
    if (link.read) {
        // One buffer of 2 * MAX_PATH wide characters is reused for each getter, and each result is
        // copied out before the next call.
        wchar_t text[MAX_PATH * 2];
        shellLink->GetPath(text, MAX_PATH * 2, nullptr, 0);
        link.path = text;
        shellLink->GetDescription(text, MAX_PATH * 2);
        link.description = text;
        shellLink->GetArguments(text, MAX_PATH * 2);
        link.arguments = text;
        shellLink->GetWorkingDirectory(text, MAX_PATH * 2);
        link.workingFolder = text;
        shellLink->GetShowCmd(&link.showCommand);
    }
    // Released in reverse order of acquisition, each only if it was obtained.
    if (persist) persist->Release();
    if (shellLink) shellLink->Release();
    return link;
}

}  // namespace installer_test
