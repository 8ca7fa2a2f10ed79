// Shell services of the platform. Texts in and out are GBK; a path that cannot be written in GBK is
// treated as not found.
#pragma once

#include "platform/runtime/values.h"

namespace shell {

// Opens a web address with the "open" verb (the default browser). True when the shell took it.
bool openWebAddress(const char* address);

// The system's folder picker with `title` above its tree and an edit field; with `includeFiles` files
// are listed too. It is modal to all the program's windows: they are disabled while it runs. A new
// text with the chosen path, or the empty text (null) when the user cancels.
rt::TextValue browseForFolder(const char* title, bool includeFiles);

// Per-user folders by number.
enum SpecialFolder : int {
    FolderDesktop = 3,    // the desktop
    FolderPrograms = 6,   // the Programs folder of the start menu
};
// A new text with the folder's path ending in "\", or the empty text (null) when there is none.
rt::TextValue getSpecialFolder(int folder);

// Saves a shell link at `linkFile` (".lnk" is added when the file name holds no ".") to `target`,
// with a description, arguments and working folder (each may be null) and show command 5. The folder
// of the link must exist; COM must be initialised on the thread. True when the link was saved.
bool createShortcut(const char* linkFile, const char* target, const char* description,
                    const char* arguments, const char* workingFolder);

}  // namespace shell
