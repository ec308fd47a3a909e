#pragma once

// The picture colour dialog (dialog 229) of the encoding page: brightness,
// contrast, saturation, hue, gain, sharpness, aperture and a colour type
// with the device's presets, for the two colour periods of one channel (the
// operator edits period 1; the period controls stay hidden). The page fills
// the periods from its channel record and colour schedule record
// (LoadPeriods), runs the dialog and on IDOK copies them back
// (StorePeriods). The presets (command 424) are offered only once they were
// read. UI thread only.

#include <array>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/media/EncodingRecords.h"
#include "platform/mfc/Mfc.h"

struct KQ410_API ColourPeriod {
    uint8_t brightness = 0;
    uint8_t contrast = 0;
    uint8_t saturation = 0;
    uint8_t hue = 0;
    uint8_t gainEnable = 0;
    uint8_t gain = 0;
    uint8_t aperture = 0;
    uint32_t sharpness = 0;  // the schedule record's words, kept whole
    uint32_t type = 0;
    std::array<uint8_t, 28> section{};  // i32 enable, start h m s, end h m s
};

class KQ410_API CDlgCodeCfgColor : public CDialog {
public:
    static constexpr UINT IDD = 229;
    static constexpr uint32_t kCmdPresets = 424;
    static constexpr size_t kPresetsSize = 196;
    static constexpr int kPresets = 5;
    static constexpr int kCustomType = 5;
    enum Control {
        kBrightness = 1103,  // sliders 1103..1109, labels 1194..1200
        kContrast = 1104,
        kSaturation = 1105,
        kHue = 1106,
        kGain = 1107,
        kSharpness = 1108,
        kAperture = 1109,
        kFirstValueLabel = 1194,
        kType = 305,
        kTypeLabel = 304,
        kGainCheck = 391,
        kSectionEnable = 585,
        kStart = 1246,
        kEnd = 1250,
        kPeriod = 1247,
    };

    explicit CDlgCodeCfgColor(CWnd* parent = nullptr);

    IPageControl* m_control = nullptr;
    int m_login = 0;
    std::array<ColourPeriod, 2> m_periods{};

    // The periods from the channel record's colour blocks and, when given,
    // the colour schedule record (sharpness and colour type).
    static std::array<ColourPeriod, 2> LoadPeriods(media::ConstSpan channelRecord,
                                                   const media::ConstSpan* schedule);
    // Back: colour bytes, aperture and time section into the colour blocks,
    // sharpness and colour type into the schedule record (other bytes kept).
    static void StorePeriods(const std::array<ColourPeriod, 2>& periods, media::Span channelRecord,
                             media::Span schedule);

    bool PresetsRead() const { return m_presetsRead; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowPeriod();
    void ReadPeriod();
    void ShowLabels();
    void OnTypeChanged();
    void OnPeriodChanged();

    std::array<uint8_t, kPresetsSize> m_presets{};
    bool m_presetsRead = false;
    int m_period = 0;
    bool m_filling = false;
};
