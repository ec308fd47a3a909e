#pragma once

#include "bedrock/CData.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ORLEX {
namespace Net {

// Kind of a text message's start line.
enum EP_TYPE : int32_t { EP_UNKNOWN = 0, EP_REQUEST = 1, EP_RESPONSE = 2 };

// The method and version tables of one protocol (HTTP, RTSP or SIP), in
// insertion order; classifies a start line. No lock: one thread at a time.
class WIRECORE_API CMessageUtil {
public:
    CMessageUtil();
    virtual ~CMessageUtil();

    void addSupportMethod(const std::string& method);
    // Appends every method, in order (the vector is not emptied first).
    void getSupportMethods(std::vector<std::string>& out) const;
    // Exact, case-sensitive membership.
    bool isMethodSupport(const std::string& method) const;
    void addProtocolVersion(const std::string& version);
    // Appends every version, in order.
    void getAllVersion(std::vector<std::string>& out) const;
    // Empties both tables.
    void reset();
    // EP_REQUEST when the line begins with a method (byte-exact prefix, list
    // order), else EP_RESPONSE when it begins with a version, else EP_UNKNOWN.
    EP_TYPE parse(const CData& line) const;

    // Each empties both tables, then fills those of one protocol.
    void enableHttpProtocol();
    void enableRTSPProtocol();
    void enableSIPProtocol();

private:
    std::vector<std::string> m_methods;
    std::vector<std::string> m_versions;
};

}  // namespace Net
}  // namespace ORLEX
