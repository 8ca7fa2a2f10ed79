// Settings of the installer that are not texts of its windows.
#pragma once

// The user-agreement page, opened by the link "用户协议".
inline constexpr const char* AgreementPageUrl = "https://www.qorvane.cn/yhxy/";
