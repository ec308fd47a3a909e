#pragma once

// Where the control keeps its files, and the one way every part of the
// control turns a path from a script or a settings file into a local path.
//
// - Module folder (EngineUtils.h): the read-only language files.
// - Data folder, setting "browserctl.dataDir" (default
//   $XDG_DATA_HOME/orlex/browserctl, made 0700): "OCXCfg.ini", "ld.dat" with
//   its key file, the debug log.
// - Media root, setting "media.root" (default
//   $XDG_DATA_HOME/orlex/browserctl/media): stands for the drive of the
//   Windows paths that scripts and stored settings name ("C:\RC\" is
//   <media.root>/RC/). Setting "media.roots" lists further folders
//   (separated by ";") that absolute paths may name.
//
// Any thread; the settings are read on every call.

#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

constexpr const char* kDataDirSetting = "browserctl.dataDir";
constexpr const char* kMediaRootSetting = "media.root";
constexpr const char* kMediaRootsSetting = "media.roots";

// The data folder with a trailing "/", created (mode 0700, as are missing
// parents) when missing. 1, or -1 when no folder can be named or made.
KQ410_API int GetDataFolder(std::string& folder);
// The data folder's path of a file name ("ld.dat"); empty when GetDataFolder fails.
KQ410_API std::string DataFilePath(const std::string& name);

// The media root, without a trailing "/" (empty when no home folder is known).
KQ410_API std::string GetMediaRoot();
// The media root followed by the roots of "media.roots", in that order.
KQ410_API std::vector<std::string> GetMediaRoots();

// Maps a path to a local one, for every folder or file path a script or a
// settings file gives:
// - drive form "X:\a\b" (any letter, "\" or "/" as separators) gives
//   <media.root>/a/b;
// - an absolute path is taken when it canonicalises inside one of the
//   media roots;
// - network paths ("\\host\..."), relative paths and anything that
//   canonicalises outside the roots (".." steps, symbolic links) are refused.
// True with local = the canonical path (no trailing "/"); false otherwise
// (local unchanged).
KQ410_API bool MapMediaPath(const std::string& given, std::string& local);

// The form folders are stored in: "/" separators and one trailing "/".
KQ410_API std::string StoredFolderForm(const std::string& folder);
