#include "FakeEncodeDevice.h"

#include <cstring>

#include "bedrock/ByteOrder.h"

namespace corvalatest {

namespace {
constexpr int kNotSupported = -1;  // camclient's answer for what it does not send
}  // namespace

FakeEncodeDevice::FakeEncodeDevice() {
    ORLEX::Bytes::storeLE32(m_device.data(), static_cast<uint32_t>(m_device.size()));
    QCHELPER::ClearEncodeRecord(m_record);
}

EncodeConfigCalls FakeEncodeDevice::Calls() {
    return {[this](int, int cmd, int, void* buf, int len, int*) { return Get(cmd, buf, len); },
            [this](int, int cmd, int channel, const void* buf, int len) {
                return Set(cmd, channel, buf, len);
            }};
}

void FakeEncodeDevice::SetAbility(uint32_t mainMask, uint16_t secondMask,
                                  uint32_t secondResolutions, uint8_t codecFlags) {
    ORLEX::Bytes::storeLE16(m_ability.data() + 10, secondMask);
    ORLEX::Bytes::storeLE32(m_ability.data() + 12, mainMask);
    for (std::size_t i = 0; i < 32; ++i) {
        ORLEX::Bytes::storeLE32(m_ability.data() + 16 + 4 * i, secondResolutions);
    }
    m_ability[145] = codecFlags;
}

void FakeEncodeDevice::SetFrameRateStandard(uint8_t standard) {
    m_record[QCHELPER::kFrameRateStandardOffset] = standard;
}

void FakeEncodeDevice::SetBlock(std::size_t offset, const QCHELPER::StreamBlock& block) {
    QCHELPER::WriteStreamBlock(m_record, offset, block);
}

QCHELPER::StreamBlock FakeEncodeDevice::Block(std::size_t offset) const {
    return QCHELPER::ReadStreamBlock(m_record, offset);
}

int FakeEncodeDevice::Reads(int cmd) const {
    auto it = m_readCounts.find(cmd);
    return it == m_readCounts.end() ? 0 : it->second;
}

int FakeEncodeDevice::Get(int cmd, void* buf, int len) {
    ++m_readCounts[cmd];
    uint8_t* source = nullptr;
    std::size_t size = 0;
    switch (cmd) {
        case QCHELPER::kDeviceRecordConfig:
            source = m_device.data();
            size = m_device.size();
            break;
        case QCHELPER::kEncodeAbility:
            source = m_ability.data();
            size = m_ability.size();
            break;
        case QCHELPER::kEncodeConfig:
            source = m_record.data();
            size = m_record.size();
            break;
        default:
            return kNotSupported;
    }
    int result = m_readResults.count(cmd) ? m_readResults[cmd] : 0;
    if (result != 0) {
        return result;
    }
    if (len != static_cast<int>(size)) {
        return kNotSupported;  // a wrong length never reads
    }
    std::memcpy(buf, source, size);
    return 0;
}

int FakeEncodeDevice::Set(int cmd, int channel, const void* buf, int len) {
    if (cmd != QCHELPER::kEncodeConfig || len != static_cast<int>(m_record.size())) {
        return kNotSupported;
    }
    QCHELPER::EncodeRecord written;
    std::memcpy(written.data(), buf, written.size());
    m_writes.push_back(written);
    m_writeChannels.push_back(channel);
    if (m_writeResult == 0) {
        m_record = written;
    }
    return m_writeResult;
}

}  // namespace corvalatest
