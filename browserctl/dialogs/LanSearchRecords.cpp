#include "browserctl/dialogs/LanSearchRecords.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace lansearch {

namespace {

std::string Dotted(const uint8_t* p) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", p[0], p[1], p[2], p[3]);
    return text;
}

// The value after key up to the next "\r\n" (or the end); false when the key is missing.
bool Value(const std::string& reply, const char* key, std::string* out) {
    const size_t at = reply.find(key);
    if (at == std::string::npos) {
        return false;
    }
    const size_t from = at + std::strlen(key);
    const size_t end = reply.find("\r\n", from);
    *out = reply.substr(from, end == std::string::npos ? std::string::npos : end - from);
    return true;
}

// A decimal port of at most five digits at the start of text; def otherwise.
int PortOf(const std::string& text, size_t from, int def) {
    int value = 0;
    size_t digits = 0;
    while (from + digits < text.size() && digits < 5 && text[from + digits] >= '0' &&
           text[from + digits] <= '9') {
        value = value * 10 + (text[from + digits] - '0');
        ++digits;
    }
    return digits == 0 ? def : value;
}

}  // namespace

void PutText(char* field, size_t size, const std::string& text) {
    if (size == 0) {
        return;
    }
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

bool ParseBroadcastReply(const uint8_t* data, size_t size, SearchRecord* out) {
    if (data == nullptr || size != kBroadcastReplySize ||
        ::strncasecmp(reinterpret_cast<const char*>(data), kProbeText, 4) != 0) {
        return false;
    }
    SearchRecord r{};
    r.kind = kBroadcast;
    const auto* name = reinterpret_cast<const char*>(data + 24);
    PutText(r.name, sizeof r.name,
            std::string(name, ::strnlen(name, std::min<size_t>(127, size - 24))));
    const uint8_t* m = data + 110;
    char mac[32];
    std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", m[0], m[1], m[2], m[3], m[4],
                  m[5]);
    PutText(r.mac, sizeof r.mac, mac);
    PutText(r.address, sizeof r.address, Dotted(data + 124));
    PutText(r.mask, sizeof r.mask, Dotted(data + 128));
    PutText(r.gateway, sizeof r.gateway, Dotted(data + 132));
    r.port = ORLEX::Bytes::loadLE16(data + 144);
    *out = r;
    return true;
}

std::string HdsRequest(const std::string& clientId) {
    return "SEARCH * HDS/1.0\r\nCSeq:1\r\nClient-ID:" + clientId +
           "\r\nAccept-Type:text/HDP\r\nContent-Length:0\r\n\r\n\r\n";
}

bool ParseHdsReply(const std::string& reply, const std::string& clientId, SearchRecord* out) {
    if (reply.find("HDS/1.0 200 OK") == std::string::npos ||
        reply.find("Client-ID:" + clientId) == std::string::npos) {
        return false;
    }
    SearchRecord r{};
    r.kind = kHds;
    std::string v;
    if (Value(reply, "Device-Name=", &v)) {
        PutText(r.name, sizeof r.name, v);
    }
    if (Value(reply, "IP=", &v)) {
        PutText(r.address, sizeof r.address, v);
    }
    if (Value(reply, "MASK=", &v)) {
        PutText(r.mask, sizeof r.mask, v);
    }
    if (Value(reply, "MAC=", &v)) {
        std::replace(v.begin(), v.end(), ':', '-');
        PutText(r.mac, sizeof r.mac, v);
    }
    if (Value(reply, "Gateway=", &v)) {
        PutText(r.gateway, sizeof r.gateway, v);
    }
    if (Value(reply, "Http-Port=", &v)) {
        r.port = PortOf(v, 0, 0);
    }
    if (Value(reply, "Device-ID=", &v)) {
        PutText(r.deviceId, sizeof r.deviceId, v);
    }
    *out = r;
    return true;
}

std::string WsdProbe(const std::string& uuid) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
           "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
           "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\">"
           "<s:Header>"
           "<a:Action s:mustUnderstand=\"1\">"
           "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</a:Action>"
           "<a:MessageID>uuid:" +
           uuid +
           "</a:MessageID>"
           "<a:ReplyTo><a:Address>"
           "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous"
           "</a:Address></a:ReplyTo>"
           "<a:To s:mustUnderstand=\"1\">urn:schemas-xmlsoap-org:ws:2005:04:discovery</a:To>"
           "</s:Header>"
           "<s:Body><d:Probe><d:Types>dn:NetworkVideoTransmitter</d:Types><d:Scopes />"
           "</d:Probe></s:Body>"
           "</s:Envelope>\r\n";
}

bool ExtractXAddrs(const std::string& reply, ServiceAddress* out) {
    size_t at = 0;
    while ((at = reply.find("XAddrs>", at)) != std::string::npos) {
        // Only opening tags: "<XAddrs>" or "<prefix:XAddrs>", never "</...XAddrs>".
        const size_t tag = reply.rfind('<', at);
        at += 7;
        if (tag == std::string::npos || reply.compare(tag, 2, "</") == 0) {
            continue;
        }
        const size_t end = reply.find("</", at);
        if (end == std::string::npos) {
            return false;
        }
        const std::string value = reply.substr(at, end - at);
        const size_t start = value.find_first_not_of(" \t\r\n");
        if (start == std::string::npos || value.compare(start, 7, "http://") != 0) {
            continue;
        }
        const size_t host = start + 7;
        const size_t hostEnd = value.find_first_of(":/ \t\r\n", host);
        ServiceAddress a;
        a.host =
            value.substr(host, hostEnd == std::string::npos ? std::string::npos : hostEnd - host);
        size_t rest = hostEnd;
        if (rest != std::string::npos && value[rest] == ':') {
            a.port = PortOf(value, rest + 1, 80);
            rest = value.find_first_of("/ \t\r\n", rest + 1);
        }
        if (rest != std::string::npos && value[rest] == '/') {
            const size_t pathEnd = value.find_first_of(" \t\r\n", rest + 1);
            a.path = value.substr(
                rest + 1, pathEnd == std::string::npos ? std::string::npos : pathEnd - rest - 1);
        }
        if (a.host.empty()) {
            continue;
        }
        *out = a;
        return true;
    }
    return false;
}

bool ParseWsdReply(const std::string& reply, bool requireUuid, const std::string& uuid,
                   SearchRecord* out) {
    if (reply.find("ProbeMatches") == std::string::npos ||
        reply.find("Envelope") == std::string::npos) {
        return false;
    }
    if (requireUuid && reply.find(uuid) == std::string::npos) {
        return false;
    }
    ServiceAddress a;
    if (!ExtractXAddrs(reply, &a)) {
        return false;
    }
    SearchRecord r{};
    r.kind = kWsDiscovery;
    PutText(r.name, sizeof r.name, "--");
    PutText(r.mac, sizeof r.mac, "--");
    PutText(r.address, sizeof r.address, a.host);
    r.port = a.port;
    PutText(r.servicePath, sizeof r.servicePath, a.path);
    *out = r;
    return true;
}

}  // namespace lansearch
