#pragma once

// A session of RTSP over WebSocket ("WSP"): the control WebSocket session,
// the data WebSocket session (when one joined) and the sequence text of the
// last WSP request, used in the "seq: " line of replies. The pointers are
// set on event-loop threads and read by the proxy's sweep (module timer), so
// they are atomics. Given up with CDelayDelete::release.

#include "bedrock/CData.h"
#include "wirecore/CDelayDelete.h"
#include "wirecore/WirecoreExport.h"

#include <atomic>
#include <mutex>

namespace ORLEX {
namespace Net {

class CWebSocketSession;
class CWSPSession;

// Interface of the WSP layer.
class WIRECORE_API CWSPSessionListener {
public:
    CWSPSessionListener() = default;
    virtual ~CWSPSessionListener() = default;
    // A WSP session lost its last WebSocket session.
    virtual void onWSPSessionClosed(CWSPSession* session) = 0;
};

class WIRECORE_API CWSPSession : public CDelayDelete {
public:
    CWSPSession();
    ~CWSPSession() override;

    CWebSocketSession* controlSession() const { return m_control.load(); }
    void setControlSession(CWebSocketSession* s) { m_control = s; }
    CWebSocketSession* dataSession() const { return m_data.load(); }
    void setDataSession(CWebSocketSession* s) { m_data = s; }
    // Clears whichever of the two is s.
    void detachSession(CWebSocketSession* s);
    // Copies of the current sequence text (set by the request's thread).
    CData sequence();
    void setSequence(const CData& seq);

private:
    std::atomic<CWebSocketSession*> m_control{nullptr};
    std::atomic<CWebSocketSession*> m_data{nullptr};
    std::mutex m_mutex;
    CData m_sequence;
};

}  // namespace Net
}  // namespace ORLEX
