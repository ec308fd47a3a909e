#pragma once

#include "wirecore/CTCPConnection.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// A connection made by a listening server for an accepted socket.
class WIRECORE_API CTCPServerConnection : public CTCPConnection {
public:
    CTCPServerConnection();
    ~CTCPServerConnection() override;
    void onTimer(const ACE_Time_Value& t) override;
    // Establish (enters the table), then OnAccept, whose non-null result
    // becomes the callback.
    void onEstablish() override;
};

}  // namespace Net
}  // namespace ORLEX
