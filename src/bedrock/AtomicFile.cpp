#include "bedrock/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace ORLEX {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data, FileAccess access,
                         std::string* errorOut) {
    std::string ignored;
    std::string& error = errorOut ? *errorOut : ignored;
    const bool isPrivate = access == FileAccess::Private;
    static std::atomic<unsigned> counter{0};
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    const std::string folder = folderOf(path);
    std::string tmp;
    int fd = -1;
    // O_EXCL with a fresh name: a shared file's creation honours the umask.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = folder + "/.~" + path.substr(path.rfind('/') + 1) + "." + std::to_string(::getpid()) +
              "." + std::to_string(counter++) + ".tmp";
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, isPrivate ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = reason("cannot create a temporary file in", folder);
        return false;
    }
    bool ok = writeAll(fd, data);
    if (!ok) {
        error = reason("cannot write", tmp);
    }
    const bool setMode = isPrivate || replacing;
    const mode_t mode = isPrivate ? 0600 : (existing.st_mode & 07777);
    if (ok && setMode && ::fchmod(fd, mode) != 0) {
        ok = false;
        error = reason("cannot set the mode of", tmp);
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = reason("cannot flush", tmp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = reason("cannot close", tmp);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = reason("cannot replace", path);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace ORLEX
