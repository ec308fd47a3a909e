#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testing/Ports.h"

TEST(Ports, FreeLoopbackPortCanBeBound) {
    for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
        const int port = orlextest::freeLoopbackPort(type);
        ASSERT_GT(port, 0);
        const int fd = ::socket(AF_INET, type, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a))) << port;
        ::close(fd);
    }
    EXPECT_EQ(0, orlextest::freeLoopbackPort(-1));
}
