#include "prodtest/CMacDatFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "bedrock/Logging.h"

CMacDatFile::~CMacDatFile() {
    Close();
}

bool CMacDatFile::Open(const std::string& path) {
    Close();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        ORLEX_LOG_ERROR("cannot open " << path << ": errno " << errno);
        return false;
    }
    return true;
}

bool CMacDatFile::Append(const std::string& text) {
    if (m_fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ORLEX_LOG_ERROR("cannot append to qel_mac.dat: errno " << errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void CMacDatFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
