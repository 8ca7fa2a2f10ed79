// Text, file and process commands of the run time, on real files and processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "tests/support/child_process.h"

namespace {

// textLength counts bytes, not characters: the two Chinese characters take two bytes each in GBK,
// so with the space and "a" the length is 6; a null text counts as 0.
TEST(TextCommands, LengthAndLowerCase) {
    EXPECT_EQ(rt::textLength(nullptr), 0);
    EXPECT_EQ(rt::textLength("安装 a"), 6);
    // lowerCase passes a null text through as null rather than returning an empty text, so the
    // loop below only gives it non-null inputs.
    EXPECT_EQ(rt::lowerCase(nullptr), nullptr);
    struct Case {
        const char* text;
        const char* lowered;
    };
    // Only ASCII capitals may change; double-byte characters, punctuation, digits and the empty
    // text must come back byte for byte.
    const Case cases[] = {
        {"Qorvane.EXE", "qorvane.exe"},
        {"", ""},
        {"\x81\x41Z", "\x81\x41z"},   // "丄" ends in the byte of "A": it stays as it is
        {"C:\\Program Files\\QORV", "c:\\program files\\qorv"},
        {"版本：4.0", "版本：4.0"},
    };
    for (const Case& c : cases) {
        // Each lowered text is a new runtime text owned by the test and released after the
        // comparison.
        rt::TextValue lowered = rt::lowerCase(c.text);
        ASSERT_NE(lowered, nullptr);
        // Streaming the input into the failure message names the case that failed.
        EXPECT_STREQ(lowered, c.lowered) << c.text;
        rt::release(lowered);
    }
}

// Paths are GBK texts: the tests run in a folder with a Chinese name.
class FileCommands : public ::testing::Test {
protected:
    // Each test gets a fresh folder whose name is converted from wide to GBK, so every path built
    // by path() carries non-ASCII bytes through the file commands.
    void SetUp() override {
        root_ = rt::textFromWide(qorv_test::freshTempFolder(L"文件命令").c_str());
    }
    // root_ comes from textFromWide, so it is given back with rt::release.
    void TearDown() override { rt::release(root_); }
    // Joins with one backslash; the relative part may hold further backslashes to reach nested
    // entries.
    std::string path(const char* relative) const { return std::string(root_) + "\\" + relative; }
    // Reads through the Win32 API directly so the check does not rely on the runtime's own
    // reading; a missing file yields an empty string, the same as an empty file.
    static std::string contentOf(const std::string& file) {
        wchar_t* wide = rt::wideFromText(file.c_str());
        HANDLE handle = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        rt::release(wide);
        std::string bytes;
        char buffer[256];
        DWORD got = 0;
        // Ends on a zero-byte read (end of file), on a failed read, or at once when the file could
        // not be opened.
        while (handle != INVALID_HANDLE_VALUE && ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got)
            bytes.append(buffer, got);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        return bytes;
    }
    // The ByteBlock keeps embedded NUL bytes; it is released whether or not the write succeeded.
    bool write(const std::string& file, const std::string& bytes) const {
        rt::ByteBlock* block = rt::makeByteBlock(bytes.data(), bytes.size());
        bool done = rt::writeFile(file.c_str(), block);
        rt::release(block);
        return done;
    }
    char* root_ = nullptr;
};

TEST_F(FileCommands, CreateDirectoryMakesTheWholeChain) {
    // All three missing levels are made in one call.
    EXPECT_TRUE(rt::createDirectory(path("安装\\qorv\\深").c_str()));
    EXPECT_TRUE(rt::fileExists(path("安装\\qorv\\深").c_str()));
    // An existing folder counts as success, and a trailing backslash is accepted.
    EXPECT_TRUE(rt::createDirectory(path("安装\\qorv\\").c_str()));   // exists already, trailing "\"
    EXPECT_FALSE(rt::createDirectory(""));
    ASSERT_TRUE(write(path("文件"), "x"));
    // "文件" is a file, so no folder can be made below it.
    EXPECT_FALSE(rt::createDirectory(path("文件\\下面").c_str()));   // a file stands in the way
}

TEST_F(FileCommands, WriteFileCreatesTruncatesAndFailsCleanly) {
    const std::string file = path("数据.ini");
    // The length 20 is given explicitly so the NUL byte and "end" are written instead of ending
    // the string early.
    ASSERT_TRUE(write(file, std::string("[User]\r\ntype=1\r\n\0end", 20)));
    EXPECT_EQ(contentOf(file), std::string("[User]\r\ntype=1\r\n\0end", 20));
    // A shorter write must truncate the file, not overwrite only its first bytes.
    ASSERT_TRUE(write(file, "ab"));
    EXPECT_EQ(contentOf(file), "ab");
    // A null block writes an empty file: the file keeps existing with zero length.
    EXPECT_TRUE(rt::writeFile(file.c_str(), nullptr));   // the empty block
    EXPECT_TRUE(rt::fileExists(file.c_str()));
    EXPECT_EQ(contentOf(file), "");
    // writeFile does not create missing folders, and the failed write leaves no file behind.
    EXPECT_FALSE(write(path("缺少\\数据.ini"), "ab"));   // folder missing
    EXPECT_FALSE(rt::fileExists(path("缺少\\数据.ini").c_str()));
}

TEST_F(FileCommands, DeleteFileAndFileExists) {
    const std::string file = path("123.zip");
    EXPECT_FALSE(rt::fileExists(file.c_str()));
    // Deleting a file that is not there reports failure.
    EXPECT_FALSE(rt::deleteFile(file.c_str()));
    ASSERT_TRUE(write(file, "zip"));
    EXPECT_TRUE(rt::fileExists(file.c_str()));
    // fileExists is true for folders as well as files.
    EXPECT_TRUE(rt::fileExists(root_));   // a folder counts too
    EXPECT_FALSE(rt::fileExists(""));
    EXPECT_FALSE(rt::fileExists(nullptr));
    EXPECT_TRUE(rt::deleteFile(file.c_str()));
    EXPECT_FALSE(rt::fileExists(file.c_str()));
}

TEST_F(FileCommands, DeleteDirectoryTreeRemovesEverythingBelow) {
    ASSERT_TRUE(rt::createDirectory(path("Qorvane\\子\\孙").c_str()));
    ASSERT_TRUE(write(path("Qorvane\\Qorvane.lnk"), "link"));
    ASSERT_TRUE(write(path("Qorvane\\子\\孙\\只读.txt"), "ro"));
    wchar_t* readOnly = rt::wideFromText(path("Qorvane\\子\\孙\\只读.txt").c_str());
    // A read-only file deep in the tree checks that the tree delete also removes entries an
    // ordinary file delete would refuse.
    SetFileAttributesW(readOnly, FILE_ATTRIBUTE_READONLY);
    rt::release(readOnly);
    // A sibling outside the tree, used to check that the delete stays inside the folder named.
    ASSERT_TRUE(write(path("旁边.txt"), "stays"));

    EXPECT_TRUE(rt::deleteDirectoryTree(path("Qorvane\\").c_str()));
    EXPECT_FALSE(rt::fileExists(path("Qorvane").c_str()));
    EXPECT_EQ(contentOf(path("旁边.txt")), "stays");
    // A second delete of a folder that is gone reports failure.
    EXPECT_FALSE(rt::deleteDirectoryTree(path("Qorvane").c_str()));   // gone already
}

TEST_F(FileCommands, DeleteDirectoryTreeRefusesRootsAndEmptyPaths) {
    ASSERT_TRUE(write(path("留下.txt"), "x"));
    // Empty paths and drive roots in several spellings, including a doubled backslash and a drive
    // that may not exist, must all be refused.
    for (const char* refused : {"", "C:\\", "C:", "c:\\\\", "Z:\\"}) {
        EXPECT_FALSE(rt::deleteDirectoryTree(refused)) << refused;
    }
    EXPECT_FALSE(rt::deleteDirectoryTree(nullptr));
    EXPECT_FALSE(rt::deleteDirectoryTree(path("留下.txt").c_str()));   // a file is not a folder
    // Confirms the refused calls left the system drive in place.
    EXPECT_TRUE(rt::fileExists("C:\\windows\\system32"));
    EXPECT_TRUE(rt::fileExists(path("留下.txt").c_str()));
}

TEST_F(FileCommands, DeleteDirectoryTreeLeavesTheTargetOfALinkAlone) {
    ASSERT_TRUE(rt::createDirectory(path("目标").c_str()));
    ASSERT_TRUE(write(path("目标\\保留.txt"), "keep"));
    ASSERT_TRUE(rt::createDirectory(path("树").c_str()));
    wchar_t* link = rt::wideFromText(path("树\\链接").c_str());
    wchar_t* target = rt::wideFromText(path("目标").c_str());
    bool linked = CreateSymbolicLinkW(link, target, SYMBOLIC_LINK_FLAG_DIRECTORY);
    rt::release(link);
    rt::release(target);
    // The system may refuse to make folder links; the test is then skipped rather than failed.
    if (!linked) GTEST_SKIP() << "this system makes no folder links (error " << GetLastError() << ")";
    // The tree holds only the link; deleting it must remove the link itself without following it.
    EXPECT_TRUE(rt::deleteDirectoryTree(path("树").c_str()));
    EXPECT_FALSE(rt::fileExists(path("树").c_str()));
    EXPECT_EQ(contentOf(path("目标\\保留.txt")), "keep");
}

TEST_F(FileCommands, RunProgramStartsARealProcess) {
    const std::string marker = path("ran.txt");
    // Waiting: the program has done its work when the call returns.
    std::string command = "cmd.exe /c echo started> \"" + marker + "\"";
    // true makes runProgram wait for the process to end, so the marker is complete when it
    // returns.
    EXPECT_TRUE(rt::runProgram(command.c_str(), true));
    EXPECT_EQ(contentOf(marker), "started\r\n");
    // Not waiting: the call returns while the program still runs (it writes only once told to).
    const std::string later = path("later.txt");
    char* child = rt::textFromWide((qorv_test::ownFolder() + L"runtime_exit_child.exe").c_str());
    std::string slow = std::string("\"") + child + "\" touch-later \"" + later + "\"";
    rt::release(child);
    // The child blocks until "<later>.go" exists, so the file cannot exist yet when a non-waiting
    // call returns.
    EXPECT_TRUE(rt::runProgram(slow.c_str(), false, SW_HIDE));
    EXPECT_FALSE(rt::fileExists(later.c_str()));
    // Creating the .go file releases the child.
    ASSERT_TRUE(write(later + ".go", ""));
    // Polls up to 300 times at 100 ms, about 30 seconds, for the child to write.
    for (int i = 0; i < 300 && !rt::fileExists(later.c_str()); ++i) Sleep(100);
    EXPECT_EQ(contentOf(later), "touched\n");

    // A program that does not exist and an empty command both report failure.
    EXPECT_FALSE(rt::runProgram(path("没有这个程序.exe").c_str(), false));
    EXPECT_FALSE(rt::runProgram("", false));
}

}  // namespace
