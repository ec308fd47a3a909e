#include "browserctl/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

PrivateFileRead ReadPrivateFile(const std::string& path, std::string& data, bool ownerOnly) {
    data.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? PrivateFileRead::Missing : PrivateFileRead::Unreadable;
    }
    struct stat st {};
    PrivateFileRead result = PrivateFileRead::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = PrivateFileRead::Unreadable;
    } else if (ownerOnly && (st.st_mode & 077) != 0) {
        result = PrivateFileRead::TooOpen;
    }
    char buffer[4096];
    while (result == PrivateFileRead::Ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result = PrivateFileRead::Unreadable;
        } else {
            data.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (result != PrivateFileRead::Ok) {
        data.clear();
    }
    return result;
}

bool WritePrivateFile(const std::string& path, const std::string& data) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);  // mode 0600
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
