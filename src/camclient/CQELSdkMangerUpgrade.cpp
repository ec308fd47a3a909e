// Firmware upgrade over TCP: login, file information, the file in pieces,
// then the device's progress reports.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bedrock/Logging.h"
#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkCodec.h"

using namespace QELSDK;

namespace {

constexpr int kPieceSize = 4096;

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int CQELSdkManger::waitUntil(int sock, bool forReading, int64_t deadlineMs) {
    const int stopFd = m_workers.stopFd();
    for (;;) {
        int64_t left = deadlineMs - nowMs();
        if (left < 0) {
            left = 0;
        }
        pollfd fds[2] = {{sock, static_cast<short>(forReading ? POLLIN : POLLOUT), 0},
                         {stopFd, POLLIN, 0}};
        int r = poll(fds, stopFd >= 0 ? 2 : 1, static_cast<int>(left));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (r == 0) {
            if (left == 0) {
                return kWaitTimeout;
            }
            continue;
        }
        if (stopFd >= 0 && (fds[1].revents & POLLIN)) {
            return -1;
        }
        if (fds[0].revents & (POLLNVAL)) {
            return -1;
        }
        return 0;  // ready (errors and hang-ups show in the following call)
    }
}

int CQELSdkManger::_waitSocket(int sock, bool forReading, int seconds) {
    return waitUntil(sock, forReading, nowMs() + seconds * 1000LL + 10);
}

int CQELSdkManger::_connectNonBlocking(uint16_t port, const char* address, int seconds) {
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(port);
    if (address == nullptr || inet_pton(AF_INET, address, &dest.sin_addr) != 1) {
        return -1;
    }
    int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return -1;
    }
    // No Nagle delay: the last piece of the file leaves at once instead of
    // waiting for the device's delayed acknowledgement of the ones before it.
    int one = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int flags = fcntl(sock, F_GETFL, 0);
    if (flags < 0 || fcntl(sock, F_SETFL, flags | O_NONBLOCK) != 0) {
        close(sock);
        return -1;
    }
    if (connect(sock, reinterpret_cast<sockaddr*>(&dest), sizeof dest) == 0) {
        return sock;
    }
    if (errno == EINPROGRESS) {
        if (waitUntil(sock, false, nowMs() + seconds * 1000LL) == 0) {
            int err = 0;
            socklen_t len = sizeof err;
            if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) {
                return sock;
            }
            shutdown(sock, SHUT_RDWR);
        }
    }
    close(sock);
    return -1;
}

int CQELSdkManger::_recvAll(int sock, char* buf, int len, int seconds) {
    // One deadline for the whole reply, on the steady clock.
    const int64_t deadline = nowMs() + seconds * 1000LL;
    int got = 0;
    while (got < len) {
        int w = waitUntil(sock, true, deadline);
        if (w == kWaitTimeout) {
            return kWaitTimeout;
        }
        if (w != 0) {
            return -1;
        }
        ssize_t n = recv(sock, buf + got, len - got, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                continue;
            }
            return -2;
        }
        if (n == 0) {
            return -1;
        }
        got += static_cast<int>(n);
    }
    return len;
}

int CQELSdkManger::_sendAll(int sock, const char* buf, int len, int seconds) {
    const int64_t deadline = nowMs() + seconds * 1000LL;
    int sent = 0;
    while (sent < len) {
        // Send first and wait only when the socket is full: one system call
        // per piece while the connection keeps up.
        ssize_t n = send(sock, buf + sent, len - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return -2;
        }
        if (waitUntil(sock, false, deadline) != 0) {
            return -1;
        }
    }
    return len;
}

int CQELSdkManger::_checkUpgrade(const qel_IPCAMIFNO& target, const std::string& path,
                                 qel_UPGRADEFILEINFO* info) {
    uint32_t portWord;
    std::memcpy(&portWord, &target, sizeof portWord);
    if (portWord == 0) {
        return -1;
    }
    if (path.empty()) {
        return -2;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<uint64_t>(st.st_size) > UINT32_MAX) {  // the size field has 32 bits
        return -3;
    }
    if (info) {
        *info = makeFileInfo(path, static_cast<uint32_t>(st.st_size));
    }
    return 0;
}

int CQELSdkManger::_prepareUpgrade(const qel_IPCAMIFNO& target, const std::string& path,
                                   fUpgradeProgressCallBack cb, unsigned cbArg, void* user) {
    qel_UPGRADEFILEINFO info;
    int rc = _checkUpgrade(target, path, &info);
    if (rc == 0) {
        rc = _upgradeFirmware(&target, &info, path.c_str(), cb, cbArg, user, m_settings.connectSec);
    }
    if (rc != 0) {
        setLastError(rc);
    }
    return rc;
}

