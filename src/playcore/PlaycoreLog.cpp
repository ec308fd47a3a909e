#include "playcore/PlaycoreLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace playcore {

void logLine(const std::string& line) {
    int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        return;
    }
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(7000);
    dest.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(sock, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
           reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    close(sock);
}

}  // namespace playcore
