#include "playcore/SnapshotWriter.h"

#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "bedrock/ByteOrder.h"

namespace playcore {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

bool writeBmp(FILE* f, const std::vector<uint8_t>& bgr, int width, int height) {
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t image = row * static_cast<uint32_t>(height);
    uint8_t head[54] = {'B', 'M'};
    using namespace ORLEX::Bytes;
    storeLE32(head + 2, 54 + image);  // file size
    storeLE32(head + 10, 54);         // pixel data offset
    storeLE32(head + 14, 40);         // BITMAPINFOHEADER
    storeLE32(head + 18, static_cast<uint32_t>(width));
    storeLE32(head + 22, static_cast<uint32_t>(height));  // positive: rows bottom up
    storeLE16(head + 26, 1);
    storeLE16(head + 28, 24);
    storeLE32(head + 34, image);
    storeLE32(head + 38, 2835);  // 72 dpi
    storeLE32(head + 42, 2835);
    if (std::fwrite(head, 1, sizeof head, f) != sizeof head) {
        return false;
    }
    std::vector<uint8_t> line(row, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* src = bgr.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        std::copy(src, src + static_cast<size_t>(width) * 3, line.begin());
        if (std::fwrite(line.data(), 1, row, f) != row) {
            return false;
        }
    }
    return true;
}

bool writeJpeg(FILE* f, const std::vector<uint8_t>& bgr, int width, int height) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW rowPtr = const_cast<uint8_t*>(bgr.data()) +
                          static_cast<size_t>(c.next_scanline) * static_cast<size_t>(width) * 3;
        jpeg_write_scanlines(&c, &rowPtr, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::ferror(f) == 0;
}

}  // namespace

bool writeSnapshot(const std::string& path, SnapshotFormat format, const std::vector<uint8_t>& bgr,
                   int width, int height) {
    if (width <= 0 || height <= 0 ||
        bgr.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        return false;
    }
    File f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        return false;
    }
    bool ok = format == SnapshotFormat::Bmp ? writeBmp(f.get(), bgr, width, height)
                                            : writeJpeg(f.get(), bgr, width, height);
    return std::fclose(f.release()) == 0 && ok;
}

}  // namespace playcore
