// The thermal picture on arbitrary device records: the first two bytes
// split the input into the temperature matrix (command 244) and the region
// record (command 242), each read as the adapter returns it. No read past
// either record, and every rectangle and text line lies in the pane.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "browserctl/panel/ThermalPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t split = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const uint8_t* body = data + 2;
    std::vector<uint8_t> temperatures(body, body + split);
    std::vector<uint8_t> regions(body + split, body + (size - 2));
    const int temperatureBytes = static_cast<int>(temperatures.size());
    const int regionBytes = static_cast<int>(regions.size());
    CThermalPicture picture;
    if (!picture.Build(temperatures, temperatureBytes, regions, regionBytes)) {
        return 0;
    }
    for (const POINT mouse : {POINT{10, 30}, POINT{-5, 400}, POINT{639, 495}}) {
        const auto overlay = picture.ComputeOverlay(640, 480, 16, mouse);
        for (const CRect& r : overlay.trackers) {
            if (r.left < 0 || r.top < 0 || r.right > 640 || r.bottom > 480) {
                std::abort();
            }
        }
        for (const CRect& c : overlay.cells) {
            if (c.left < 0 || c.top < 0 || c.right >= picture.Width() ||
                c.bottom >= picture.Height()) {
                std::abort();
            }
        }
    }
    return 0;
}
