#pragma once

// The thermal picture of the main panel's first pane: the device's
// temperature matrix (command 244) as a false-colour picture twice its
// size, kept in memory as BMP bytes, and the overlay drawn over it: the
// measurement rectangles of the first region block in use (command 242)
// and the text lines of the cursor, the statistics and each rectangle's
// highest temperature. UI thread (the panel's timers).

#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CRect.h"

// The sizes the adapter reads the two records at.
constexpr int kTemperatureRecordSize = 49156;
constexpr int kRegionRecordSize = 3848;
// The panel's picture buffers.
constexpr int kThermalBufferSize = 307200;

class KQ410_API CThermalPicture {
public:
    struct Line {
        std::string text;
        int y = 0;  // from the top of the pane
    };
    struct Overlay {
        std::vector<CRect> trackers;  // pane pixels, in list order
        std::vector<CRect> cells;     // each tracker's cell rectangle (inclusive, in the matrix)
        std::vector<Line> lines;      // cursor line, statistics, one per tracker
    };

    // Takes the records as read (returned bytes each) and builds the picture.
    // False (the previous picture kept) when either read failed.
    bool Build(const std::vector<uint8_t>& temperatures, int temperatureBytes,
               const std::vector<uint8_t>& regions, int regionBytes);

    // The matrix's width and height when it can be used: both at least 1 and
    // 4 + 4 x W x H within the bytes read; else false (an empty matrix).
    static bool MatrixSize(const uint8_t* record, int bytes, int* width, int* height);

    bool HasPicture() const { return !m_bmp.empty(); }
    const std::vector<uint8_t>& Bmp() const { return m_bmp; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float Min() const { return m_min; }
    float Max() const { return m_max; }
    float Average() const { return m_average; }
    float Temperature(int column, int row) const;

    // The overlay for a pane of width x height pixels whose title line is
    // titleHeight high, with the cursor at mouse (panel pixels).
    Overlay ComputeOverlay(int width, int height, int titleHeight, POINT mouse) const;

private:
    std::vector<float> m_temperatures;  // W x H, row by row
    std::vector<uint8_t> m_regions;     // the region record as read
    int m_width = 0;
    int m_height = 0;
    float m_min = 0.0F;
    float m_max = 0.0F;
    float m_average = 0.0F;
    std::vector<uint8_t> m_cellColours = std::vector<uint8_t>(kThermalBufferSize);
    std::vector<uint8_t> m_picture = std::vector<uint8_t>(kThermalBufferSize);
    std::vector<uint8_t> m_bmp;
};
