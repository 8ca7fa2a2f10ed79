// The install button: installing the product from the embedded archive, and launching it.
#pragma once

// `clicked` handler of 按钮EX_安装: "安  装" installs, "立即体验" launches, any other caption does
// nothing.
void OnInstallButtonClicked();
// Installs into the folder of the edit box, with the window's states around the work (an empty box
// unfolds the folder row and warns; a failed installation is reported and the window made ready
// again).
void InstallProduct();
// Starts the product that the installation put in place (whatever the folder button did since), shows
// the notice about antivirus false alarms and ends the installer.
void LaunchProduct();

// The installation without the window, into `installDir`: removes the files of an earlier
// installation that the archive holds, its Programs-menu folder and desktop shortcut; extracts the
// archive through a temporary "123.zip"; when the product's program is then in place, creates the
// shortcuts and the data files. True when the product's program is in place.
// A folder that is no full path is refused before anything is touched; a step whose special folder
// is unknown is left out; a "123.zip" that cannot be written whole fails the installation.
bool InstallProductFiles(const char* installDir);
// Makes sure that the data folder and its two files exist; existing files are kept as they are.
void WriteDataFiles();
// 1 when the path names an existing file or folder (one trailing "\" is ignored), else 0.
int DirectoryExists(const char* path);

// The product's data folder, shared by every installation.
inline constexpr const char* DataFolder = "C:\\Program Files\\Qorv data";