int CQELSdkManger::_upgradeFirmware(const qel_IPCAMIFNO* target, const qel_UPGRADEFILEINFO* info,
                                    const char* path, fUpgradeProgressCallBack cb, unsigned cbArg,
                                    void* user, int seconds) {
    if (target == nullptr || info == nullptr || path == nullptr) {
        return -1;
    }
    const CQELSdkSettings s = m_settings;
    // The caller's callback may throw; the session (and the device) go on.
    auto notify = [&](unsigned code, int value) {
        if (cb == nullptr) {
            return;
        }
        try {
            cb(cbArg, code, value, user);
        } catch (...) {
            ORLEX_LOG_ERROR("upgrade callback threw; ignored");
        }
    };
    char ip[17];
    copyText(ip, sizeof ip, target->ip, sizeof target->ip);
    ORLEX_LOG_INFO("firmware upgrade of " << ip << ":" << target->port << " with "
                                          << fieldText(info->name, sizeof info->name) << " ("
                                          << info->size << " bytes)");

    int sock = _connectNonBlocking(target->port, ip, seconds);
    if (sock < 0) {
        notify(1018, 0);
        return -1;
    }
    struct SockGuard {
        int fd;
        ~SockGuard() {
            if (fd >= 0) {
                close(fd);
            }
        }
    } sockGuard{sock};

    NETMSGPACKET packet = makeUpgradeLogin(*target);
    if (_sendAll(sock, reinterpret_cast<const char*>(packet.raw), kPacketSize, s.loginSendSec) !=
        kPacketSize) {
        notify(1001, -1);
        return -1;
    }
    notify(1002, 2);
    std::memset(&packet, 0, sizeof packet);
    if (_recvAll(sock, reinterpret_cast<char*>(packet.raw), kPacketSize, s.loginReplySec) !=
            kPacketSize ||
        packet.head.magic != kPacketMagic || packet.head.type != kTypeUpgradeLoginRep) {
        notify(1003, -2);
        return -1;
    }
    notify(1004, 5);

    packet = makeFileInfoPacket(packet, *info);
    if (_sendAll(sock, reinterpret_cast<const char*>(packet.raw), kPacketSize, s.fileInfoSendSec) !=
        kPacketSize) {
        notify(1005, -3);
        return -1;
    }
    std::memset(&packet, 0, sizeof packet);
    int n = _recvAll(sock, reinterpret_cast<char*>(packet.raw), kPacketSize, s.fileInfoReplySec);
    if (n != kPacketSize || packet.head.magic != kPacketMagic ||
        packet.head.type != kTypeUpgradeFileRep) {
        std::printf("file info reply: %d bytes, magic %04X, type %04X, word %04X\n", n,
                    packet.head.magic, packet.head.type, packet.head.flag);
        notify(1006, -4);
        return -1;
    }
    notify(1007, 10);

    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        notify(1008, -5);
        return -1;
    }
    const uint64_t size = info->size;
    uint64_t done = 0;
    uint64_t lastPercent = 0;
    bool sendFailed = false;
    char piece[kPieceSize];
    while (done < size) {
        // Never more than the announced size, even when the file grew.
        size_t want = static_cast<size_t>(std::min<uint64_t>(kPieceSize, size - done));
        ssize_t got = read(file, piece, want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {  // a read error, or the file shrank since it was measured
            notify(1009, -6);
            break;
        }
        done += static_cast<uint64_t>(got);
        if (_sendAll(sock, piece, static_cast<int>(got), s.pieceSendSec) != got) {
            notify(1010, -7);
            sendFailed = true;
            break;
        }
        uint64_t percent = done * 100 / size;
        if (percent % 5 == 0 && percent != lastPercent) {
            notify(1011, static_cast<int>(10 + percent / 5));
            lastPercent = percent;
        }
        if (done == size) {
            notify(1012, 30);
        }
    }
    close(file);
    // A piece the device never got fails the session, even the last one.
    if (done != size || sendFailed) {
        return -1;
    }

    notify(1013, 30);
    m_workers.sleepFor(s.pauseAfterTransferMs);
    notify(1014, 30);

    // Device progress, with an overall limit for a device that falls silent.
    const int64_t phaseEnd = nowMs() + s.progressLimitSec * 1000LL;
    int last = 0;
    for (;;) {
        std::memset(&packet, 0, sizeof packet);
        int r =
            _recvAll(sock, reinterpret_cast<char*>(packet.raw), kPacketSize, s.progressReplySec);
        if (r == kWaitTimeout && last >= 20 && last <= 98 && nowMs() < phaseEnd &&
            !m_workers.stopped()) {
            continue;
        }
        int p = packet.head.progress;
        if (r != kPacketSize || packet.head.magic != kPacketMagic ||
            packet.head.type != kTypeUpgradeFileRep || p > 101) {
            notify(1015, -8);
            break;
        }
        if (p == 101) {
            last = 100;
            notify(1016, 99);
            break;
        }
        if (p > last) {
            for (int i = last + 1; i <= p; ++i) {
                if (i % 10 != 0) {
                    continue;
                }
                notify(1016, 30 + 7 * (i / 10));
                m_workers.sleepFor(1);
            }
        }
        last = p;
    }
    if (last == 100) {
        close(sockGuard.fd);
        sockGuard.fd = -1;
        notify(1017, 100);
        return 0;
    }
    return -1;
}
