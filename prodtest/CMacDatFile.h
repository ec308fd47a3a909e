#pragma once

// qel_mac.dat, the list of every device found: opened for appending at
// start-up (made when missing), written at the end of each search, closed
// when the operator confirms closing. UI thread.

#include <string>

class CMacDatFile {
public:
    CMacDatFile() = default;
    ~CMacDatFile();
    CMacDatFile(const CMacDatFile&) = delete;
    CMacDatFile& operator=(const CMacDatFile&) = delete;

    // Opens path for appending (created 0600 when missing); false on failure.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // Appends text; false when the file is not open or the write failed.
    bool Append(const std::string& text);
    void Close();

private:
    int m_fd = -1;
};
