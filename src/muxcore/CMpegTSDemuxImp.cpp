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
    cur.findNextByte(0x47);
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
        if (m_pack.PID == 0) {
            CTSStreamParser::parseTSPAT(m_pack, m_pat);
            continue;
        }
        if (streamTypeOf(m_pack.PID) >= 0) {
            bool isVideo = m_pack.PID == m_videoPid;
            const unsigned char* payload = m_pack.payload;
            int payloadLength = m_pack.payload_length;
            if (m_pack.payload_unit_start_indicator == 1) {
                if (isVideo) {
                    handleFrame(m_videoEncodeType, m_pts, -1);
                    m_discardUnit = false;
                }
                AV_PES_Pakcet pes;
                int pr = CPSStreamParser::readPESPacket(pes, payload, payloadLength);
                if (pr == 0 || pr == 1) {
                    payload = pes.payload;
                    payloadLength = pes.payload_length;
                    // Time stamps only when their bytes are inside the packet.
                    const unsigned char* end = m_pack.payload + m_pack.payload_length;
                    const unsigned char* ts = pes.optional_fields;
                    if (isVideo && ts != nullptr) {
                        if (pes.PTS_DTS_flags == 2 && pes.PES_header_data_length > 4 &&
                            end - ts >= 5) {
                            m_pts = CPSStreamParser::readTimeStamp(ts);
                        } else if (pes.PTS_DTS_flags == 3 && pes.PES_header_data_length > 9 &&
                                   end - ts >= 10) {
                            m_pts = CPSStreamParser::readTimeStamp(ts);
                        }
                    }
                }
            }
            if (isVideo && payload != nullptr && payloadLength > 0 && !m_discardUnit) {
                if (copyToVideoBuf(reinterpret_cast<const char*>(payload),
                                   static_cast<unsigned>(payloadLength)) != 0) {
                    m_videoBuf->reset();
                    m_discardUnit = true;
                }
            }
            continue;
        }
        if (isPmtPid(m_pack.PID)) {
            CTSStreamParser::parseTSPMT(m_pack, m_pmt);
            for (const T_TS_PMT_Stream& s : m_pmt.streams) {
                if (m_videoEncodeType != 0) {
                    break;
                }
                int enc = getVideoEncodeType(s.stream_type);
                if (enc != 0) {
                    m_videoEncodeType = enc;
                    m_videoPid = s.elementary_PID;
                }
            }
        }
    }
    return 0;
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
