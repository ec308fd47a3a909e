#pragma once

// The infrared temperature page (page 72, dialog 3029, page base): the
// thermal camera's temperature matrix as a false-colour picture with its
// minimum, maximum and average, read again on a timer while the page is
// shown; the temperature of a clicked cell; rectangles drawn for the
// regions of four alarm rules (command 242), each rule edited in the rule
// dialog; and the measurement parameters (command 240). The page holds each
// record twice (as last read and as edited) at the adapter's size and
// writes back every byte it does not edit as read. UI thread only.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CTrackerCtrl.h"
#include "browserctl/pages/analysis/IrTempRecords.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CDlgCfgIRTempRegion : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 3029;
    static constexpr int kPageId = 72;
    static constexpr UINT_PTR kMatrixTimer = 1;
    static constexpr int kMaxTrackers = 8;
    static constexpr int kMinRectPixels =
        20;  // a new rectangle must exceed this in width or height
    static constexpr COLORREF kRed = 0x0000FF;
    static constexpr COLORREF kLabelColour = 0x8000FF;

    enum ControlId {
        kGroup = 303,
        kCanvas = 1342,
        kRules = 1341,
        kUnit = 1339,
        kInterval = 1356,
        kEmissivity = 1340,
        kDistance = 1355,
        kStatistics = 1354,
        kPointTemperature = 1357,
        kManual = 1346,
        kRect = 1348,
        kLine = 1347,
        kClear = 1343,
        kDelete = 1344,
        kCapture = 1345,
        kSave = 1109,
        kRefresh = 1111,
    };

    explicit CDlgCfgIRTempRegion(bool withTemplate = false);
    ~CDlgCfgIRTempRegion() override;
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    // The matrix (channel -1), keeping how many bytes the device returned.
    int LoadConfig() override;
    int ShowConfig() override;
    int ReadControls() override;
    int Validate() override;
    // Parameters and rules read again, the timer started, the matrix read and shown.
    int Refresh() override;
    // The three records written; the box tells whether all three writes succeeded.
    int Save() override;

    void OnRefresh() { Refresh(); }
    void OnSave() { Save(); }
    // A tick: the matrix read again and shown, the trackers' cells worked out.
    void OnTimer(UINT_PTR id);
    void DrawThermalPicture();
    void ShowRuleRow(int row);
    void ShowRuleRegions();

    // For tests.
    CTrackerCtrl& Trackers() { return m_trackers; }
    CRect CanvasRect() const;
    int SelectedRule() const { return m_selectedRule; }
    bool TimerRunning() const { return m_timerRunning; }
    int TimerInterval() const { return m_timerInterval; }
    float Minimum() const { return m_min; }
    float Maximum() const { return m_max; }
    bool HasPicture() const { return !m_picture.IsNull(); }
    const uint8_t* EditRules() const { return m_rulesEdit.data(); }
    const uint8_t* EditParam() const { return m_paramEdit.data(); }
    // The cells of tracker i (inclusive).
    CRect TrackerCells(int i) const { return m_cells[static_cast<size_t>(i)]; }

protected:
    void OnUnitChanged();
    void OnClear();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnPaint();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnShowWindow(BOOL show, UINT status);
    void OnDestroy();
    void OnRuleChanged(NMHDR* header, LRESULT* result);
    void OnRuleDblClk(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void StartTimer();
    void StopTimer();
    void UpdateTrackerCells();
    // The matrix of the edit copy (false: empty).
    bool Matrix();
    void InvalidateCanvas();

    std::vector<uint8_t> m_paramDevice = std::vector<uint8_t>(pages::analysis::kIrParamSize);
    std::vector<uint8_t> m_paramEdit = std::vector<uint8_t>(pages::analysis::kIrParamSize);
    std::vector<uint8_t> m_rulesDevice = std::vector<uint8_t>(pages::analysis::kIrRulesSize);
    std::vector<uint8_t> m_rulesEdit = std::vector<uint8_t>(pages::analysis::kIrRulesSize);
    bool m_paramRead = false;  // a save waits for a good read of both
    bool m_rulesRead = false;
    bool m_filling = false;  // list rows being written by the page
    float m_min = 0.0F;
    float m_max = 0.0F;
    float m_average = 0.0F;
    int m_selectedRule = 0;
    int m_timerInterval = 5;  // seconds
    bool m_timerRunning = false;
    int m_showCount = 0;
    CTrackerCtrl m_trackers;
    std::vector<CRect> m_cells = std::vector<CRect>(kMaxTrackers);
    int m_matrixBytes = 0;  // returned by the last good read of the matrix
    int m_width = 0;        // the matrix in use
    int m_height = 0;
    std::vector<float> m_values;
    CImage m_picture;
};
