// Extraction of ZIP archive files into folders and the listing of archives in memory.
#include "platform/archive/archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"
#include "zip_fixture.h"

using namespace archive_test;

namespace {

// One progress call as extractArchive makes it: the entry's 1-based position, the archive's entry
// count and the entry name, copied into a std::string so the record does not depend on the pointer
// after the call.
struct ProgressEvent {
    int entry;
    int count;
    std::string name;
};

// Progress callback for ArchiveComponent; `context` must be the std::vector<ProgressEvent> given
// with it, and each call appends one event in call order, so tests can check both how many calls
// came and their sequence.
void recordProgress(void* context, int entry, int count, const char* name) {
    static_cast<std::vector<ProgressEvent>*>(context)->push_back({entry, count, name});
}

// The outcome of one extract() call: extractArchive's result code and every progress event
// recorded during it.
struct Extraction {
    int result;
    std::vector<ProgressEvent> events;
};

// Writes the archive as "123.zip" into `folder` and extracts it into `target`.
Extraction extract(const TempFolder& folder, const std::string& zip, const std::wstring& target) {
    // The archive always gets the same name, so a second extract() in the same folder overwrites
    // the earlier archive.
    writeFile(folder / L"123.zip", zip);
    Extraction extraction;
    // The component pairs the callback with this Extraction's events vector, which lives until the
    // return, so recordProgress's context stays valid for the whole extraction.
    archive::ArchiveComponent component{recordProgress, &extraction.events};
    extraction.result = archive::extractArchive(&component, text(folder / L"123.zip").c_str(), text(target).c_str());
    return extraction;
}

// Appends `times` copies of `piece`, each followed by a digit cycling 0 to 6, e.g. repeated("ab",
// 3) gives "ab0ab1ab2"; the repetition makes deflated output small, which ListArchive checks as
// under a tenth of the size.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece + std::to_string(i % 7);
    return out;
}

// Stored and deflated entries, implicit and explicit folders, a UTF-8 name and a GBK one.
std::vector<FixtureEntry> mixedEntries() {
    // Order matters: tests look results up by position, with the explicit folder "empty/" at 3,
    // the UTF-8 name at 4 and the GBK name at 5; method 0 stores and 8 deflates.
    return {
        {"readme.txt", "hello, stored", 0},
        {"data/deflated.bin", repeated("payload block ", 800), 8},
        {"data/deep/nested/file.txt", "nested text\r\n", 8},
        {"empty/", "", 0},
        {utf8(u8"文档/说明.txt"), "utf-8 named", 8, true},
        {"资料/清单.txt", "gbk named", 0},   // the program's narrow literals are GBK
    };
}

