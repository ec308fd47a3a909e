#include "wirecore/CZMQMessage.h"

#include <cctype>
#include <string>

#include "wirecore/CZMQSocketBase.h"

namespace ORLEX {
namespace Net {

bool CZMQMsgHeader::parse(const char* data, int length) {
    type = kNone;
    id = 0;
    if (data == nullptr || length <= 0) {
        return false;
    }
    std::string typeText;
    int pos = 0;
    while (pos < length) {
        while (pos < length && (data[pos] == '\r' || data[pos] == '\n')) {
            ++pos;
        }
        const int start = pos;
        while (pos < length && data[pos] != '\r' && data[pos] != '\n') {
            ++pos;
        }
        const std::string line(data + start, static_cast<size_t>(pos - start));
        if (line.empty()) {
            continue;
        }
        if (line[0] == 't') {
            typeText = line.size() > 2 ? line.substr(2) : std::string();
        } else if (line[0] == 'i') {
            for (size_t i = 2; i < line.size(); ++i) {
                if (line[i] >= '0' && line[i] <= '9') {
                    // Wraps like the unsigned arithmetic of a long id line.
                    id = static_cast<int>(static_cast<unsigned>(id) * 10u +
                                          static_cast<unsigned>(line[i] - '0'));
                }
            }
        }
    }
    for (char& c : typeText) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (typeText == "req") {
        type = kRequest;
    } else if (typeText == "rep") {
        type = kReply;
    }
    return true;
}

int CZMQMessage::reply(const char* text, int length) const {
    return sendMQResponse(socket, identity, id, text, length);
}

int sendMQResponse(CZMQSocketBase* socket, const CData& identity, int id, const char* text,
                   int length) {
    if (socket == nullptr) {
        return -1;
    }
    return socket->sendReply(id, text, length, identity);
}

}  // namespace Net
}  // namespace ORLEX
