#pragma once

// The process-wide current language file, for text lookups by key: pages
// take their captions, control texts and messages from section "LANG" of it,
// with the key itself as the default. The last CCtl::LoadLanguage of any
// engine of the process chooses the file. Thread-safe (the file is parsed
// again only when it changed on disk).

#include <mutex>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "platform/win32/CIniFile.h"

#include <sys/types.h>

#include <ctime>

class CWnd;

class KQ410_API CLangIni {
public:
    // The process-wide object, created on first use and kept for the
    // process's life.
    static CLangIni* Instance();

    // The full path of the current language file (empty: none yet).
    void SetFile(const std::string& path);
    std::string GetFile() const;

    // The text of key in section "LANG" of the current file, at most
    // kLangIniChars characters; the key itself when the key or the file is
    // missing.
    std::string GetString(const std::string& key);

    // Replaces the caption of dialog and the text of each of its child
    // windows (in Z order) by GetString of it; edit controls bound to a CEdit
    // object keep their text. UI thread.
    void TranslateDialog(CWnd* dialog);

private:
    // Parses the file again when its identity or time stamp changed.
    void Refresh();

    mutable std::mutex m_lock;
    std::string m_path;      // @GuardedBy m_lock
    win32::CIniFile m_file;  // @GuardedBy m_lock; the parsed m_path
    bool m_loaded = false;   // @GuardedBy m_lock
    ino_t m_inode = 0;       // @GuardedBy m_lock
    off_t m_size = 0;        // @GuardedBy m_lock
    timespec m_mtime{};      // @GuardedBy m_lock
};
