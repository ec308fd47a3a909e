#pragma once

// The video-analysis region editor (dialog 423): up to 16 lines and
// rectangles of four kinds drawn over a snapshot of one channel, kept in the
// channel's 128-byte region block. The block's entries are in units of 4
// pixels of a 704 x 576 picture; the canvas is the rectangle of the hidden
// frame 1183, and shapes are the trackers of the canvas. The caller sets the
// control, login, channel and block, runs the editor modally and on IDOK
// takes the block back. The editor reads and writes nothing of the device.
// UI thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CTrackerCtrl.h"
#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "platform/mfc/Mfc.h"

namespace pages::analysis {

constexpr int kSuvaRegionsSize = 128;
constexpr int kSuvaEntriesOffset = 4;
constexpr int kSuvaEntryCount = 16;
constexpr int kSuvaEntrySize = 5;
constexpr int kSuvaGridWidth = 704;
constexpr int kSuvaGridHeight = 576;

// Region kinds; 0 is an empty entry.
enum SuvaKind : uint8_t {
    kSuvaEmpty = 0,
    kSuvaTRect = 1,
    kSuvaBRect = 2,
    kSuvaTLine = 3,
    kSuvaBLine = 4
};

struct SuvaEntry {
    uint8_t kind = 0;
    uint8_t x1 = 0;
    uint8_t y1 = 0;
    uint8_t x2 = 0;
    uint8_t y2 = 0;
};

// SDK_SUVA_REGIONS: the entries at 4..83; bytes 0..3 and 84..127 are the
// device's and pass through unchanged.
struct KQ410_API SDK_SUVA_REGIONS {
    std::array<uint8_t, kSuvaRegionsSize> bytes{};

    SuvaEntry Entry(int index) const;
    void SetEntry(int index, const SuvaEntry& entry);
};

// Kinds 1 and 3 red, 2 and 4 blue.
KQ410_API COLORREF SuvaKindColour(int kind);

// A shape on the canvas: a rectangle, or a line from (left, top) to (right, bottom).
struct SuvaShape {
    int kind = 0;
    RECT rect{0, 0, 0, 0};
};

// The shapes of the entries on canvas (client pixels), up to the first
// empty entry, each inside the canvas; entries that make no shape are
// cleared in regions.
KQ410_API std::vector<SuvaShape> SuvaShapesOf(SDK_SUVA_REGIONS& regions, const RECT& canvas);
// The entries of up to 16 shapes in order, each value inside the grid; the
// entries after the last shape empty (0, 255, 255, 255, 255).
KQ410_API void StoreSuvaShapes(SDK_SUVA_REGIONS& regions, const std::vector<SuvaShape>& shapes,
                               const RECT& canvas);

}  // namespace pages::analysis

class KQ410_API CDlgCfgSUVA : public CDlgCfgBase {
public:
    static constexpr UINT IDD = 423;
    static constexpr int kMaxShapes = pages::analysis::kSuvaEntryCount;
    static constexpr int kMinShapePixels = 20;  // a new shape must exceed this in width or height
    static constexpr COLORREF kRed = 0x0000FF;
    static constexpr COLORREF kBlue = 0xFF0000;
    static constexpr COLORREF kFrameGrey = 0x646464;

    enum Control {
        kCanvas = 1183,
        kSelect = 1182,
        kTLine = 1181,
        kBLine = 1185,
        kTRect = 1107,
        kBRect = 1108,
        kRedSwatch1 = 1186,
        kRedSwatch2 = 1188,
        kBlueSwatch1 = 1187,
        kBlueSwatch2 = 1189,
        kClear = 1017,
        kDelete = 1003,
        kCapture = 1184,
    };

    explicit CDlgCfgSUVA(CWnd* parent = nullptr);
    ~CDlgCfgSUVA() override;

    // Set by the page before the editor runs (the control through SetControl,
    // the login through SetLogin).
    int m_channel = 0;
    pages::analysis::SDK_SUVA_REGIONS m_regions;

    // The snapshot: from the pane that plays the channel, else a preview in
    // the canvas window.
    void CaptureSnapshot();
    // Trackers from the entries; entries that make no shape are cleared.
    void ShowRegions();
    // Entries from the trackers, in list order; the rest empty.
    void ReadRegions();

    CTrackerCtrl& Trackers() { return m_trackers; }
    // The canvas in dialog client pixels.
    CRect CanvasRect() const;
    bool HasSnapshot() const { return !m_snapshot.IsNull(); }

protected:
    void InitPage() override;
    int ShowConfig() override;
    int ReadControls() override;

    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnClear();
    void OnDelete();
    void OnOkButton();
    void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    // The kind of a new shape from the checked option; 0 to select and move.
    int CheckedKind() const;
    void LayOut();
    void AddShape(CObjectTracker* tracker, int kind);

    CTrackerCtrl m_trackers;
    CImage m_snapshot;
    CBrush m_redBrush;
    CBrush m_blueBrush;
};
