// The embedded payload archive and the product's default data-file texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "payload_files.h"

using namespace archive_test;

namespace {

// The release's shape: 12 deflated top-level entries, 18,771,968 bytes extracted, 10,628,110 packed.
constexpr double kExtractedSize = 18771968;
// Doubles, to feed EXPECT_NEAR: the archive must be within 5% of kArchiveSize and the extracted
// total within 2% of kExtractedSize.
constexpr double kArchiveSize = 10628110;
#ifdef QORV_STAND_IN_PAYLOAD
// The stand-in product's program files and its seven generated run-time files.
const std::set<std::string> kExpectedNames = {
    "Qorvane.exe", "qorvtoll.dll",  "plix-attach.dll", "plix-mass.dll", "wke.dll",      "qorvres.pak",
    "qorvui.dat",  "plix-rules.dat", "wke-icudt.dat",  "wke-res.pak",   "qorvlang.dat", "qorvdata.db"};
#else
// An archive given to the build: only the program files' names are fixed.
const std::set<std::string> kExpectedNames = {"Qorvane.exe", "qorvtoll.dll", "plix-attach.dll", "plix-mass.dll",
                                              "wke.dll"};
#endif

// Tally built by collect over one listArchive call; sizes is keyed by name, so a repeated name
// leaves fewer map entries than entries counted.
struct Listing {
    int entries = 0;
    std::map<std::string, std::uint64_t> sizes;   // by name
    int methodsOtherThanDeflate = 0;
    int folders = 0;
};

// `context` must be a Listing; method 8 is deflate, anything else is counted as a departure.
void collect(void* context, const archive::ArchiveEntry& entry) {
    auto& listing = *static_cast<Listing*>(context);
    ++listing.entries;
    listing.sizes[entry.name] = entry.size;
    if (entry.method != 8) ++listing.methodsOtherThanDeflate;
    if (entry.isFolder) ++listing.folders;
}

TEST(EmbeddedPayload, HasTwelveDeflatedTopLevelEntriesOfTheReleaseSize) {
    std::string payload = payloadBytes();
    ASSERT_FALSE(payload.empty());
    EXPECT_NEAR(payload.size(), kArchiveSize, kArchiveSize * 0.05);

    Listing listing;
    ASSERT_EQ(archive::listArchive(payload.data(), payload.size(), collect, &listing), 1);
    EXPECT_EQ(listing.entries, 12);
    EXPECT_EQ(listing.sizes.size(), 12u);   // no name twice
    EXPECT_EQ(listing.methodsOtherThanDeflate, 0);
    EXPECT_EQ(listing.folders, 0);
    std::uint64_t total = 0;
    for (const auto& [name, size] : listing.sizes) {
        // No slash or backslash in a name, so every entry lies at the top level.
        EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
        EXPECT_GT(size, 0u) << name;
        total += size;
    }
    EXPECT_NEAR(static_cast<double>(total), kExtractedSize, kExtractedSize * 0.02);
    // The set holds only the names that must be present; the archive may carry others as long as
    // there are 12 in all.
    for (const std::string& name : kExpectedNames) EXPECT_EQ(listing.sizes.count(name), 1u) << name;
}

// Progress callback that only counts its calls into the int behind `context`.
void countEvent(void* context, int, int, const char*) { ++*static_cast<int*>(context); }

TEST(EmbeddedPayload, ExtractsEveryEntryAtItsSize) {
    TempFolder folder(L"payload");
    std::wstring target = folder / L"Program Files\\qorv";
    int events = 0;
    archive::ArchiveComponent component{countEvent, &events};
    ASSERT_EQ(extractPayload(folder, target, &component), archive::ExtractDone);
    EXPECT_EQ(events, 12);

    std::string payload = payloadBytes();
    Listing listing;
    archive::listArchive(payload.data(), payload.size(), collect, &listing);
    for (const auto& [name, size] : listing.sizes) {
        // Each char is widened unchanged, which gives the right path only for ASCII names.
        std::wstring path = target + L"\\" + std::wstring(name.begin(), name.end());
        EXPECT_EQ(readFile(path).size(), size) << name;
    }
}

// GBK (the narrow literals are GBK), every line ended by CR LF, no BOM.
TEST(DataFileTexts, AreTheProductDefaultsByteForByte) {
    // The exact sizes below guard the encoding: the same characters in another encoding than GBK,
    // or with LF line ends, give a different byte count.
    const std::string config =
        "[skin]\r\ntype=0\r\ncon=纯色菱形\r\nbackstyle=0\r\n"
        "[comment]\r\ntype=1\r\ncon=这里输入评论内容！需要使用自定义评论内容时，请勾选掉上方的“随机评论内容”。\r\n"
        "[Message]\r\ntype=1\r\ncon=这里输入留言内容！需要使用自定义留言内容时，请勾选掉上方的“随机留言内容”。\r\n"
        "[time-lapse]\r\ntime=3000\r\n";
    EXPECT_EQ(embeddedBytes(IDR_CONFING_INI), config);
    EXPECT_EQ(config.size(), 270u);
    EXPECT_EQ(embeddedBytes(IDR_MS_SQ), "[User]\r\ntype=1\r\naccounts=\r\npassword=\r\n");
    EXPECT_EQ(embeddedBytes(IDR_MS_SQ).size(), 38u);
}

}  // namespace
