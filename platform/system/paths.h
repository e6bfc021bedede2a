// The program's own folders. Environment:
//   KELVANE_PROGRAM_DIR  the program folder, in place of the running program's folder
//   KELVANE_HOME         the home (data) folder used when no "HomeDir" is configured;
//                        otherwise $XDG_DATA_HOME/kelvane or ~/.local/share/kelvane
#pragma once

#include "platform/core/path_map.h"

namespace platform {

// The program folder, ending in "/": KELVANE_PROGRAM_DIR or the running program's folder.
CString ProgramFolder();
// The default home folder, ending in "/"; never the file-system root.
CString DefaultHomeFolder();

} // namespace platform
