// The installation's work on disk, into a fresh folder whose path holds spaces and Chinese: the
// payload's files, the shortcuts, the data files, a second installation over the first, a folder
// that cannot be made, and which folders count as full paths.
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "installer/install_product.h"
#include "platform/archive/archive.h"
#include "platform/runtime/files.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/runtime/values.h"
#include "resources/resource_ids.h"
#include "shared_folders.h"
#include "shell_link.h"
#include "tests/support/child_process.h"
#include "tests/unit/archive/zip_fixture.h"

namespace {

using namespace installer_test;

const auto* const com = testing::AddGlobalTestEnvironment(new installer_test::ComEnvironment);


std::string embedded(int id) {
    rt::ByteBlock* block = rt::embeddedBlock(id);
    std::string bytes(reinterpret_cast<const char*>(block->data), rt::byteLength(block));
    rt::release(block);
    return bytes;
}

// The payload's entries: name (UTF-16) → extracted size.
std::map<std::wstring, std::uint64_t> payloadEntries() {
    std::map<std::wstring, std::uint64_t> entries;
    rt::ByteBlock* payload = rt::embeddedBlock(IDR_PAYLOAD);
    archive::listArchive(payload->data, rt::byteLength(payload), [](void* context, const archive::ArchiveEntry& e) {
        wchar_t* name = rt::wideFromText(e.name);
        (*static_cast<std::map<std::wstring, std::uint64_t>*>(context))[name] = e.size;
        rt::release(name);
    }, &entries);
    rt::release(payload);
    return entries;
}

std::uint64_t fileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return ~0ull;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}


class InstallFiles : public testing::Test {
protected:
    void SetUp() override {
        clearSharedFolders();
        installDir_ = qorv_test::freshTempFolder(L"安装 测试") + L"\\Qorvane 产品";
    }
    void TearDown() override { clearSharedFolders(); }

    bool install() { return InstallProductFiles(gbk(installDir_).c_str()); }
    std::wstring installDir_;
};

TEST_F(InstallFiles, FreshInstallExtractsThePayloadAndMakesShortcutsAndDataFiles) {
    ASSERT_TRUE(install());

    const auto entries = payloadEntries();
    ASSERT_EQ(entries.size(), 12u);
    for (const auto& [name, size] : entries) EXPECT_EQ(fileSize(installDir_ + L"\\" + name), size) << name.c_str();
    EXPECT_FALSE(exists(installDir_ + L"\\123.zip"));

    const std::wstring productExe = installDir_ + L"\\Qorvane.exe";
    const Link desktop = readLink(desktopShortcut());
    EXPECT_EQ(desktop.path, productExe);
    EXPECT_EQ(desktop.description, L"Qorvane，全网最好的QQ空间辅助！");
    EXPECT_EQ(desktop.workingFolder, installDir_);
    EXPECT_EQ(desktop.showCommand, SW_SHOWNORMAL);   // 5 is saved; the file format reads it as normal
    const Link menu = readLink(programsMenuFolder() + L"\\Qorvane.lnk");
    EXPECT_EQ(menu.path, productExe);
    EXPECT_EQ(menu.description, L"Qorvane，全网最好的QQ空间辅助");
    EXPECT_EQ(menu.workingFolder, installDir_);

    EXPECT_EQ(fileBytes(kDataFolder + L"\\confing.ini"), embedded(IDR_CONFING_INI));
    EXPECT_EQ(fileBytes(kDataFolder + L"\\Ms.sq"), embedded(IDR_MS_SQ));
    EXPECT_EQ(embedded(IDR_CONFING_INI).size(), 270u);
    EXPECT_EQ(embedded(IDR_MS_SQ).size(), 38u);
}

TEST_F(InstallFiles, SecondInstallReplacesTheProductsFilesAndKeepsTheUsersOwn) {
    ASSERT_TRUE(install());
    writeBytes(installDir_ + L"\\Qorvane.exe", "damaged");
    writeBytes(installDir_ + L"\\用户 笔记.txt", "mine");
    writeBytes(programsMenuFolder() + L"\\old.txt", "left over");
    writeBytes(kDataFolder + L"\\confing.ini", "[skin]\r\ntype=7\r\n");
    DeleteFileW((kDataFolder + L"\\Ms.sq").c_str());

    ASSERT_TRUE(install());
    EXPECT_EQ(fileSize(installDir_ + L"\\Qorvane.exe"), payloadEntries().at(L"Qorvane.exe"));
    EXPECT_EQ(fileBytes(installDir_ + L"\\用户 笔记.txt"), "mine");
    EXPECT_FALSE(exists(programsMenuFolder() + L"\\old.txt")) << "the menu folder is made anew";
    EXPECT_TRUE(exists(programsMenuFolder() + L"\\Qorvane.lnk"));
    EXPECT_TRUE(exists(desktopShortcut()));
    EXPECT_EQ(fileBytes(kDataFolder + L"\\confing.ini"), "[skin]\r\ntype=7\r\n") << "never overwritten";
    EXPECT_EQ(fileBytes(kDataFolder + L"\\Ms.sq"), embedded(IDR_MS_SQ)) << "a missing file is written";
}

