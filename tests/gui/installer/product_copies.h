// Copies of the stand-in product started under chosen file names, for the tests that look for the
// running product. Every copy runs in a job object, so nothing outlives the test.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace installer_test {

class ProductCopies {
public:
    // A fresh folder for the copies of the build's stand-in product (QORV_PRODUCT_EXE).
    explicit ProductCopies(const wchar_t* folderName)
        : folder_(qorv_test::freshTempFolder(folderName)) {}

    // Starts a copy named `fileName`; its process id, or 0 when it could not be started.
    DWORD start(const std::wstring& fileName) {
        // Each copy in a folder of its own: a running program's file cannot be replaced.
        const std::wstring subfolder = folder_ + L"\\" + std::to_wstring(children_.size());
        CreateDirectoryW(subfolder.c_str(), nullptr);
        const std::wstring path = subfolder + L"\\" + fileName;
        if (!CopyFileW(qorv_test::windowsPath(QORV_PRODUCT_EXE).c_str(), path.c_str(), FALSE)) return 0;
        children_.push_back(std::make_unique<qorv_test::Child>(path, L""));
        qorv_test::Child& child = *children_.back();
        // Running once its window is up: then it is surely in the process list.
        child.waitForWindow(10000, L"Qorvane");
        return child.running() ? child.id() : 0;
    }
    bool running(std::size_t index) const { return children_.at(index)->running(); }
    qorv_test::Child& child(std::size_t index) { return *children_.at(index); }

private:
    std::wstring folder_;
    std::vector<std::unique_ptr<qorv_test::Child>> children_;
};

}  // namespace installer_test
