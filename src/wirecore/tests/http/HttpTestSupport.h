#pragma once

// Shared fixture of the HTTP tests: one configuration application, a
// temporary folder with a web root and a database, one HTTP service on a free
// loopback port, and curl/python3 as real peers.

#include <string>

#include "testing/Files.h"

namespace httptest {

struct Reply {
    int code = 0;
    std::string headers;  // raw header block, lower-cased names kept as sent
    std::string body;
};

// The temporary folder of this test program (made once).
const std::string& tempDir();
// The web root inside it.
std::string webRoot();
// Port of the running service.
int port();
// "http://127.0.0.1:<port>".
std::string base();
// Runs a shell command, returns its standard output; *status gets the exit
// status.
std::string run(const std::string& command, int* status = nullptr);
// curl with the given extra arguments and URL (already shell-quoted as
// needed); bounded to 5 s.
Reply curl(const std::string& args);
// A header value of a reply ("" when absent; name case-blind).
std::string header(const Reply& r, const std::string& name);
// Writes a file (folders must exist).
using orlextest::writeFile;
// Sets a configuration key of the running application.
void setConfig(const std::string& key, const std::string& value);

}  // namespace httptest
