#pragma once

// Where Corvala's files live. The program directory is the directory of the
// running executable: the configuration ini (program path with ".ini"), the
// language files and version.txt lie there. The program data folder,
// $XDG_DATA_HOME/corvala/ (default ~/.local/share/corvala/, made 0700), holds
// qel_mac.dat and the secrets file. Any thread.

#include <string>

namespace QCHELPER {

// The program's full path (the executable, or the path a test set).
std::string GetModuleFileName();
// Tests run the dialogs as if the program lay at path (empty: the real one).
void SetModuleFileNameForTest(const std::string& path);

// The program's full path up to and including its last '/' (the whole path
// when it has none).
std::string GetModuleDirectory();
// The configuration ini of the program: GetModuleFileName's rule of IniPathOf,
// computed on every call.
std::string GetConfigIniPath();
// programPath with the extension of its file name replaced by ".ini", or
// ".ini" appended when the file name has none (Linux programs have none; a
// '.' in a directory name is never an extension). Empty for an empty path.
std::string IniPathOf(const std::string& programPath);
// programPath up to and including its last '/'; the whole path without one.
std::string DirectoryOf(const std::string& programPath);

// The program data folder with a trailing '/', created (mode 0700) when
// missing; empty when it cannot be made.
std::string ProgramDataFolder();

}  // namespace QCHELPER

// Process-wide paths set at start-up by the main dialog.
extern std::string g_ModuleDir;  // GetModuleDirectory
extern std::string g_IniPath;    // the file GetLangText reads the language setting from

// g_ModuleDir = GetModuleDirectory.
void InitModuleDirectory();
// g_IniPath = IniPathOf the program path.
void InitIniPath();
