#include "muxcore/CTSAdaptationField.h"

#include <cstring>
#include <sstream>

#include "bedrock/CDataBuffer.h"
#include "muxcore/BitReader.h"

namespace ORLEX {
namespace Media {

namespace {

uint64_t readPcrBase(T_BitReader& br) {
    uint64_t hi = readBits(br, 1);
    return (hi << 32) | readBits(br, 32);
}

void writePcr(T_BitReader& bw, const T_PCR& pcr) {
    writeBits(bw, 1, static_cast<uint32_t>((pcr.base >> 32) & 1));
    writeBits(bw, 32, static_cast<uint32_t>(pcr.base));
    writeBits(bw, 6, static_cast<uint32_t>(pcr.reserved));
    writeBits(bw, 9, static_cast<uint32_t>(pcr.extension));
}

}  // namespace

int CTSAdaptationField::setTransportPrivateData(const unsigned char* data, int length) {
    if (length < 0 || length > kMaxPrivateData || (length > 0 && data == nullptr)) {
        return -1;
    }
    if (length > 0) {
        std::memcpy(m_privateData, data, static_cast<size_t>(length));
    }
    m_privateLength = static_cast<unsigned>(length);
    return 0;
}

void CTSAdaptationField::reset() {
    m_field = T_Adaptation_Field();
    m_pcr = T_PCR();
    m_opcr = T_PCR();
    m_privateLength = 0;
    std::memset(m_privateData, 0, sizeof(m_privateData));
    m_spliceCountdown = 0;
    m_extension = T_Adaptation_Field_Extension();
    m_stuffing = 0;
}

int CTSAdaptationField::parse(const unsigned char* data, int length) {
    if (data == nullptr || length < 0) {
        return -1;
    }
    T_BitReader br;
    bitInit(br, data, length);
    m_field.adaptation_field_length = length;
    m_field.discontinuity_indicator = static_cast<int>(readBit(br));
    m_field.random_access_indicator = static_cast<int>(readBit(br));
    m_field.elementary_stream_priority_indicator = static_cast<int>(readBit(br));
    m_field.PCR_flag = static_cast<int>(readBit(br));
    m_field.OPCR_flag = static_cast<int>(readBit(br));
    m_field.splicing_point_flag = static_cast<int>(readBit(br));
    m_field.transport_private_data_flag = static_cast<int>(readBit(br));
    m_field.adaptation_field_extension_flag = static_cast<int>(readBit(br));
    if (m_field.PCR_flag) {
        if (bitsLeft(br) < 48) {
            return -1;
        }
        m_pcr.base = readPcrBase(br);
        m_pcr.reserved = static_cast<int>(readBits(br, 6));
        m_pcr.extension = static_cast<int>(readBits(br, 9));
    }
    if (m_field.OPCR_flag) {
        if (bitsLeft(br) < 48) {
            return -1;
        }
        m_opcr.base = readPcrBase(br);
        m_opcr.reserved = static_cast<int>(readBits(br, 6));
        m_opcr.extension = static_cast<int>(readBits(br, 9));
    }
    if (m_field.splicing_point_flag) {
        m_spliceCountdown = static_cast<int>(readBits(br, 8));
    }
    if (m_field.transport_private_data_flag) {
        unsigned len = readBits(br, 8);
        // The length must fit the array and the bytes must really be there.
        if (len > static_cast<unsigned>(kMaxPrivateData) || bitsLeft(br) < int64_t(len) * 8) {
            return -1;
        }
        m_privateLength = len;
        for (unsigned i = 0; i < len; ++i) {
            m_privateData[i] = static_cast<unsigned char>(readBits(br, 8));
        }
    }
    if (m_field.adaptation_field_extension_flag) {
        T_Adaptation_Field_Extension& e = m_extension;
        e.adaptation_field_extension_length = static_cast<int>(readBits(br, 8));
        e.ltw_flag = static_cast<int>(readBit(br));
        e.piecewise_rate_flag = static_cast<int>(readBit(br));
        e.seamless_splice_flag = static_cast<int>(readBit(br));
        e.reserved = static_cast<int>(readBits(br, 5));
        if (e.ltw_flag) {
            e.ltw_valid_flag = static_cast<int>(readBit(br));
            e.ltw_offset = static_cast<int>(readBits(br, 15));
        }
        if (e.piecewise_rate_flag) {
            skipBits(br, 2);
            e.piecewise_rate = static_cast<int>(readBits(br, 22));
        }
        if (e.seamless_splice_flag) {
            e.splice_type = static_cast<int>(readBits(br, 4));
            uint64_t v = uint64_t(readBits(br, 3)) << 30;
            skipBits(br, 1);
            v |= uint64_t(readBits(br, 15)) << 15;
            skipBits(br, 1);
            v |= readBits(br, 15);
            skipBits(br, 1);
            e.DTS_next_AU = v;
        }
    }
    return 0;
}

int CTSAdaptationField::parse(const T_TSPack& pack) {
    if ((pack.adaptation_field_control != 2 && pack.adaptation_field_control != 3) ||
        pack.adaptation_field_length == 0 || pack.adaptation_field == nullptr) {
        return -1;
    }
    return parse(pack.adaptation_field, pack.adaptation_field_length);
}

unsigned CTSAdaptationField::calcFieldLength() {
    unsigned len = 1;
    if (m_field.PCR_flag) {
        len += 6;
    }
    if (m_field.OPCR_flag) {
        len += 6;
    }
    if (m_field.splicing_point_flag) {
        len += 1;
    }
    if (m_field.transport_private_data_flag) {
        len += m_privateLength + 1;
    }
    if (m_field.adaptation_field_extension_flag) {
        len += static_cast<unsigned>(m_extension.adaptation_field_extension_length) + 1;
    }
    len += static_cast<unsigned>(m_stuffing < 0 ? 0 : m_stuffing);
    m_field.adaptation_field_length = static_cast<int>(len);
    return len;
}

int CTSAdaptationField::writeTo(unsigned char* data, int length) {
    int afl = m_field.adaptation_field_length;
    if (data == nullptr || afl < 0 || afl > 255 || length < afl + 1) {
        return -1;
    }
    data[0] = static_cast<unsigned char>(afl);
    if (afl == 0) {
        return 1;
    }
    // Everything goes through a writer bounded to the declared field, so
    // parts that do not fit the length are cut instead of overrunning it.
    std::memset(data + 1, 0xFF, static_cast<size_t>(afl));
    T_BitReader bw;
    bitInitWrite(bw, data + 1, afl);
    writeBits(bw, 1, static_cast<uint32_t>(m_field.discontinuity_indicator));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.random_access_indicator));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.elementary_stream_priority_indicator));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.PCR_flag));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.OPCR_flag));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.splicing_point_flag));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.transport_private_data_flag));
    writeBits(bw, 1, static_cast<uint32_t>(m_field.adaptation_field_extension_flag));
    if (m_field.PCR_flag) {
        writePcr(bw, m_pcr);
    }
    if (m_field.OPCR_flag) {
        writePcr(bw, m_opcr);
    }
    if (m_field.splicing_point_flag) {
        writeBits(bw, 8, static_cast<uint32_t>(m_spliceCountdown));
    }
    if (m_field.transport_private_data_flag) {
        writeBits(bw, 8, m_privateLength);
        for (unsigned i = 0; i < m_privateLength; ++i) {
            writeBits(bw, 8, m_privateData[i]);
        }
    }
    if (m_field.adaptation_field_extension_flag) {
        const T_Adaptation_Field_Extension& e = m_extension;
        writeBits(bw, 8, static_cast<uint32_t>(e.adaptation_field_extension_length));
        writeBits(bw, 1, static_cast<uint32_t>(e.ltw_flag));
        writeBits(bw, 1, static_cast<uint32_t>(e.piecewise_rate_flag));
        writeBits(bw, 1, static_cast<uint32_t>(e.seamless_splice_flag));
        writeBits(bw, 5, 0x1F);
        int used = 1;
        if (e.ltw_flag) {
            writeBits(bw, 1, static_cast<uint32_t>(e.ltw_valid_flag));
            writeBits(bw, 15, static_cast<uint32_t>(e.ltw_offset));
            used += 2;
        }
        if (e.piecewise_rate_flag) {
            writeBits(bw, 2, 3);
            writeBits(bw, 22, static_cast<uint32_t>(e.piecewise_rate));
            used += 3;
        }
        if (e.seamless_splice_flag) {
            writeBits(bw, 4, static_cast<uint32_t>(e.splice_type));
            writeBits(bw, 3, static_cast<uint32_t>((e.DTS_next_AU >> 30) & 7));
            writeBits(bw, 1, 1);
            writeBits(bw, 15, static_cast<uint32_t>((e.DTS_next_AU >> 15) & 0x7FFF));
            writeBits(bw, 1, 1);
            writeBits(bw, 15, static_cast<uint32_t>(e.DTS_next_AU & 0x7FFF));
            writeBits(bw, 1, 1);
            used += 5;
        }
        for (int i = used; i < e.adaptation_field_extension_length; ++i) {
            writeBits(bw, 8, 0xFF);
        }
    }
    // The rest of the field was pre-filled with 0xFF stuffing.
    return afl + 1;
}

