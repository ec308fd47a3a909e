// Feeds arbitrary device bytes to every reply and event decoder of the library: the first byte
// picks the decoder, the rest is the payload as it came from the peer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tessera/TesseraReplies.h"

using namespace tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t which = data[0];
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    const std::string reply(reinterpret_cast<const char*>(p), n);
    switch (which % 12) {
        case 0: {
            // Into buffers smaller, equal and larger than the answer.
            std::vector<uint8_t> out(n + 1);
            int32_t len = 0;
            replies::copyRecord(reply, out.data(), static_cast<int32_t>(n / 2), &len);
            replies::copyRecord(reply, out.data(), static_cast<int32_t>(n + 1), &len);
            replies::copyRecord(reply, nullptr, 0, nullptr);
            break;
        }
        case 1: {
            uint8_t out[SDK_DISKSTATE_SIZE];
            replies::copyExact(reply, out, sizeof out);
            break;
        }
        case 2: {
            SDK_DEVICEINFO info;
            replies::deviceInfo(reply, &info);
            break;
        }
        case 3: {
            SDK_TIME t;
            replies::time(reply, &t);
            break;
        }
        case 4: {
            std::vector<SDK_FILEINFO> files;
            if (replies::fileList(reply, &files)) {
                for (const auto& f : files) {
                    volatile size_t len = std::string(f.fileName).size();
                    (void)len;
                }
            }
            break;
        }
        case 5:
            replies::streamTotal(reply);
            break;
        case 6: {
            uint8_t locked = 0;
            replies::lockState(reply, &locked);
            break;
        }
        case 7: {
            replies::StreamData d;
            if (replies::streamData(p, n, &d) && d.length > 0) {
                volatile uint8_t last = d.bytes[d.length - 1];
                (void)last;
            }
            uint32_t id = 0;
            replies::streamEnd(p, n, &id);
            break;
        }
        case 8: {
            replies::Alarm a;
            if (replies::alarm(p, n, &a) && a.length > 0) {
                volatile uint8_t last = a.payload[a.length - 1];
                (void)last;
            }
            break;
        }
        case 9: {
            int32_t total = 0, count = 0;
            replies::upgradeProgress(p, n, &total, &count);
            break;
        }
        case 10: {
            uint32_t channel = 0;
            int32_t values[3];
            replies::analysis(p, n, &channel, values);
            break;
        }
        default: {
            // A stream of packets: each decoded with the last video frame's information.
            SDK_FRAMEINFO last{}, info{};
            for (size_t at = 0; at < n; at += 1 + p[at] % 64) {
                if (replies::frameInfo(p + at, n - at, last, &info) && info.mediaType == 0) {
                    last = info;
                }
            }
            break;
        }
    }
    return 0;
}
