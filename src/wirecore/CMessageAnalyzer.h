#pragma once

#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// Text framing of HTTP, RTSP and SIP: a header block ended by an empty line
// (CR LF CR LF), then a body of Content-Length bytes. Stateless: one object
// serves every connection; newInstance returns itself, release does nothing.
//
// The header lines are read as the message model reads them (lines end at LF,
// a CR before it dropped; spaces trimmed; name before the first ':'; every
// name that begins with "Content-Length", case-blind, counts), so framing and
// model always agree on the body. What they could disagree on is refused:
// Content-Length values that differ, one that is not a plain decimal number
// of at most 2147483647, a header block ended by bare line feeds, more than
// MAX_HEADER_COUNT header lines, a line longer than MAX_LINE_LENGTH or a
// header block longer than MAX_HEADER_LENGTH (both counted with line ends).
class WIRECORE_API CMessageAnalyzer : public CIMessageAnalyzer {
public:
    static const unsigned MAX_LINE_LENGTH = 8192;
    static const unsigned MAX_HEADER_LENGTH = 65536;
    static const int MAX_HEADER_COUNT = 100;

    ~CMessageAnalyzer() override;
    CIMessageAnalyzer* newInstance() override;
    // True with skip 0, headerLen up to and including the empty line and
    // bodyLen the Content-Length (0 when none); false while incomplete
    // (nothing to skip); false with skip REFUSED as described above.
    bool findHeader(const char* data, unsigned len, unsigned& skip, unsigned& headerLen,
                    unsigned& bodyLen) override;
    void release() override;

    // The text framing itself, for analyzers that build on it.
    static bool frameText(const char* data, unsigned len, unsigned& skip, unsigned& headerLen,
                          unsigned& bodyLen);
};

}  // namespace Net
}  // namespace ORLEX
