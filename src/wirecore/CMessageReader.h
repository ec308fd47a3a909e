#pragma once

#include "wirecore/WirecoreExport.h"

#include <cstdint>

class ACE_Message_Block;

namespace ORLEX {
namespace Net {

class CIMessageAnalyzer;

// Cuts a connection's received bytes into messages with its analyzer and
// hands each complete message, in one piece, to the callback. One per
// connection, called on that connection's event-loop thread; no lock.
class WIRECORE_API CMessageReader {
public:
    // Called with one whole message; the bytes are valid only during the call.
    typedef void (*MsgCallback)(const char* data, int len, void* user);

    CMessageReader();
    // Releases the analyzer.
    virtual ~CMessageReader();
    CMessageReader(const CMessageReader&) = delete;
    CMessageReader& operator=(const CMessageReader&) = delete;

    // Stores the callback (may be null) and the pointer passed back to it.
    virtual void setMsgCallback(MsgCallback callback, void* user);
    // Stores the analyzer (not owned; released by the destructor).
    void setAnalyzer(CIMessageAnalyzer* analyzer);

    // Delivers every complete message between the block's read and write
    // pointers, then moves the unread rest to the block's base. Returns 0, or
    // -1 when the analyzer refused the stream (or answered a boundary that
    // cannot be): the unread bytes are dropped and the transport must close
    // the connection; every later call answers -1 too.
    int readMessages(ACE_Message_Block& block);

    int messageCount() const { return static_cast<int>(m_messageCount); }
    int resyncCount() const { return static_cast<int>(m_resyncCount); }
    uint32_t totalConsumed() const { return m_totalConsumed; }
    // Unread bytes at the start of the last readMessages, and bytes it consumed.
    uint32_t lengthAtStart() const { return m_lengthAtStart; }
    uint32_t lastConsumed() const { return m_lastConsumed; }
    bool refused() const { return m_refused; }

private:
    void deliver(ACE_Message_Block& block, uint32_t n);
    int refuse(ACE_Message_Block& block);

    void* m_user = nullptr;
    MsgCallback m_callback = nullptr;
    CIMessageAnalyzer* m_analyzer = nullptr;
    uint32_t m_pendingHeaderLen = 0;
    uint32_t m_pendingBodyLen = 0;
    uint32_t m_resyncCount = 0;
    uint32_t m_messageCount = 0;
    uint32_t m_lengthAtStart = 0;
    uint32_t m_lastConsumed = 0;
    uint32_t m_totalConsumed = 0;
    bool m_refused = false;
};

}  // namespace Net
}  // namespace ORLEX
