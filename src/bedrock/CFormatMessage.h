#pragma once

// CFormatMessage: texts of error codes for JSON-RPC error replies. Codes 1 to
// 19999 are system error codes (the operating system's text); every other
// code is looked up in one process-wide table filled from a message file.
// The table has no lock: it is loaded during start-up, before other threads
// look texts up.

#include <string>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class BEDROCK_API CFormatMessage {
public:
    // Text of a code: for 1..19999 the system's text ("" when unknown); for
    // other codes the table entry, or "???".
    static std::string format(int code);
    // Loads "code = text" lines (blank lines and lines starting with # or !
    // skipped; lines longer than 255 characters are cut) into the table,
    // replacing earlier entries. 0, or -1 when the file cannot be opened.
    static int loadMsgResource(const char* path);
    // Empties the table.
    static void clear();
};

}  // namespace ORLEX
