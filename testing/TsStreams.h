#pragma once

// Transport streams in tests (header-only): a rewrite that splits PES headers
// over packets, and ffprobe's packet times.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "testing/Bytes.h"
#include "testing/FfmpegStreams.h"

namespace orlextest {

namespace tsrewrite {

constexpr size_t kPacket = 188;
constexpr size_t kPayload = 184;

// A packet of pid carrying `take` bytes of data (1..184; fewer than 184 behind
// an adaptation field of stuffing).
inline void putPacket(Bytes& out, int pid, bool start, unsigned& cc, const uint8_t* data,
                      size_t take) {
    const bool stuffed = take < kPayload;
    out.push_back(0x47);
    putBe16(out, static_cast<uint16_t>((start ? 0x4000 : 0) | (pid & 0x1FFF)));
    out.push_back(static_cast<uint8_t>((stuffed ? 0x30 : 0x10) | (cc++ & 0x0F)));
    if (stuffed) {
        const size_t afl = kPayload - 1 - take;
        out.push_back(static_cast<uint8_t>(afl));
        if (afl > 0) {
            out.push_back(0x00);  // no flags
            out.insert(out.end(), afl - 1, 0xFF);
        }
    }
    out.insert(out.end(), data, data + take);
}

}  // namespace tsrewrite

// The stream with every PES packet on `pid` cut anew so that its first TS
// packet carries only its first `headBytes` bytes (1..183): a PES header longer
// than that goes on in the next packet of the PID. The PES bytes and their
// order stay; the other PIDs' packets stay as they are, where they are; the
// PID's adaptation fields (its PCR) are left out and its continuity counters
// renumbered. `ts` is whole packets from a sync byte on.
inline Bytes splitPesHeaders(const Bytes& ts, int pid, size_t headBytes) {
    using namespace tsrewrite;
    Bytes out;
    out.reserve(ts.size() + ts.size() / 8);
    Bytes queue;  // bytes of the current PES not yet sent
    unsigned cc = 0;
    auto sendFull = [&] {
        size_t at = 0;
        while (queue.size() - at >= kPayload) {
            putPacket(out, pid, false, cc, queue.data() + at, kPayload);
            at += kPayload;
        }
        queue.erase(queue.begin(), queue.begin() + static_cast<long>(at));
    };
    auto sendRest = [&] {
        sendFull();
        if (!queue.empty()) {
            putPacket(out, pid, false, cc, queue.data(), queue.size());
            queue.clear();
        }
    };
    for (size_t at = 0; at + kPacket <= ts.size(); at += kPacket) {
        const uint8_t* p = &ts[at];
        const int packetPid = be16(ts, at + 1) & 0x1FFF;
        if (packetPid != pid) {
            out.insert(out.end(), p, p + kPacket);
            continue;
        }
        size_t payload = 4;
        if (p[3] & 0x20) {
            payload += 1 + p[4];
        }
        if (!(p[3] & 0x10) || payload >= kPacket) {
            continue;  // adaptation field only
        }
        const uint8_t* data = p + payload;
        size_t n = kPacket - payload;
        if (p[1] & 0x40) {
            sendRest();
            const size_t head = headBytes < n ? headBytes : n;
            putPacket(out, pid, true, cc, data, head);
            data += head;
            n -= head;
        }
        queue.insert(queue.end(), data, data + n);
        sendFull();
    }
    sendRest();
    return out;
}

// ffprobe's time of each packet of the first video stream of a file, in
// file order ("pts" or "dts"; 90 kHz for a transport stream).
inline std::vector<uint64_t> probePacketTimes(const std::string& path, const char* entry = "pts") {
    const std::string csv = ffprobe(path, {"-select_streams", "v:0", "-show_entries",
                                           std::string("packet=") + entry, "-of", "csv=p=0"})
                                .output;
    std::vector<uint64_t> out;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty()) {
            out.push_back(std::stoull(line));
        }
    }
    return out;
}

}  // namespace orlextest