int CTSAdaptationField::writeTo(ORLEX::CDataBuffer& buf) {
    int n = writeTo(buf.wr_ptr(), static_cast<int>(buf.space()));
    if (n > 0) {
        buf.wr_ptr(static_cast<unsigned>(n));
    }
    return n;
}

std::string CTSAdaptationField::toString() const {
    std::ostringstream os;
    os << "\n-------------------------TS Adaptation Field begin--------------------------";
    os << "\nadaptation_field_length = " << m_field.adaptation_field_length;
    os << "\n discontinuity_indicator = " << m_field.discontinuity_indicator;
    os << " \n random_access_indicator = " << m_field.random_access_indicator;
    os << " \n elementary_stream_priority_indicator = "
       << m_field.elementary_stream_priority_indicator;
    os << " \n PCR_flag = " << m_field.PCR_flag;
    os << " \n OPCR_flag = " << m_field.OPCR_flag;
    os << " \n splicing_point_flag = " << m_field.splicing_point_flag;
    os << " \n transport_private_data_flag = " << m_field.transport_private_data_flag;
    os << "\n daptation_field_extension_flag = " << m_field.adaptation_field_extension_flag;
    if (m_field.PCR_flag) {
        os << "\nPCR: "
           << "\n PCR base = " << m_pcr.base << "\n PCR reserved = " << m_pcr.reserved
           << "\n PCR extension = " << m_pcr.extension;
    }
    if (m_field.OPCR_flag) {
        os << "\nOPCR: "
           << "\n OPCR base = " << m_opcr.base << "\n OPCR reserved = " << m_opcr.reserved
           << "\n OPCR extension = " << m_opcr.extension;
    }
    if (m_field.splicing_point_flag) {
        os << "\nsplicing_point:"
           << "\n splice_countdown = " << m_spliceCountdown;
    }
    if (m_field.transport_private_data_flag) {
        os << "\n transport_private_data length = " << m_privateLength;
    }
    if (m_field.adaptation_field_extension_flag) {
        const T_Adaptation_Field_Extension& e = m_extension;
        os << "\nadaptation field extension :"
           << "\n adaptation field extension length = " << e.adaptation_field_extension_length
           << "\n ltw_flag = " << e.ltw_flag << "\n piecewise_rate_flag = " << e.piecewise_rate_flag
           << "\n seamless_splice_flag = " << e.seamless_splice_flag
           << "\n reserved = " << e.reserved;
        if (e.ltw_flag) {
            os << "\n ltw_valid_flag = " << e.ltw_valid_flag << "\n ltw_offset = " << e.ltw_offset;
        }
        if (e.piecewise_rate_flag) {
            os << "\n piecewise_rate" << e.piecewise_rate;
        }
        if (e.seamless_splice_flag) {
            os << "\n splice_type = " << e.splice_type << "\n dts_au = " << e.DTS_next_AU;
        }
    }
    os << "\n-------------------------TS Adaptation Field end--------------------------";
    return os.str();
}

}  // namespace Media
}  // namespace ORLEX
