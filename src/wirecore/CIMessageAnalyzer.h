#pragma once

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// Framing interface: tells a connection's reader where the next complete
// message lies in its unread bytes. Analyzers are shared by all connections
// on all threads unless newInstance hands out fresh objects.
class WIRECORE_API CIMessageAnalyzer {
public:
    // A skip of REFUSED (with a false result) means the bytes can never be
    // framed safely (conflicting or bad Content-Length, overlong line or
    // header, too many header lines): the transport closes the connection.
    static const unsigned REFUSED = 0xFFFFFFFFu;

    virtual ~CIMessageAnalyzer();
    // The analyzer a new user should use: this object or a fresh one.
    virtual CIMessageAnalyzer* newInstance() = 0;
    // data: first unread byte, len bytes available; the caller zeroes the
    // outputs. True: a message begins skip bytes after data and is
    // headerLen + bodyLen bytes long (not necessarily all present yet).
    // False: no boundary known yet; the first skip bytes may be dropped
    // (skip REFUSED: see above).
    virtual bool findHeader(const char* data, unsigned len, unsigned& skip, unsigned& headerLen,
                            unsigned& bodyLen) = 0;
    // The user is done with the object newInstance gave it.
    virtual void release() = 0;
};

// Registers an analyzer under a protocol name; -1 for a null argument or when
// the name already has an analyzer whose newInstance gives non-null, else 0.
// The analyzer lives until the process ends. Not locked: called at library
// load, before any connection exists.
WIRECORE_API int registerMsgAnalyzer(const char* name, CIMessageAnalyzer* analyzer);
// newInstance of the analyzer registered under exactly that name ("HTTP",
// "SIP", "RTSP"), or null for a null or unknown name.
WIRECORE_API CIMessageAnalyzer* GetMessageAnalyzer(const char* name);

}  // namespace Net
}  // namespace ORLEX
