#pragma once

// Where the configuration files of the restore page and the log page's backups
// may go, and how large a file the restore page offers to a device. Settings
// (read on every call):
//   browserctl.configFileDir       the configuration-file folder (default:
//                                  $XDG_DOCUMENTS_DIR, else $HOME/Documents, then
//                                  /orlex/browserctl)
//   browserctl.logFileDir          the log backup folder (the same default)
//   browserctl.configFileMaxBytes  the largest file imported (default 16 MiB)

#include "browserctl/core/Kq410Export.h"
#include <cstdint>
#include <string>

namespace syspages {

// The folder, made (0700) when missing; empty when there is none to be had.
KQ410_API std::string ConfigFileFolder();
KQ410_API uint64_t ConfigFileMaxBytes();
// The log backup folder, made the same way.
KQ410_API std::string LogFileFolder();
// The folder a setting names (an absolute path), else the default; made when missing.
KQ410_API std::string SettingFolder(const char* setting);
// True when path (once its links and dot parts are resolved) lies inside folder.
KQ410_API bool PathInsideFolder(const std::string& path, const std::string& folder);
// True when path names a regular file of at most maxBytes that starts with the
// device's configuration-file header.
KQ410_API bool ConfigFileAcceptable(const std::string& path, uint64_t maxBytes);

}  // namespace syspages
