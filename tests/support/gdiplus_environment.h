// Test support: starts GDI+ once for a whole test program and shuts it down at the end.
// Use: const auto* const env = ::testing::AddGlobalTestEnvironment(new qorv_test::GdiplusEnvironment);
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace qorv_test {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

}  // namespace qorv_test
