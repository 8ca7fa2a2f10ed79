// How a program on the run time ends: exit codes, exit actions run once, never after a fatal report.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using Lines = std::vector<std::string>;

struct Ending {
    const char* scenario;
    DWORD exitCode;
    Lines log;
    const wchar_t* errorText;   // a text the fatal box shows, or null when there must be no box
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.scenario; }

class ProgramEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEnd, ExitCodeAndExitActions) {
    const Ending& ending = GetParam();
    qorv_test::ScenarioChild program(L"runtime_exit_child", ending.scenario);
    qorv_test::ChildRun run = program.child().finish();
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished) << "the program did not end";
    EXPECT_EQ(run.exitCode, ending.exitCode);
    EXPECT_EQ(program.log(), ending.log);
    if (ending.errorText) {
        EXPECT_TRUE(run.errorBoxSeen);
        EXPECT_NE(run.errorBoxText.find(L"运行时出错!"), std::wstring::npos);
        EXPECT_NE(run.errorBoxText.find(ending.errorText), std::wstring::npos)
            << "box text: " << std::string(run.errorBoxText.begin(), run.errorBoxText.end());
    } else {
        EXPECT_FALSE(run.errorBoxSeen);
    }
}

// The exit actions were registered A then B: B runs first. Windows are gone before they run.
INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramEnd,
    ::testing::Values(
        Ending{"return", 5, {"created", "moved", "loop ended", "B", "A window=gone"}, nullptr},
        Ending{"exit", 3, {"created", "B", "A window=gone"}, nullptr},
        Ending{"exit-in-action", 4, {"created", "moved", "loop ended", "B", "A window=gone"}, nullptr},
        Ending{"fatal", 0xFFFFFFFF, {"created"}, L"测试致命错误"},
        Ending{"no-start-window", 0xFFFFFFFF, {}, L"载入启动窗口失败"}),
    [](const auto& info) {
        std::string name = info.param.scenario;
        for (char& c : name) if (c == '-') c = '_';
        return name;
    });

}  // namespace
