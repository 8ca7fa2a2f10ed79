// File commands of the run time. Paths are GBK texts; every command gives true when it did its work.
#pragma once

#include "values.h"

namespace rt {

// Creates a folder together with every missing folder above it. True when the folder exists
// afterwards.
bool createDirectory(const char* path);
// Removes a folder with all its files and subfolders (read-only files too). A linked folder inside
// (junction, symbolic link) is removed as a link; what it points to is left alone. An empty path and
// a drive or share root are refused.
bool deleteDirectoryTree(const char* path);
// Removes one file. A read-only file is left alone.
bool deleteFile(const char* path);
// True when a file or folder of that name exists.
bool fileExists(const char* path);
// Creates or truncates the file and writes the block's bytes (an empty block gives an empty file).
// A file that cannot be written in full is removed again, so that no partial file is left.
bool writeFile(const char* path, const ByteBlock* data);

}  // namespace rt
