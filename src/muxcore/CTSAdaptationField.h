#pragma once

#include <cstdint>
#include <string>

#include "muxcore/CTSStreamParser.h"
#include "muxcore/MuxcoreExport.h"

namespace ORLEX {
class CDataBuffer;

namespace Media {

struct T_PCR {
    uint64_t base = 0;  // 33 bits
    int reserved = 0;   // 6 bits
    int extension = 0;  // 9 bits
};

struct T_Adaptation_Field_Extension {
    int adaptation_field_extension_length = 0;
    int ltw_flag = 0;
    int piecewise_rate_flag = 0;
    int seamless_splice_flag = 0;
    int reserved = 0;
    int ltw_valid_flag = 0;
    int ltw_offset = 0;
    int piecewise_rate = 0;
    int splice_type = 0;
    uint64_t DTS_next_AU = 0;
};

// One adaptation field with every optional part; reads, sizes, writes and
// prints it. Plain value type; not thread safe.
class MUXCORE_API CTSAdaptationField {
public:
    static constexpr int kMaxPrivateData = 181;

    CTSAdaptationField() { reset(); }
    virtual ~CTSAdaptationField() = default;
    CTSAdaptationField(const CTSAdaptationField&) = default;
    CTSAdaptationField& operator=(const CTSAdaptationField&) = default;

    T_Adaptation_Field& getAdaptationField() { return m_field; }
    T_PCR& getPCR() { return m_pcr; }
    T_PCR& getOPCR() { return m_opcr; }
    T_Adaptation_Field_Extension& getAdaptationFieldExtension() { return m_extension; }
    unsigned getTransportPrivateDataLength() const { return m_privateLength; }
    const unsigned char* getTransportPrivateData() const { return m_privateData; }
    int getSpliceCountdown() const { return m_spliceCountdown; }
    int getStuffingByteSize() const { return m_stuffing; }

    // Copies private data: -1 when length is below 0 or above 181, else 0.
    int setTransportPrivateData(const unsigned char* data, int length);
    void setSpliceCountdown(int v) { m_spliceCountdown = v; }
    void setStuffingByteSize(int n) { m_stuffing = n; }
    // Zeroes everything.
    void reset();

    // data = the flags byte, length = adaptation_field_length. 0, -1 on a private data
    // length above 181 or parts not present in the bytes.
    int parse(const unsigned char* data, int length);
    // The packet's adaptation field; -1 unless control is 2 or 3 and the length is not 0.
    int parse(const T_TSPack& pack);
    // Length byte value for the flagged parts and the stuffing; stored and returned.
    unsigned calcFieldLength();
    // Writes length byte and field (adaptation_field_length + 1 bytes, returned);
    // -1 without writing when fewer bytes are available.
    int writeTo(unsigned char* data, int length);
    // The same at the buffer's write position, which advances by the result.
    int writeTo(ORLEX::CDataBuffer& buf);
    // Multi-line description of the field.
    std::string toString() const;

private:
    T_Adaptation_Field m_field;
    T_PCR m_pcr;
    T_PCR m_opcr;
    unsigned m_privateLength = 0;
    unsigned char m_privateData[TS_PACKET_SIZE];
    int m_spliceCountdown = 0;
    T_Adaptation_Field_Extension m_extension;
    int m_stuffing = 0;
};

}  // namespace Media
}  // namespace ORLEX
