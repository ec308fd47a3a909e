// Writes a small seed corpus for the packet fuzzer into the folder given.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "camclient/QELSdkCodec.h"

using namespace QELSDK;

static void put(const std::string& dir, const char* name, const void* data, size_t n) {
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(data, 1, n, f);
    std::fclose(f);
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    std::string dir = argv[1];
    NETMSGPACKET search = makeSearchRequest(3);
    put(dir, "search", &search, sizeof search);
    NETMSGPACKET reply = search;
    reply.head.type = kTypeSearchRep;
    std::memcpy(reply.head.payload + 132, "SN-0123456789ab", 15);
    put(dir, "reply", &reply, sizeof reply);
    std::vector<char> v1(160, 0), v2(204, 0);
    std::memcpy(v1.data(), kProbeV1, 20);
    std::memcpy(v2.data(), kProbeV2, 20);
    put(dir, "text-v1", v1.data(), v1.size());
    put(dir, "text-v2", v2.data(), v2.size());
    put(dir, "path", "C:\\fw\\dir/cam.bin", 17);
    return 0;
}