// Neither "new" nor "install dir" exists beforehand, so extraction must create the whole folder
// chain; the space checks that such paths pass through unchanged.
TEST(ExtractArchive, WritesEveryEntryIntoANewFolderChainAndReportsEach) {
    TempFolder folder(L"extract");
    std::wstring target = folder / L"new\\install dir";
    Extraction extraction = extract(folder, makeZip(mixedEntries()), target);

    ASSERT_EQ(extraction.result, archive::ExtractDone);
    EXPECT_EQ(readFile(target + L"\\readme.txt"), "hello, stored");
    EXPECT_EQ(readFile(target + L"\\data\\deflated.bin"), repeated("payload block ", 800));
    EXPECT_EQ(readFile(target + L"\\data\\deep\\nested\\file.txt"), "nested text\r\n");
    EXPECT_EQ(GetFileAttributesW((target + L"\\empty").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(readFile(target + L"\\文档\\说明.txt"), "utf-8 named");
    EXPECT_EQ(readFile(target + L"\\资料\\清单.txt"), "gbk named");

    // One event per entry, the folder entry included, numbered 1 to 6 with the total 6 on every
    // call.
    ASSERT_EQ(extraction.events.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(extraction.events[i].entry, i + 1);
        EXPECT_EQ(extraction.events[i].count, 6);
    }
    EXPECT_EQ(extraction.events[0].name, "readme.txt");
    EXPECT_EQ(extraction.events[4].name, "文档/说明.txt");   // GBK, whatever the stored encoding
    EXPECT_EQ(extraction.events[5].name, "资料/清单.txt");
}

// The old readme is longer than the new one, so reading exactly "hello, stored" shows the file was
// replaced, not partly overwritten; user.cfg is not in the archive and must survive.
TEST(ExtractArchive, OverwritesExistingFilesAndKeepsOthers) {
    TempFolder folder(L"overwrite");
    std::wstring target = folder / L"out";
    CreateDirectoryW(target.c_str(), nullptr);
    writeFile(target + L"\\readme.txt", "an older and much longer readme of an earlier installation");
    writeFile(target + L"\\user.cfg", "kept");

    EXPECT_EQ(extract(folder, makeZip(mixedEntries()), target).result, archive::ExtractDone);
    EXPECT_EQ(readFile(target + L"\\readme.txt"), "hello, stored");
    EXPECT_EQ(readFile(target + L"\\user.cfg"), "kept");
}

// "./" names the target itself and gives no file, "//" and "\" both separate folders, and "."
// segments drop out; all four entries are still reported.
TEST(ExtractArchive, DotAndRepeatedSeparatorsStayInsideTheFolder) {
    TempFolder folder(L"dots");
    std::wstring target = folder / L"out";
    Extraction extraction =
        extract(folder, makeZip({{"./", ""}, {"./top.txt", "top"}, {"a//b\\c.txt", "c"}, {"x/./y.txt", "y"}}), target);
    ASSERT_EQ(extraction.result, archive::ExtractDone);
    EXPECT_EQ(readFile(target + L"\\top.txt"), "top");
    EXPECT_EQ(readFile(target + L"\\a\\b\\c.txt"), "c");
    EXPECT_EQ(readFile(target + L"\\x\\y.txt"), "y");
    EXPECT_EQ(extraction.events.size(), 4u);
}

// Each case has a null or empty path or an absent archive; none may create "out". The component is
// null, so extractArchive must also work with no progress callback.
TEST(ExtractArchive, MissingPathsOrArchiveGiveMinusOneAndCreateNothing) {
    TempFolder folder(L"missing");
    writeFile(folder / L"123.zip", makeZip(mixedEntries()));
    std::string archivePath = text(folder / L"123.zip");
    std::string absent = text(folder / L"absent.zip");
    std::string target = text(folder / L"out");
    struct Case {
        const char* archive;
        const char* target;
    } cases[] = {
        {nullptr, target.c_str()}, {"", target.c_str()}, {absent.c_str(), target.c_str()},
        {archivePath.c_str(), ""}, {archivePath.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive ? c.archive : "(null)") + " -> " + (c.target ? c.target : "(null)"));
        EXPECT_EQ(archive::extractArchive(nullptr, c.archive, c.target), archive::ExtractMissing);
        EXPECT_FALSE(exists(folder / L"out"));
    }
}

// The damaged entry sits between two good ones: the first is written and reported, extraction
// stops at the damaged one without leaving bad.bin behind, and the third is never reached, so
// exactly one event.
TEST(ExtractArchive, DamagedDataFailsAndLeavesNoBrokenFile) {
    struct Case {
        const char* label;
        FixtureEntry broken;
    } cases[] = {
        {"wrong CRC, deflated", {"bad.bin", repeated("crc ", 300), 8, false, Damage::WrongCrc}},
        {"wrong CRC, stored", {"bad.bin", "stored bytes", 0, false, Damage::WrongCrc}},
        {"bad deflate data", {"bad.bin", repeated("inflate ", 300), 8, false, Damage::BrokenData}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder(L"damaged");
        std::wstring target = folder / L"out";
        Extraction extraction = extract(folder, makeZip({{"good.txt", "good", 8}, c.broken, {"after.txt", "x"}}), target);
        EXPECT_EQ(extraction.result, archive::ExtractFailed);
        EXPECT_EQ(readFile(target + L"\\good.txt"), "good");
        EXPECT_FALSE(exists(target + L"\\bad.bin"));
        EXPECT_FALSE(exists(target + L"\\after.txt"));
        EXPECT_EQ(extraction.events.size(), 1u);
    }
}

TEST(ExtractArchive, UnreadableArchivesAndTargetsFail) {
    TempFolder folder(L"unreadable");
    std::wstring target = folder / L"out";
    // Text that is not an archive fails before the target folder is made.
    EXPECT_EQ(extract(folder, "this is a text file, not a ZIP archive", target).result, archive::ExtractFailed);
    EXPECT_FALSE(exists(target));

    FixtureEntry encrypted{"secret.txt", "plain", 0};
    encrypted.encrypted = true;
    // a.txt comes before the encrypted entry yet must not be written either.
    EXPECT_EQ(extract(folder, makeZip({{"a.txt", "a"}, encrypted}), target).result, archive::ExtractFailed);
    EXPECT_FALSE(exists(target + L"\\a.txt"));

    // The target is a file, and an entry's folder is a file.
    writeFile(folder / L"file", "x");
    // The target is an existing file, so no folder can be made there; in the next case a.txt is
    // written as a file and then needed as b.txt's folder.
    EXPECT_EQ(extract(folder, makeZip({{"a.txt", "a"}}), folder / L"file").result, archive::ExtractFailed);
    EXPECT_EQ(extract(folder, makeZip({{"a.txt", "a"}, {"a.txt/b.txt", "b"}}), target).result,
              archive::ExtractFailed);

    // A folder given as the archive.
    EXPECT_EQ(archive::extractArchive(nullptr, text(folder.path()).c_str(), text(target).c_str()),
              archive::ExtractFailed);
}

// An archive holding one name that would leave the target folder is refused before anything is written.
TEST(ExtractArchive, RefusesEntryNamesOutsideTheFolder) {
    // Each name escapes or misuses the target: parent segments, rooted, UNC and drive paths, a
    // stream suffix, reserved device names (also with an extension or in a subfolder), an embedded
    // NUL (length 9 keeps it), a control character, or nothing. Windows drops trailing dots and
    // spaces from a segment, so ".. " and "..." count as "..".
    const std::string unsafe[] = {
        "../evil.txt", "..\\evil.txt", "sub/../../evil.txt", "sub/..", ".. /evil.txt", "sub/.../evil.txt",
        "/evil.txt", "\\evil.txt", "\\\\server\\share\\evil.txt", "C:/evil.txt", "C:evil.txt",
        "evil.txt:stream", "CON", "sub/aux.txt", "com1.log", std::string("evil\0.txt", 9), "evil\x01.txt", "",
    };
    for (const std::string& name : unsafe) {
        SCOPED_TRACE("entry name: " + name);
        TempFolder folder(L"unsafe");
        std::wstring target = folder / L"dir\\out";
        // Only "dir" exists; the checks then look for a file that got out into dir, into the test
        // folder or onto the drive root.
        CreateDirectoryW((folder / L"dir").c_str(), nullptr);
        // first.txt is harmless and comes first, so the missing target and the empty event list
        // show that every name is checked before anything is written.
        Extraction extraction = extract(folder, makeZip({{"first.txt", "first"}, {name, "evil"}}), target);
        EXPECT_EQ(extraction.result, archive::ExtractFailed);
        EXPECT_FALSE(exists(target));
        EXPECT_FALSE(exists(folder / L"dir\\evil.txt"));
        EXPECT_FALSE(exists(folder / L"evil.txt"));
        EXPECT_FALSE(exists(L"C:\\evil.txt"));
        EXPECT_TRUE(extraction.events.empty());
    }
}

// One entry as listArchive reports it: packed is the compressed size, size the extracted one.
struct Listed {
    std::string name;
    int method;
    std::uint64_t packed;
    std::uint64_t size;
    bool isFolder;
};

// Entry callback; `context` must be a std::vector<Listed>.
void recordEntry(void* context, const archive::ArchiveEntry& entry) {
    static_cast<std::vector<Listed>*>(context)->push_back(
        {entry.name, entry.method, entry.packedSize, entry.size, entry.isFolder});
}

TEST(ListArchive, ReportsEveryEntryOfAnArchiveInMemory) {
    std::string zip = makeZip(mixedEntries());
    std::vector<Listed> listed;
    // listArchive answers 1 for a readable archive, 0 for bytes that are not one and -1 for no
    // bytes, as these tests expect.
    ASSERT_EQ(archive::listArchive(zip.data(), zip.size(), recordEntry, &listed), 1);
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed[0].name, "readme.txt");
    EXPECT_EQ(listed[0].method, 0);
    // "hello, stored" is 13 bytes and stored (method 0), so its packed size equals its length.
    EXPECT_EQ(listed[0].packed, 13u);
    EXPECT_EQ(listed[1].name, "data/deflated.bin");
    EXPECT_EQ(listed[1].method, 8);
    EXPECT_EQ(listed[1].size, repeated("payload block ", 800).size());
    EXPECT_LT(listed[1].packed, listed[1].size / 10);
    EXPECT_TRUE(listed[3].isFolder);
    EXPECT_FALSE(listed[4].isFolder);
    // Names come back as GBK whether or not the entry was stored as UTF-8, as with extraction
    // events.
    EXPECT_EQ(listed[4].name, "文档/说明.txt");
    EXPECT_EQ(listed[5].name, "资料/清单.txt");
}

TEST(ListArchive, NoBytesOrNoArchive) {
    // Shared by all four calls and checked empty at the end: no failing call may report even one
    // entry, not even the halved archive whose first entries are intact.
    std::vector<Listed> listed;
    EXPECT_EQ(archive::listArchive(nullptr, 10, recordEntry, &listed), -1);
    std::string zip = makeZip(mixedEntries());
    EXPECT_EQ(archive::listArchive(zip.data(), 0, recordEntry, &listed), -1);
    std::string garbage(300, 'z');
    EXPECT_EQ(archive::listArchive(garbage.data(), garbage.size(), recordEntry, &listed), 0);
    // Cut short: the central directory is gone.
    EXPECT_EQ(archive::listArchive(zip.data(), zip.size() / 2, recordEntry, &listed), 0);
    EXPECT_TRUE(listed.empty());
}

}  // namespace
