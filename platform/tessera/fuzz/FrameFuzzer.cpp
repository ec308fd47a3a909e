// Feeds arbitrary device bytes to one login's connection: the reader's framing, the reply
// matching of a pending request and the event dispatch of the library.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/tessera/TesseraConnection.h"
#include "platform/tessera/TesseraLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 60000) {
        return 0;  // stays within one socket buffer
    }
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        return 0;
    }
    ssize_t n = ::send(sv[1], data, size, MSG_NOSIGNAL);
    ::close(sv[1]);
    if (n != static_cast<ssize_t>(size)) {
        ::close(sv[0]);
        return 0;
    }
    auto& lib = tessera::TesseraLibrary::instance();
    lib.init(nullptr, nullptr);
    auto login = std::make_shared<tessera::Login>();
    login->ip = "127.0.0.1";
    auto conn = tessera::TesseraConnection::adopt(sv[0]);
    login->setConnection(conn);
    int32_t id = lib.addLogin(login);
    // A live stream whose id the input may name (handles count up from the login's).
    auto s = std::make_shared<tessera::Stream>();
    s->loginId = id;
    lib.addStream(s);
    conn->start([id](const tessera::wire::Header& h, const uint8_t* d,
                     size_t len) { tessera::TesseraLibrary::instance().onEvent(id, h, d, len); },
                [id] { tessera::TesseraLibrary::instance().onClosed(id); });
    int32_t status = 0;
    std::string reply;
    conn->request(tessera::wire::kKeepAlive, 0, std::string(), 50, &status, &reply);
    lib.removeLogin(id);
    conn->close();
    lib.cleanup();
    return 0;
}
