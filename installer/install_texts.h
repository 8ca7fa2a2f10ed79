// Names and texts that several of the installer's handlers share.
#pragma once

// The product's main program, as installed, started and looked for among the running processes.
inline constexpr const char* kProductExeName = "Qorvane.exe";
// Caption of the installer's questions and warnings.
inline constexpr const char* kSetupCaption = "Qorvane安装程序";
inline constexpr const char* kEndRunningProductQuestion = "是否退出正在运行的Qorvane进行安装？";

// Captions of the install button: ready, while installing, installed.
inline constexpr const char* kCaptionReady = "安  装";
inline constexpr const char* kCaptionInstalling = "正在安装";
inline constexpr const char* kCaptionInstalled = "立即体验";

// Heights of the main window with the folder row folded and unfolded.
inline constexpr int kFoldedHeight = 380;
inline constexpr int kUnfoldedHeight = 415;
