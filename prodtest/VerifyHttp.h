#pragma once

// One request of the verification clients: a URL-encoded form to an
// endpoint URL over HTTP or HTTPS, HTTP/1.0, the connection closed after the
// reply (VerifyReplies.h reads the reply).
//
// TLS: every HTTPS request builds its own client context that verifies the
// server's chain (the system's CAs, or the PEM file the settings name) and
// its host name; nothing process-wide is installed. Bodies, fields, headers
// and cookies are never logged: a debug line names the method, the path
// and the status. UI thread (the requests block their caller).

#include <string>
#include <utility>
#include <vector>

namespace QCHELPER {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// How the requests of one operation reach their service.
struct VerifyConnection {
    std::string caFile;  // PEM file of the trusted CAs; empty: the system's store
    int timeoutMs = 0;   // connection, send and receive time-out each; 0: Poco's defaults
};

struct VerifyRequest {
    std::string url;         // the configured endpoint URL; only its path is requested
    bool post = true;        // POST: fields in the body; GET: fields as the query
    bool httpsOnly = false;  // a URL whose scheme is not https is refused
    FormFields fields;       // names and values (ANSI code page), in this order
    FormFields headers;      // further header fields
    FormFields cookies;      // sent as one Cookie header
};

struct VerifyReply {
    bool ok = false;        // status 200 and the body read
    int status = 0;         // the HTTP status; 0 when no reply came
    std::string body;       // status 200: the whole body
    std::string errorText;  // !ok: the text the failure box shows after its own
};

// The largest body read; a longer one fails as an invalid reply.
constexpr size_t kMaxVerifyReplyBytes = 1 << 20;

// Sends request and reads the reply. Never throws: an empty or invalid URL,
// a network or TLS error, a time-out and a status other than 200
// ("HTTPStatus:<status>") come back as !ok with their text.
VerifyReply SendVerifyRequest(const VerifyRequest& request, const VerifyConnection& connection);

// The texts of the failures of this unit (language file section configuration).
std::string VerifyNoUrlText();
std::string VerifyBadUrlText();
// The invalid-reply text, with what was wrong (a member's name, "JSON").
std::string VerifyBadReplyText(const std::string& what);

// SendVerifyRequest, then the reply read by read (VerifyReplies.h). A
// failed request gives its errorText; an invalid reply gets the
// invalid-reply text after what read put there.
template <typename Result>
Result ExchangeVerifyRequest(const VerifyRequest& request, const VerifyConnection& connection,
                             Result (*read)(const std::string& body)) {
    VerifyReply reply = SendVerifyRequest(request, connection);
    Result result;
    if (!reply.ok) {
        result.errorText = reply.errorText;
        return result;
    }
    result = read(reply.body);
    if (!result.invalid.empty()) {
        result.errorText += VerifyBadReplyText(result.invalid);
    }
    return result;
}

}  // namespace QCHELPER
