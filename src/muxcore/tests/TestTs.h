#pragma once

// A minimal transport stream writer for test input, independent of the
// multiplexer under test.

#include <cstdint>
#include <utility>
#include <vector>

#include "TestBits.h"
#include "muxcore/TsCrc32.h"
#include "testing/Bytes.h"

namespace muxtest {

class TsWriter {
public:
    Bytes out;

    void pat(int pmtPid) { pat({{1, pmtPid}}); }
    // programs: (program_number, PMT PID), in PAT order
    void pat(const std::vector<std::pair<int, int>>& programs) {
        const int len = 9 + 4 * static_cast<int>(programs.size());
        Bytes sec = {0x00};
        orlextest::putBe16(sec, static_cast<uint16_t>(0xB000 | len));
        append(sec, {0x00, 0x01, 0xC1, 0x00, 0x00});
        for (const auto& p : programs) {
            orlextest::putBe16(sec, static_cast<uint16_t>(p.first));
            orlextest::putBe16(sec, static_cast<uint16_t>(0xE000 | p.second));
        }
        section(0, sec);
    }
    // streams: (stream_type, PID)
    void pmt(int pmtPid, int pcrPid, const std::vector<std::pair<int, int>>& streams,
             int programNumber = 1) {
        int len = 13 + 5 * static_cast<int>(streams.size());
        Bytes sec = {0x02};
        orlextest::putBe16(sec, static_cast<uint16_t>(0xB000 | len));
        orlextest::putBe16(sec, static_cast<uint16_t>(programNumber));
        append(sec, {0xC1, 0x00, 0x00});
        orlextest::putBe16(sec, static_cast<uint16_t>(0xE000 | pcrPid));
        append(sec, {0xF0, 0x00});
        for (auto& s : streams) {
            sec.push_back(static_cast<unsigned char>(s.first));
            orlextest::putBe16(sec, static_cast<uint16_t>(0xE000 | s.second));
            append(sec, {0xF0, 0x00});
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
        Bytes h = {0x47};
        orlextest::putBe16(h, static_cast<uint16_t>((pusi ? 0x4000 : 0) | (pid & 0x1FFF)));
        h.push_back(static_cast<unsigned char>((af ? 0x30 : 0x10) | (cc & 0x0F)));
        cc = (cc + 1) & 0x0F;
        return h;
    }
    void section(int pid, Bytes sec) {
        orlextest::putBe32(sec, ORLEX::Media::tsCrc32(sec.data(), static_cast<int>(sec.size())));
        Bytes pkt = header(pid, true, false);
        pkt.push_back(0);
        append(pkt, sec);
        pkt.resize(188, 0xFF);
        append(out, pkt);
    }
    std::vector<int> m_cc = std::vector<int>(8192, 0);
};

}  // namespace muxtest
