#pragma once

#include <memory>

#include "framesplit/StreamParser.h"

namespace framesplit {

// MPEG-2 program stream with MPEG-4 Visual video: one frame per pack, from
// the pack header through its first video (E0) or audio (C0) PES packet. A
// key frame spread over several maximum-size PES packets is reassembled.
// Kind 7.
class PSStream : public StreamParser {
public:
    static constexpr size_t kReassemblySize = 204800;
    static constexpr uint32_t kSplitPesLength = 65532;

    explicit PSStream(uint8_t* workBuffer);
    bool isStartCode(uint32_t window) const override;
    Header parseHeader() override;
    bool checkNext(DH_FRAME_INFO& rec) override;
    int reset(int mode) override;

protected:
    void onDrop() override { m_resumeValid = false; }

private:
    bool checkContinuation(DH_FRAME_INFO& rec);
    void checkKeyFrame(DH_FRAME_INFO& rec);
    // The split frame does not fit the reassembly buffer: rec and, while
    // moreToCome, every later piece of the frame are reported as non-frames.
    void abandonSplit(DH_FRAME_INFO& rec, bool moreToCome);

    std::unique_ptr<uint8_t[]> m_reasm;
    size_t m_assembled = 0;
    bool m_split = false;         // the current key frame continues in more PES packets
    bool m_continuation = false;  // pieces of a split frame are being collected
    bool m_dropping = false;      // ... of one too large to keep: they are passed over
    int32_t m_savedWidth = 0, m_savedHeight = 0, m_savedRate = 0;
    // PES packet of the frame between parseHeader and checkNext.
    size_t m_pesOffset = 0;  // from the record's header to the byte behind the PES start code
    uint32_t m_pesLength = 0;
    // Where the search behind a pack header stopped when its packet was not
    // complete yet: the retry (the kept bytes, moved to the buffer start)
    // goes on from there, so a pack fed in tiny pieces costs linear time.
    bool m_resumeValid = false;
    size_t m_resumeAt = 0;
    bool m_resumeKey = false;
};

}  // namespace framesplit