TEST_F(InstallFiles, FolderThatCannotBeMadeInstallsNothingAndLeavesNoShortcuts) {
    // A file stands where a folder of the path would have to be.
    const std::wstring base = qorv_test::freshTempFolder(L"安装 失败");
    writeBytes(base + L"\\occupied", "a file");
    installDir_ = base + L"\\occupied\\qorv";
    writeBytes(desktopShortcut(), "an earlier shortcut");

    EXPECT_FALSE(install());
    EXPECT_FALSE(exists(desktopShortcut())) << "the earlier shortcut is removed, no new one made";
    EXPECT_FALSE(exists(programsMenuFolder()));
    EXPECT_FALSE(exists(kDataFolder));
    EXPECT_FALSE(exists(base + L"\\occupied\\qorv\\123.zip"));
}

// An older "123.zip" (another archive, holding a program of the product's name) that cannot be
// replaced, here because another program holds it open: the installation fails instead of extracting
// it, and the file is left as it was. (A read-only file would do on Windows; Wine run as root writes
// over it, as the Unix permission does not stop root.)
TEST_F(InstallFiles, OlderTemporaryArchiveThatCannotBeReplacedFailsTheInstallation) {
    const std::string older = archive_test::makeZip({{"Qorvane.exe", "an older program", 0}});
    CreateDirectoryW(installDir_.c_str(), nullptr);
    const std::wstring zip = installDir_ + L"\\123.zip";
    writeBytes(zip, older);
    HANDLE held = CreateFileW(zip.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_FALSE(install());
    EXPECT_FALSE(exists(installDir_ + L"\\Qorvane.exe")) << "the older archive was extracted";
    EXPECT_FALSE(exists(desktopShortcut()));
    EXPECT_FALSE(exists(kDataFolder));
    CloseHandle(held);
    EXPECT_EQ(fileBytes(zip), older);
}

// A folder that is no full path would be taken relative to wherever the program happens to run: it
// is refused before anything is removed or written.
TEST_F(InstallFiles, InstallFolderThatIsNoFullPathIsRefusedUntouched) {
    const std::wstring start = qorv_test::freshTempFolder(L"安装 相对");
    CreateDirectoryW((start + L"\\qorv").c_str(), nullptr);
    writeBytes(start + L"\\qorv\\Qorvane.exe", "the user's own file");
    wchar_t previous[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(start.c_str());
    writeBytes(desktopShortcut(), "an earlier shortcut");
    const std::string drive = gbk(start.substr(0, 2));   // "C:"
    for (const std::string& folder :
         {std::string("qorv"), std::string(".\\qorv"), drive + "qorv", std::string("\\qorv"), std::string("/qorv")}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(InstallProductFiles(folder.c_str()));
        EXPECT_EQ(fileBytes(start + L"\\qorv\\Qorvane.exe"), "the user's own file");
        EXPECT_FALSE(exists(start + L"\\qorv\\123.zip"));
        EXPECT_TRUE(exists(desktopShortcut())) << "nothing is removed either";
        EXPECT_FALSE(exists(kDataFolder));
    }
    SetCurrentDirectoryW(previous);
}

// A share that \\localhost\<name> reaches, for as long as the object lives. Wine serves \\server\share
// from the folder dosdevices\unc\server\share of its prefix, and the test prefix has no other share;
// `unc()` is empty when the folder could not be made.
class LocalShare {
public:
    explicit LocalShare(const std::wstring& name) {
        char prefix[MAX_PATH] = "";
        if (!GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH)) return;
        std::wstring folder = qorv_test::windowsPath(prefix);
        const std::wstring levels[] = {L"\\dosdevices\\unc", L"\\localhost", L"\\" + name};
        for (const std::wstring& level : levels) {
            folder += level;
            if (CreateDirectoryW(folder.c_str(), nullptr)) made_.push_back(folder);
        }
        if (exists(L"\\\\localhost\\" + name)) unc_ = L"\\\\localhost\\" + name;
    }
    ~LocalShare() {
        for (auto level = made_.rbegin(); level != made_.rend(); ++level) removeTree(*level);
    }
    LocalShare(const LocalShare&) = delete;
    LocalShare& operator=(const LocalShare&) = delete;
    const std::wstring& unc() const { return unc_; }

private:
    std::vector<std::wstring> made_;   // the folders this share made, outermost first
    std::wstring unc_;
};

// "/" separates folders as "\" does: a folder typed with forward slashes, or with both, is a full path
// and is installed into. The shortcuts then name it as the system spells it, with backslashes.
TEST_F(InstallFiles, InstallFolderWrittenWithForwardSlashesIsInstalledInto) {
    // The payload's program as the extraction writes it into a folder of the usual spelling.
    const std::wstring reference = qorv_test::freshTempFolder(L"安装 参照");
    rt::ByteBlock* payload = rt::embeddedBlock(IDR_PAYLOAD);
    rt::writeFile(gbk(reference + L"\\payload.zip").c_str(), payload);
    rt::release(payload);
    archive::extractArchive(nullptr, gbk(reference + L"\\payload.zip").c_str(), gbk(reference).c_str());
    const std::string program = fileBytes(reference + L"\\Qorvane.exe");
    const auto entries = payloadEntries();
    ASSERT_EQ(program.size(), entries.at(L"Qorvane.exe"));

    const LocalShare share(L"qorv-share-" + std::to_wstring(GetCurrentProcessId()));
    ASSERT_FALSE(share.unc().empty()) << "no share to install into";
    const auto slashed = [](std::wstring path) {
        for (wchar_t& c : path) c = c == L'\\' ? L'/' : c;
        return path;
    };
    // The fixture's folder holds spaces and Chinese: the typed texts are GBK beyond their first bytes.
    const std::wstring base = installDir_.substr(0, installDir_.rfind(L'\\'));
    struct Case {
        std::wstring typed, folder;   // as typed; as the system spells it
    };
    for (const Case& c : {Case{slashed(base) + L"/全部 正斜", base + L"\\全部 正斜"},
                          Case{base + L"/混合 一", base + L"\\混合 一"},
                          Case{slashed(base) + L"\\混合 二", base + L"\\混合 二"},
                          Case{slashed(share.unc()) + L"/共享 产品", share.unc() + L"\\共享 产品"}}) {
        SCOPED_TRACE(c.typed);
        if (!InstallProductFiles(gbk(c.typed).c_str())) {
            ADD_FAILURE() << "not installed";
            continue;
        }
        EXPECT_TRUE(fileBytes(c.folder + L"\\Qorvane.exe") == program) << "the program differs from the payload's";
        for (const auto& [name, size] : entries) EXPECT_EQ(fileSize(c.folder + L"\\" + name), size) << name.c_str();
        EXPECT_FALSE(exists(c.folder + L"\\123.zip"));
        for (const std::wstring& link : {desktopShortcut(), programsMenuFolder() + L"\\Qorvane.lnk"}) {
            const Link read = readLink(link);
            EXPECT_EQ(read.path, c.folder + L"\\Qorvane.exe");
            EXPECT_EQ(read.workingFolder, c.folder);
        }
    }
}

TEST(WriteDataFiles, MakesTheFolderAndBothFilesWhenMissing) {
    clearSharedFolders();
    WriteDataFiles();
    EXPECT_EQ(fileBytes(kDataFolder + L"\\confing.ini"), embedded(IDR_CONFING_INI));
    EXPECT_EQ(fileBytes(kDataFolder + L"\\Ms.sq"), embedded(IDR_MS_SQ));
    clearSharedFolders();
}

TEST(DirectoryExists, OneTrailingBackslashIsIgnored) {
    const std::wstring folder = qorv_test::freshTempFolder(L"目录 表");
    const std::string name = gbk(folder);
    EXPECT_EQ(DirectoryExists(name.c_str()), 1);
    EXPECT_EQ(DirectoryExists((name + "\\").c_str()), 1);
    EXPECT_EQ(DirectoryExists((name + "\\missing\\").c_str()), 0);
    EXPECT_EQ(DirectoryExists(""), 0);
    EXPECT_EQ(DirectoryExists(nullptr), 0);
}

}  // namespace
