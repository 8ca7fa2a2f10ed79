// Finding and ending running copies of the product by their executable name.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <ostream>
#include <string>
#include <vector>

#include "installer/running_product.h"
#include "product_copies.h"

namespace {

using installer_test::ProductCopies;

struct NameCase {
    std::vector<std::wstring> started;   // file names of the copies that run
    int foundIgnoringCase;               // IsProcessRunning("Qorvane.exe", false)
    int foundExact;                      // IsProcessRunning("Qorvane.exe", true)
    int firstFound;                      // index into `started` that FindProcessId names; -1 for 0
};

std::string ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << "running {";
    for (std::size_t i = 0; i < c.started.size(); ++i) *out << (i ? ", " : "") << ascii(c.started[i]);
    *out << "}";
}
// The names of the running copies, joined; "NothingRunning" for none.
std::string caseName(const testing::TestParamInfo<NameCase>& info) {
    std::string name;
    for (const std::wstring& started : info.param.started) {
        if (!name.empty()) name += "__";
        for (wchar_t c : started) name += std::iswalnum(c) ? static_cast<char>(c) : '_';
    }
    return name.empty() ? "NothingRunning" : name;
}

class ProcessNames : public testing::TestWithParam<NameCase> {};

TEST_P(ProcessNames, ExecutableNameIsComparedWholeAndWithoutCaseOfLetters) {
    const NameCase& c = GetParam();
    ProductCopies copies(L"qorv-names");
    std::vector<DWORD> ids;
    for (const std::wstring& name : c.started) {
        ids.push_back(copies.start(name));
        ASSERT_NE(ids.back(), 0u) << "could not start a copy named " << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(IsProcessRunning("Qorvane.exe", false), c.foundIgnoringCase);
    EXPECT_EQ(IsProcessRunning("Qorvane.exe", true), c.foundExact);
    EXPECT_EQ(FindProcessId("Qorvane.exe"), c.firstFound < 0 ? 0u : ids.at(c.firstFound));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessNames,
    testing::Values(NameCase{{}, 0, 0, -1},
                    NameCase{{L"Qorvane.exe"}, 1, 1, 0},
                    NameCase{{L"qORVANE.EXE"}, 1, 0, 0},
                    NameCase{{L"Qorvane.exe.bak", L"xQorvane.exe", L"Qorvane.ex"}, 0, 0, -1},
                    NameCase{{L"xQorvane.exe", L"QORVANE.exe"}, 1, 0, 1}),
    caseName);

TEST(KillProcess, EndsTheGivenProcessWithExitCodeZeroAndNothingElse) {
    ProductCopies copies(L"qorv-kill");
    const DWORD first = copies.start(L"Qorvane.exe");
    const DWORD second = copies.start(L"Qorvane.exe");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);

    EXPECT_TRUE(KillProcess(first));
    const qorv_test::ChildRun run = copies.child(0).finish(5000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(copies.running(1));
    EXPECT_EQ(FindProcessId("qorvane.exe"), second);

    // An id that names no process is reported as not terminated.
    EXPECT_FALSE(KillProcess(0));
}

// Started with this argument, the test program ends itself through KillProcess without an id before
// any test runs; were its own process not the one ended, it would end with 7.
constexpr wchar_t kEndOwnProcess[] = L"--end-own-process";
[[maybe_unused]] const bool endsItself = [] {
    if (!std::wcsstr(GetCommandLineW(), kEndOwnProcess)) return false;
    KillProcess();
    ExitProcess(7);
}();

TEST(KillProcess, WithoutAnIdEndsTheCallersOwnProcessWithExitCodeZero) {
    wchar_t self[MAX_PATH] = L"";
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    qorv_test::Child child(self, kEndOwnProcess);
    const qorv_test::ChildRun run = child.finish(10000);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
}

}  // namespace
