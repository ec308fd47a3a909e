// camclient macro benchmarks, inside network namespaces of their own (root):
//  1. a packet search against 200 simulated devices in one devsim: all 200,
//     none twice, time to the last reply;
//  2. the transfer phase of 4, 64 and 256 MiB firmware upgrades through a
//     veth pair, against plain TCP copies (4 KiB and 64 KiB pieces, sendfile)
//     of the same file to the same receiver.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkCodec.h"
#include "testing/DevsimLab.h"
#include "testing/NetnsLab.h"

using namespace QELSDK;
using Clock = std::chrono::steady_clock;
using orlextest::DevsimLab;
using orlextest::NetnsLab;

namespace {

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// ---- search ----

struct SearchCount {
    std::mutex m;
    std::map<uint16_t, int> seen;
    Clock::time_point start, last;
    static int cb(QELDEVSEARCHINFOREQ* r, void* user) {
        auto* self = static_cast<SearchCount*>(user);
        if (r == nullptr)
            return 0;
        std::lock_guard<std::mutex> l(self->m);
        ++self->seen[r->id0];
        self->last = Clock::now();
        return 0;
    }
};

bool benchSearch(const NetnsLab& lab) {
    DevsimLab sim(lab, 200);
    if (!sim.ok()) {
        std::printf("search: devsim did not start\n");
        return false;
    }
    CQELSdkManger* mgr = CQELSdkManger::Instance();
    bool ok = true;
    for (int generation : {2, 3}) {
        SearchCount c;
        c.start = Clock::now();
        if (generation == 2)
            mgr->_searchDevicesV2(&SearchCount::cb, &c, 1500);
        else
            mgr->_searchDevicesV3(&SearchCount::cb, &c, 3000);
        int twice = 0;
        for (auto& e : c.seen)
            if (e.second > 1)
                ++twice;
        double lastMs = std::chrono::duration<double, std::milli>(c.last - c.start).count();
        // The third generation's request leaves about 2 s after the start.
        std::printf(
            "search_v%d_200_devices: found %zu, reported twice %d, last reply after %.1f ms\n",
            generation, c.seen.size(), twice, lastMs);
        ok = ok && c.seen.size() == 200 && twice == 0;
    }
    return ok;
}

// ---- upgrade ----

// Receiver in the device namespace: mode 'u' plays the upgrade device,
// mode 'r' takes a raw stream of the given size.
class Receiver {
public:
    explicit Receiver(const NetnsLab& lab) {
        std::atomic<int> port{0};
        m_thread = lab.runInDevice(0, [this, &port] {
            int ls = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            int one = 1;
            setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a);
            listen(ls, 4);
            socklen_t len = sizeof a;
            getsockname(ls, reinterpret_cast<sockaddr*>(&a), &len);
            port = ntohs(a.sin_port);
            serve(ls);
            close(ls);
        });
        while (port.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_port = static_cast<uint16_t>(port.load());
    }
    ~Receiver() {
        m_stop = true;
        m_thread.join();
    }
    uint16_t port() const { return m_port; }
    void expectRaw(uint64_t size) { m_rawSize = size; }

private:
    static bool readAll(int fd, void* buf, size_t n) {
        size_t got = 0;
        while (got < n) {
            ssize_t r = recv(fd, static_cast<char*>(buf) + got, n - got, 0);
            if (r <= 0)
                return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    static bool drain(int fd, uint64_t size) {
        std::vector<char> buf(1 << 16);
        uint64_t got = 0;
        while (got < size) {
            ssize_t r = recv(fd, buf.data(), std::min<uint64_t>(buf.size(), size - got), 0);
            if (r <= 0)
                return false;
            got += static_cast<uint64_t>(r);
        }
        return true;
    }
    void serve(int ls) {
        while (!m_stop) {
            pollfd p{ls, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            int fd = accept(ls, nullptr, nullptr);
            if (fd < 0)
                continue;
            uint64_t raw = m_rawSize.exchange(0);
            if (raw) {
                drain(fd, raw);
                char ack = 1;
                send(fd, &ack, 1, MSG_NOSIGNAL);
            } else {
                NETMSGPACKET pk;
                if (readAll(fd, &pk, 544)) {
                    pk.head.type = kTypeUpgradeLoginRep;
                    send(fd, &pk, 544, MSG_NOSIGNAL);
                    if (readAll(fd, &pk, 544)) {
                        qel_UPGRADEFILEINFO info;
                        std::memcpy(&info, pk.head.payload, sizeof info);
                        pk.head.type = kTypeUpgradeFileRep;
                        send(fd, &pk, 544, MSG_NOSIGNAL);
                        if (drain(fd, info.size)) {
                            pk.head.progress = 101;
                            send(fd, &pk, 544, MSG_NOSIGNAL);
                        }
                    }
                }
            }
            char b[64];
            while (recv(fd, b, sizeof b, 0) > 0) {
            }
            close(fd);
        }
    }

    std::thread m_thread;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_rawSize{0};
};

struct Phase {
    Clock::time_point begin, end;
    static int cb(unsigned, unsigned code, int, void* user) {
        auto* self = static_cast<Phase*>(user);
        if (code == 1007)
            self->begin = Clock::now();
        if (code == 1012)
            self->end = Clock::now();
        return 0;
    }
};

// A blocking socket connected to the receiver, or -1.
int connectReceiver(uint16_t port) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, NetnsLab::deviceAddr(0).c_str(), &a.sin_addr);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// A plain copy: file pieces of `piece` bytes written to a blocking socket.
double plainCopyMs(uint16_t port, const std::string& path, uint64_t size, size_t piece,
                   Receiver& rx) {
    rx.expectRaw(size);
    int s = connectReceiver(port);
    if (s < 0) {
        return -1;
    }
    int f = open(path.c_str(), O_RDONLY);
    std::vector<char> buf(piece);
    auto t = Clock::now();
    ssize_t n;
    while ((n = read(f, buf.data(), buf.size())) > 0) {
        ssize_t off = 0;
        while (off < n) {
            ssize_t w = send(s, buf.data() + off, n - off, MSG_NOSIGNAL);
            if (w <= 0)
                break;
            off += w;
        }
    }
    double ms = msSince(t);
    close(f);
    char ack;
    recv(s, &ack, 1, 0);
    close(s);
    return ms;
}

// A copy of the file with sendfile(2): what the kernel does without user pieces.
double sendfileCopyMs(uint16_t port, const std::string& path, uint64_t size, Receiver& rx) {
    rx.expectRaw(size);
    int s = connectReceiver(port);
    if (s < 0) {
        return -1;
    }
    int f = open(path.c_str(), O_RDONLY);
    auto t = Clock::now();
    off_t off = 0;
    while (static_cast<uint64_t>(off) < size) {
        if (sendfile(s, f, &off, size - static_cast<uint64_t>(off)) <= 0) {
            break;
        }
    }
    double ms = msSince(t);
    close(f);
    char ack;
    recv(s, &ack, 1, 0);
    close(s);
    return ms;
}

// The transfer phase of an upgrade of sizeMiB against plain copies of the
// same file (4 KiB and 64 KiB pieces, sendfile) to the same receiver.
bool benchUpgrade(const NetnsLab& lab, unsigned sizeMiB) {
    const uint64_t size = static_cast<uint64_t>(sizeMiB) << 20;
    char dir[] = "/tmp/camc-bench-XXXXXX";
    if (!mkdtemp(dir))
        return false;
    std::string path = std::string(dir) + "/fw.bin";
    {
        int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 7);
        for (unsigned i = 0; i < sizeMiB; ++i) {
            if (write(f, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                break;
        }
        close(f);
    }
    Receiver rx(lab);
    CQELSdkManger* mgr = CQELSdkManger::Instance();
    mgr->settings().pauseAfterTransferMs = 0;
    qel_IPCAMIFNO t;
    std::memset(&t, 0, sizeof t);
    t.port = rx.port();
    copyText(t.ip, sizeof t.ip, NetnsLab::deviceAddr(0).c_str(), 16);
    copyText(t.user, sizeof t.user, "admin", 5);

    double best = 1e18, bestPlain = 1e18, bestPlain64 = 1e18, bestSendfile = 1e18;
    bool ok = true;
    for (int round = 0; round < 5; ++round) {
        Phase ph;
        int rc = mgr->_prepareUpgrade(t, path, &Phase::cb, 0, &ph);
        if (rc != 0)
            ok = false;
        best = std::min(best, std::chrono::duration<double, std::milli>(ph.end - ph.begin).count());
        bestPlain = std::min(bestPlain, plainCopyMs(rx.port(), path, size, 4096, rx));
        bestPlain64 = std::min(bestPlain64, plainCopyMs(rx.port(), path, size, 65536, rx));
        bestSendfile = std::min(bestSendfile, sendfileCopyMs(rx.port(), path, size, rx));
    }
    double mibs = sizeMiB / (best / 1000.0);
    std::printf(
        "upgrade_%uMiB_transfer: %.1f ms (%.0f MiB/s)   plain copy 4 KiB pieces %.1f ms   "
        "ratio %.3f\n",
        sizeMiB, best, mibs, bestPlain, bestPlain / best);
    std::printf(
        "upgrade_%uMiB_transfer_vs_64KiB_copy: %.1f ms   plain copy 64 KiB pieces %.1f ms   "
        "ratio %.3f\n",
        sizeMiB, best, bestPlain64, bestPlain64 / best);
    std::printf("upgrade_%uMiB_transfer_vs_sendfile: %.1f ms   sendfile %.1f ms   ratio %.3f\n",
                sizeMiB, best, bestSendfile, bestSendfile / best);
    std::system((std::string("rm -rf ") + dir).c_str());
    return ok;
}

}  // namespace

int main() {
    if (!NetnsLab::available()) {
        std::printf("camclient macro benchmarks need root (network namespaces); skipped\n");
        return 0;
    }
    NetnsLab lab(1);
    if (!lab.ok()) {
        std::printf("network namespaces could not be set up\n");
        return 1;
    }
    CQELSdkManger::Instance()->SetLocalNicAddr(NetnsLab::stationAddr());
    bool ok = benchSearch(lab);
    for (unsigned mib : {4u, 64u, 256u}) {
        ok = benchUpgrade(lab, mib) && ok;
    }
    return ok ? 0 : 1;
}
