#pragma once

#include <cstddef>
#include <cstdint>

#include "framesplit/CFrameList.h"
#include "framesplit/DhFrameInfo.h"

namespace framesplit {

// Base of every format parser: the slicing engine. It scans input pieces of
// any size for the format's start codes with a 32-bit window, lets the format
// parse the header, waits for frames that run across pieces (kept in the
// holder's work buffer), checks that a start code follows each frame and
// queues one record per frame, in stream order. Frames that lie whole inside
// one piece are reported in place. Not thread safe; one thread per parser.
class StreamParser {
public:
    // Most bytes the parser keeps in the work buffer (the rest of the buffer
    // belongs to the holder).
    static constexpr size_t kHoldLimit = 1638400;
    // A frame announcing this many bytes beyond the piece is given up.
    static constexpr uint32_t kSpanLimit = 819200;
    // inputData's answer for a piece it did not take (feed it in smaller pieces).
    static constexpr int kNotTaken = -2;

    // What parseHeader found behind the start code in the window.
    enum class Header {
        Incomplete,  // header not complete in the bytes at hand: keep them, retry later
        Reject,      // not a usable header: scanning goes on behind the start code
        Parsed,      // m_pending set, m_need set, read position behind the header
    };

    // workBuffer: the holder's buffer, at least kHoldLimit bytes, borrowed.
    explicit StreamParser(uint8_t* workBuffer);
    virtual ~StreamParser() = default;
    StreamParser(const StreamParser&) = delete;
    StreamParser& operator=(const StreamParser&) = delete;

    // Whether the window holds one of the format's frame start codes.
    virtual bool isStartCode(uint32_t window) const = 0;
    // Called with the read position just behind the start code; m_avail
    // counts the bytes from there.
    virtual Header parseHeader() = 0;
    // Called with the read position at the first byte after the frame of rec,
    // whose bytes are all present and contiguous. false: no start code follows.
    virtual bool checkNext(DH_FRAME_INFO& rec) = 0;

    // Slices one input piece; -1 for a null piece or length <= 0, else 0.
    // Frames queued by the previous call and not fetched are dropped first.
    // kNotTaken: the piece and the held bytes would pass kHoldLimit; both are
    // dropped (an unfinished frame with them) and slicing starts over.
    virtual int inputData(const uint8_t* piece, int32_t length);
    // Oldest queued frame (given back to the free list at once), or null.
    virtual DH_FRAME_INFO* getNextFrame();
    // Drops queued frames up to the next key frame and returns it, or null.
    virtual DH_FRAME_INFO* getNextKeyFrame();
    // Mode 2: nothing; otherwise back to the initial state. Returns 0.
    virtual int reset(int mode);

    // Bytes kept for the next call (tests and measurements).
    size_t heldBytes() const { return m_held; }

protected:
    // Runs at the start of every inputData, after unfetched frames are dropped.
    virtual void beginInput() {}
    // Runs when held input is dropped (hold limit): no held bytes remain.
    virtual void onDrop() {}

    // The common next-start-code check: reads up to four bytes and fails as
    // soon as they are not the beginning of one of codes[0..n); succeeds on a
    // full match (the window then holds it) or when the bytes run out.
    bool checkNextCommon(const uint32_t* codes, size_t n);

    // The start code in the window lies just before the read position.
    const uint8_t* startCode() const { return m_pos - 4; }
    void consume(size_t n) {
        m_pos += n;
        m_avail -= n;
    }
    // Takes a record and makes it the pending frame with need bytes to come.
    DH_FRAME_INFO* beginFrame(uint32_t need);
    // The same for a frame of len data bytes behind a header of hdr bytes at
    // s; fills the record's header, data and length fields.
    DH_FRAME_INFO* beginFrame(const uint8_t* s, size_t hdr, uint32_t len);
    // Fills the date fields from a frame date word; the local-time conversion
    // of the previous word is reused (frames of one second share it).
    void setDate(DH_FRAME_INFO& rec, uint32_t dateWord);

    CFrameList<DH_FRAME_INFO> m_frames;
    DH_FRAME_INFO* m_pending = nullptr;
    DH_FRAME_INFO* m_lastReturned = nullptr;
    uint8_t* const m_base;
    const uint8_t* m_pos;
    uint32_t m_window = 0;
    uint32_t m_need = 0;
    size_t m_held = 0;
    size_t m_avail = 0;
    uint32_t m_lastSeq = 0;
    uint8_t m_formatState[2] = {0, 0};
    // Set by parseHeader: the pending frame is delivered as failed
    // (dataLength 0) whatever follows it.
    bool m_failFrame = false;

private:
    void shiftByte() {
        m_window = m_window << 8 | *m_pos++;
        --m_avail;
        if (m_winBytes < 4) {
            ++m_winBytes;
        }
    }
    void resetWindow() {
        m_window = 0xFFFFFFFFu;
        m_winBytes = 0;
    }
    bool windowHasStartCode() const { return m_winBytes == 4 && isStartCode(m_window); }
    void scan();
    // Keeps [from, from + n) of the current region for the next call.
    void keep(const uint8_t* from, size_t n);
    void keepRest() { keep(m_pos - m_winBytes, m_winBytes + m_avail); }
    void queue(DH_FRAME_INFO* rec, const uint8_t* lo, const uint8_t* frameEnd);
    bool m_failThis = false;  // m_failFrame of the pending frame
    bool m_haveDate = false;
    uint32_t m_dateWord = 0;
    int32_t m_dateSeconds = 0;
    void dropAll();

    // Real stream bytes in the window; a region change empties it, so a start
    // code in the window always lies in the four bytes before m_pos.
    int m_winBytes = 0;
    bool m_inBuffer = false;  // the current region is the work buffer
    size_t m_live = 0;        // work-buffer bytes that queued frames use
    const uint8_t* m_regionLo = nullptr;
};

}  // namespace framesplit
