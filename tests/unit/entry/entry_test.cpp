// The program entry: start-up in its order, and the exit action on every way the program ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using Lines = std::vector<std::string>;

// At `created`: the start window is still hidden, both menus hold the five entries their revision's
// start-up added (so they were built first), both revisions are started, OLE is ready and the
// window table holds ten empty references.
const std::string kCreated = "created visible=0 menus=5,5 modules=1,1 ole=ready table=10 empty";

struct Ending {
    const char* scenario;
    DWORD exitCode;
    Lines log;
    bool errorBox;
};
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.scenario; }

class EntryEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(EntryEnd, StartUpOrderAndExitAction) {
    const Ending& ending = GetParam();
    qorv_test::ScenarioChild program(L"entry_child", ending.scenario);
    ASSERT_TRUE(program.child().running());
    if (std::string(ending.scenario) == "close") {
        // The message loop runs: a close request from outside ends the program.
        HWND window = program.child().waitForWindow(10000, L"entry test");
        ASSERT_NE(window, nullptr) << "the start window did not show";
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    qorv_test::ChildRun run = program.child().finish();
    ASSERT_TRUE(run.finished) << "the program did not end";
    EXPECT_EQ(run.exitCode, ending.exitCode);
    EXPECT_EQ(run.errorBoxSeen, ending.errorBox);
    EXPECT_EQ(program.log(), ending.log);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EntryEnd,
    ::testing::Values(Ending{"close", 0, {kCreated, "moved visible=1", "globals released"}, false},
                      // Ended inside the start window's `created`: never shown, exit action once.
                      Ending{"exit", 0, {kCreated, "globals released"}, false},
                      // A fatal report ends the program without the exit action.
                      Ending{"fatal", 0xFFFFFFFF, {kCreated}, true}),
    [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
