#pragma once

// A device behind the encoding page's two configuration calls, for what
// camclient cannot answer today: it serves the device record (command 3),
// the ability record (4) and the encoding record (264), keeps every write
// of 264 and answers the results a test sets. Any other command is refused
// as camclient refuses it (-1, nothing touched).

#include <map>
#include <vector>

#include "prodtest/CDlgEncodeCfg.h"
#include "prodtest/EncodeRecord.h"

namespace corvalatest {

class FakeEncodeDevice {
public:
    FakeEncodeDevice();

    // The page's calls, bound to this device (which must outlive the page).
    EncodeConfigCalls Calls();

    // The result a command's reads (or the writes of 264) answer; 0 = done.
    // A result other than 0 leaves the buffer untouched.
    void SetReadResult(int cmd, int result) { m_readResults[cmd] = result; }
    void SetWriteResult(int result) { m_writeResult = result; }

    // Ability: the main-resolution mask, the second-stream mask, the
    // second-stream resolutions for every main index, the codec flags
    // (0x02 SVAC, 0x04 H.265).
    void SetAbility(uint32_t mainMask, uint16_t secondMask, uint32_t secondResolutions,
                    uint8_t codecFlags);
    void SetVideoStandard(uint8_t standard) { m_device[QCHELPER::kVideoStandardOffset] = standard; }
    void SetFrameRateStandard(uint8_t standard);
    void SetBlock(std::size_t offset, const QCHELPER::StreamBlock& block);
    QCHELPER::StreamBlock Block(std::size_t offset) const;

    // Every record written with 264, in order, and the channel of each.
    const std::vector<QCHELPER::EncodeRecord>& Writes() const { return m_writes; }
    const std::vector<int>& WriteChannels() const { return m_writeChannels; }
    int Reads(int cmd) const;

private:
    int Get(int cmd, void* buf, int len);
    int Set(int cmd, int channel, const void* buf, int len);

    QCHELPER::DeviceRecord m_device{};
    QCHELPER::AbilityRecord m_ability{};
    QCHELPER::EncodeRecord m_record{};
    std::map<int, int> m_readResults;
    std::map<int, int> m_readCounts;
    int m_writeResult = 0;
    std::vector<QCHELPER::EncodeRecord> m_writes;
    std::vector<int> m_writeChannels;
};

}  // namespace corvalatest
