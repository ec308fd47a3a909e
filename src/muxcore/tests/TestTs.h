#pragma once

// A minimal transport stream writer for test input, independent of the
// multiplexer under test.

#include <cstdint>
#include <utility>
#include <vector>

#include "TestBits.h"
#include "muxcore/TsCrc32.h"

namespace muxtest {

class TsWriter {
public:
    Bytes out;

    void pat(int pmtPid) {
        Bytes sec = {0x00,
                     0xB0,
                     0x0D,
                     0x00,
                     0x01,
                     0xC1,
                     0x00,
                     0x00,
                     0x00,
                     0x01,
                     static_cast<unsigned char>(0xE0 | (pmtPid >> 8)),
                     static_cast<unsigned char>(pmtPid)};
        section(0, sec);
    }
    // streams: (stream_type, PID)
    void pmt(int pmtPid, int pcrPid, const std::vector<std::pair<int, int>>& streams) {
        int len = 13 + 5 * static_cast<int>(streams.size());
        Bytes sec = {0x02,
                     static_cast<unsigned char>(0xB0 | (len >> 8)),
                     static_cast<unsigned char>(len),
                     0x00,
                     0x01,
                     0xC1,
                     0x00,
                     0x00,
                     static_cast<unsigned char>(0xE0 | (pcrPid >> 8)),
                     static_cast<unsigned char>(pcrPid),
                     0xF0,
                     0x00};
        for (auto& s : streams) {
            append(sec, {static_cast<unsigned char>(s.first),
                         static_cast<unsigned char>(0xE0 | (s.second >> 8)),
                         static_cast<unsigned char>(s.second), 0xF0, 0x00});
        }
        section(pmtPid, sec);
    }
    // One PES (PTS only, unbounded length) split over packets of pid.
    void pes(int pid, uint64_t pts, const Bytes& es) {
        Bytes p = {0, 0, 1, 0xE0, 0, 0, 0x80, 0x80, 0x05};
        p.push_back(static_cast<unsigned char>(0x21 | ((pts >> 29) & 0x0E)));
        p.push_back(static_cast<unsigned char>(pts >> 22));
        p.push_back(static_cast<unsigned char>(((pts >> 14) & 0xFE) | 1));
        p.push_back(static_cast<unsigned char>(pts >> 7));
        p.push_back(static_cast<unsigned char>(((pts << 1) & 0xFE) | 1));
        append(p, es);
        size_t pos = 0;
        bool first = true;
        while (pos < p.size()) {
            size_t chunk = p.size() - pos < 184 ? p.size() - pos : 184;
            Bytes pkt = header(pid, first, chunk < 184);
            if (chunk < 184) {
                int afl = static_cast<int>(183 - chunk);
                pkt.push_back(static_cast<unsigned char>(afl));
                if (afl > 0) {
                    pkt.push_back(0x00);
                    pkt.insert(pkt.end(), afl - 1, 0xFF);
                }
            }
            pkt.insert(pkt.end(), p.begin() + pos, p.begin() + pos + chunk);
            append(out, pkt);
            pos += chunk;
            first = false;
        }
    }

private:
    Bytes header(int pid, bool pusi, bool af) {
        int& cc = m_cc[pid & 0x1FFF];
        Bytes h = {0x47, static_cast<unsigned char>((pusi ? 0x40 : 0) | (pid >> 8)),
                   static_cast<unsigned char>(pid),
                   static_cast<unsigned char>((af ? 0x30 : 0x10) | (cc & 0x0F))};
        cc = (cc + 1) & 0x0F;
        return h;
    }
    void section(int pid, Bytes sec) {
        uint32_t crc = ORLEX::Media::tsCrc32(sec.data(), static_cast<int>(sec.size()));
        append(sec, {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                     static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)});
        Bytes pkt = header(pid, true, false);
        pkt.push_back(0);
        append(pkt, sec);
        pkt.resize(188, 0xFF);
        append(out, pkt);
    }
    std::vector<int> m_cc = std::vector<int>(8192, 0);
};

}  // namespace muxtest
