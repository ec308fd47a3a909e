#include "muxcore/CMpegTSDemuxImp.h"

#include "bedrock/CDataBuffer.h"
#include "muxcore/CAVIOBuffer.h"
#include "muxcore/CPSStreamParser.h"
#include "muxcore/StreamType.h"

namespace ORLEX {
namespace Media {

CMpegTSDemuxImp::CMpegTSDemuxImp() {
    CTSStreamParser::resetPAT(m_pat);
    CTSStreamParser::resetPMT(m_pmt);
}

int CMpegTSDemuxImp::streamTypeOf(int pid) const {
    // When several entries carry the PID, the last one counts.
    for (auto it = m_pmt.streams.rbegin(); it != m_pmt.streams.rend(); ++it) {
        if (it->elementary_PID == pid) {
            return it->stream_type;
        }
    }
    return -1;
}

bool CMpegTSDemuxImp::isPmtPid(int pid) const {
    for (const T_TS_PAT_Program& p : m_pat.programs) {
        if (p.PID == pid) {
            return true;
        }
    }
    return false;
}

int CMpegTSDemuxImp::input(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) {
        return 0;
    }
    CAVIOBuffer cur(data, length);
    cur.findNextByte(TS_SYNC_BYTE);
    m_parser.load(cur);
    for (;;) {
        m_pack = T_TSPack();
        int r = m_parser.readTSPack(m_pack);
        if (r == -1 && !m_parser.eof()) {
            continue;  // bad adaptation field length: that packet is skipped
        }
        if (r != 0) {
            break;
        }
        handlePacket(m_pack);
    }
    return 0;
}

void CMpegTSDemuxImp::handlePacket(const T_TSPack& pack) {
    if (pack.PID == PAT_PID) {
        handlePat(pack);
    } else if (streamTypeOf(pack.PID) >= 0) {
        handlePes(pack);
    } else if (isPmtPid(pack.PID)) {
        handlePmt(pack);
    }
}

void CMpegTSDemuxImp::handlePat(const T_TSPack& pack) {
    CTSStreamParser::parseTSPAT(pack, m_pat);
}

void CMpegTSDemuxImp::handlePmt(const T_TSPack& pack) {
    CTSStreamParser::parseTSPMT(pack, m_pmt);
    if (m_videoEncodeType != 0) {
        return;  // chosen once, for the life of the demultiplexer
    }
    for (const T_TS_PMT_Stream& s : m_pmt.streams) {
        int enc = getVideoEncodeType(s.stream_type);
        if (enc != 0) {
            m_videoEncodeType = enc;
            m_videoPid = s.elementary_PID;
            return;
        }
    }
}

void CMpegTSDemuxImp::handlePes(const T_TSPack& pack) {
    if (pack.PID != m_videoPid) {
        return;  // audio and other streams are not delivered
    }
    const unsigned char* payload = pack.payload;
    int payloadLength = pack.payload_length;
    if (pack.payload_unit_start_indicator == 1) {
        startPes(pack, payload, payloadLength);
    }
    if (payload == nullptr || payloadLength <= 0 || m_discardUnit) {
        return;
    }
    if (copyToVideoBuf(reinterpret_cast<const char*>(payload),
                       static_cast<unsigned>(payloadLength)) != 0) {
        m_videoBuf->reset();
        m_discardUnit = true;
    }
}

void CMpegTSDemuxImp::startPes(const T_TSPack& pack, const unsigned char*& payload,
                               int& payloadLength) {
    handleFrame(m_videoEncodeType, m_pts, -1);
    m_discardUnit = false;
    AV_PES_Pakcet pes;
    int r = CPSStreamParser::readPESPacket(pes, payload, payloadLength);
    if (r != 0 && r != 1) {
        return;  // not a readable PES header: the bytes are taken as they are
    }
    payload = pes.payload;
    payloadLength = pes.payload_length;
    // Time stamps only when their bytes are inside the packet.
    const unsigned char* end = pack.payload + pack.payload_length;
    const unsigned char* ts = pes.optional_fields;
    if (ts == nullptr) {
        return;
    }
    if (pes.PTS_DTS_flags == 2 && pes.PES_header_data_length > 4 && end - ts >= 5) {
        m_pts = CPSStreamParser::readTimeStamp(ts);
    } else if (pes.PTS_DTS_flags == 3 && pes.PES_header_data_length > 9 && end - ts >= 10) {
        m_pts = CPSStreamParser::readTimeStamp(ts);
    }
}

int CMpegTSDemuxImp::flush() {
    if (!m_discardUnit) {
        handleFrame(m_videoEncodeType, m_pts, -1);
    }
    m_videoBuf->reset();
    m_discardUnit = false;
    return 0;
}

}  // namespace Media
}  // namespace ORLEX
