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
