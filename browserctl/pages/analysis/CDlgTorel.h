#pragma once

// The analysis module page (dialog 323): the module of one device channel,
// its general settings and eight detection rules read and written over the
// module protocol, the rules' regions drawn over a picture of the channel,
// the channel armed or disarmed through the device's analysis-channel record
// (command 35), and the module address of the channel. The object outlives
// its window: rule values, the general settings, the sequence counter and the
// command-35 buffer persist between showings; regions are emptied at each
// opening. The configuration window runs its own object modally (page 8).
//
// The canvas is always 720 x 576 canvas pixels, whatever the size of its
// window: mouse points are scaled onto it and the drawing is stretched onto
// the window, so the regions the module receives do not depend on fonts or
// display scale.
//
// Threads: UI thread only. Module exchanges block it up to the time-out per
// datagram, device reads up to 5 s, the picture up to 2 s of retries.

#include <cstdint>
#include <deque>
#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/analysis/AnalysisRecords.h"
#include "browserctl/pages/analysis/SARegions.h"
#include "browserctl/pages/analysis/TorelCodecs.h"
#include "browserctl/pages/analysis/TorelSearch.h"
#include "browserctl/pages/analysis/TorelTransport.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "platform/mfc/GdiPlus.h"
#include "platform/mfc/Mfc.h"

namespace pages::analysis {

// One queued module command: its code and the page record its body is
// encoded from (none for reads; the record stays the page's).
struct SACommandInfo {
    int32_t code = 0;
    TorelParameters params;
    int32_t paramSize = 0;
};

// Module time units (3/25 s) and seconds, rounded as the module's own
// pages do (single precision).
KQ410_API int32_t UnitsToSeconds(int32_t units);
KQ410_API int32_t SecondsToUnits(int32_t seconds);

}  // namespace pages::analysis

class KQ410_API CDlgTorel : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 323;
    static constexpr int kPageId = 8;
    static constexpr int kCanvasWidth = 720;
    static constexpr int kCanvasHeight = 576;
    static constexpr UINT_PTR kRedrawTimer = 1;

    // Controls.
    static constexpr int kChannelLabel = 353;
    static constexpr int kChannel = 411;
    static constexpr int kModuleIp = 721;
    static constexpr int kPortLabel = 587;
    static constexpr int kPort = 588;
    static constexpr int kRefresh = 322;
    static constexpr int kSaveIp = 768;
    static constexpr int kSearchIp = 769;
    static constexpr int kModuleAddress = 722;
    static constexpr int kOpenWeb = 323;
    static constexpr int kCapture = 720;
    static constexpr int kRuleType = 412;
    static constexpr int kRead = 725;
    static constexpr int kWrite = 728;
    static constexpr int kArmScope = 413;
    static constexpr int kArm = 729;
    static constexpr int kDisarm = 730;
    static constexpr int kDelete = 713;
    static constexpr int kSensitivityLabel = 517;
    static constexpr int kSensitivity = 726;
    static constexpr int kMinSizeLabel = 518;
    static constexpr int kMinSize = 727;
    static constexpr int kNoise = 719;
    static constexpr int kOverlay = 723;
    static constexpr int kCanvas = 724;
    static constexpr int kTabs = 732;
    static constexpr int kColorLabel = 787;
    static constexpr int kColor = 733;
    static constexpr int kSwatch0 = 767;      // colour 0; 770..783 colours 1..14
    static constexpr int kEnableFirst = 759;  // 759..766: tabs 0..7
    static constexpr int kAlarmOnly = 734;
    static constexpr int kShowTrail = 736;
    static constexpr int kShowBox = 737;
    static constexpr int kAutoCancel = 735;
    static constexpr int kThresholdLabel = 738;
    static constexpr int kThreshold = 739;
    static constexpr int kAngleLabel = 740;
    static constexpr int kAngle = 742;
    static constexpr int kAngleSpin = 741;
    static constexpr int kDurationLabel = 743;
    static constexpr int kDuration = 745;
    static constexpr int kDurationSpin = 744;
    static constexpr int kDecisionLabel = 746;
    static constexpr int kDecision = 748;
    static constexpr int kDecisionSpin = 747;
    static constexpr int kDelayLabel = 749;
    static constexpr int kDelay = 751;
    static constexpr int kDelaySpin = 750;
    static constexpr int kGrayLabel = 752;
    static constexpr int kGray = 754;
    static constexpr int kGraySpin = 753;
    static constexpr int kAreaLabel = 755;
    static constexpr int kArea = 756;
    static constexpr int kDamageLabel = 757;
    static constexpr int kDamage = 758;
    static constexpr int kPreviewWindow = 392;

    // Tabs (and rules 1..8 of box 412).
    enum Tab { kTracking, kCrossLine, kCrossNet, kConverse, kWander, kStatic, kLost, kSpray };

    explicit CDlgTorel(CWnd* parent = nullptr);
    ~CDlgTorel() override;

    // Module port, time-out and fragment size of the exchanges (before the
    // window opens; the sequence counter is kept).
    void SetTorelSettings(const pages::analysis::TorelSettings& settings);
    // Ports and broadcast address of the search and address dialogs.
    pages::analysis::TorelSearchSettings m_searchSettings;

    BOOL OnInitDialog() override;

    // ---- Page operations (the buttons and boxes call them) ----
    void OnReadParams();
    void OnWriteParams();
    void OnStartAnalysis();
    void OnStopAll();
    // Sets the selected channel's analysis bits 0..7 to mask (bit 8 and bits
    // 9..31 as read) and writes command 35: true when written.
    bool WriteArmingMask(uint32_t mask);
    void ReloadChannels();
    void OnChannelChange();
    void OnSaveModuleIP();
    void OnSearchModule();
    void OnModuleAddress();
    void OnOpenModuleWeb();
    void CaptureBackground();
    // A decoded reply of the module (code, body).
    void OnReply(uint16_t code, const pages::analysis::TorelBytes& body);
    void ShowRule(int tab, bool enabled);
    void ShowGeneral();
    void OnTabChange();
    void OnEnableCheck(int tab);
    // An edit's text changed: a number within its range is stored at once.
    void OnEditChange(int id);
    // An edit lost focus (and before every write): the value is clamped into
    // its range, written back, and stored.
    void OnEditCommit(int id);

    // ---- The command queue ----
    void QueueCommand(uint16_t code, const pages::analysis::TorelParameters& params);
    // Sends the oldest queued command; false when nothing was sent or it failed.
    bool SendNextCommand();
    bool Transact(const pages::analysis::TorelBytes& frame, uint32_t sequence);

    // ---- Canvas editing (canvas pixels) ----
    void RequestRedraw();
    void Redraw();
    int HitTestRegions(pages::analysis::SAPoint point) const;
    void OnCanvasClick(pages::analysis::SAPoint point, bool left);
    void AddPoint(pages::analysis::SAPoint point);
    void FinishOutline(pages::analysis::SAPoint point);
    void CommitOutline();
    void ResetDrawing();
    void BeginDrag(pages::analysis::SAPoint point);
    void OnCanvasMove(pages::analysis::SAPoint point);
    void MoveRegion(pages::analysis::SAPoint point);
    void OnDeleteRegion();
    void OnColorChange();

    // ---- State the tests read ----
    int CurrentTab() const;
    // The region rule of a tab (null for the spray-paint tab).
    pages::analysis::DetectInfo* RegionRule(int tab);
    const pages::analysis::DetectInfo* RegionRule(int tab) const;
    bool RuleEnabled(int tab) const;
    const pages::analysis::SAPolygon* Outline() const { return m_outline.get(); }
    bool Drawing() const { return m_drawing; }
    bool DirectionStep() const { return m_directionStep; }
    const pages::analysis::SALine& RubberBand() const { return m_band; }
    const pages::analysis::TorelTransport& Transport() const { return *m_transport; }
    bool HasBackground() const { return m_surface.background != nullptr; }
    // The canvas as last drawn (720 x 576).
    const Gdiplus::Bitmap* CanvasBitmap() const { return m_canvasBitmap.get(); }
    // Window point of the canvas control <-> canvas pixel.
    pages::analysis::SAPoint ToCanvas(CPoint canvasClient) const;
    CPoint FromCanvas(pages::analysis::SAPoint point) const;

    pages::analysis::TrackingDetectInfo m_tracking;
    pages::analysis::CrossLineInfo m_crossLine;
    pages::analysis::CrossNetInfo m_crossNet;
    pages::analysis::ConverseDetectInfo m_converse;
    pages::analysis::WanderDetectInfo m_wander;
    pages::analysis::StaticDetectInfo m_static;
    pages::analysis::LostDetectInfo m_lost;
    pages::analysis::SprayDetectParams m_spray;
    pages::analysis::ModuleVideoParams m_video;

protected:
    void OnPaint();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    void OnEnableBox(UINT id);
    void OnEditChanged(UINT id);
    void OnEditKillFocus(UINT id);
    void OnCheckBox(UINT id);
    void OnColorSelChange();
    void OnChannelSelChange();

private:
    void SetTexts();
    void PrepareCanvas();
    void FillDefaultChannels();
    // Reads command 35 into the page's buffer: true with all of it.
    bool ReadAnalysisRecord();
    int SelectedChannel() const;
    void SetEndpointFromControls();
    // Shows the module's time-out as text 707 after an action, and clears it.
    void ReportTimeout();
    void ShowSwatch(int index);
    void ShowTabControls(int tab);
    void ClampVisibleEdits();
    int* RuleColor(int tab);
    // The record a tab's write code is encoded from.
    pages::analysis::TorelParameters RuleParameters(int tab) const;
    bool DecodeRule(uint16_t code, const pages::analysis::TorelBytes& body, int& tab);
    // A mouse point of the page: true inside the canvas, with its canvas pixel.
    bool CanvasPoint(CPoint pagePoint, pages::analysis::SAPoint& out) const;
    void ConfineCursor();

    pages::analysis::TorelSettings m_torelSettings;
    std::unique_ptr<pages::analysis::TorelTransport> m_transport;
    std::deque<pages::analysis::SACommandInfo> m_queue;
    uint32_t m_sequence = 0;
    std::unique_ptr<pages::analysis::SDK_ANALYSIS_CFG> m_record;

    ULONG_PTR m_gdiplusToken = 0;
    pages::analysis::SAGraphics m_surface{kCanvasWidth, kCanvasHeight};
    std::unique_ptr<Gdiplus::Bitmap> m_canvasBitmap;
    std::unique_ptr<Gdiplus::SolidBrush> m_black;  // made once GDI+ runs
    CBrush m_swatchBrushes[pages::analysis::kSAColorCount];

    // Editing state.
    bool m_drawing = false;
    bool m_directionStep = false;
    bool m_dragging = false;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    pages::analysis::SAPoint m_anchor;
    pages::analysis::SALine m_band;
    std::unique_ptr<pages::analysis::SAPolygon> m_outline;
    bool m_updating = false;  // the page itself writes an edit

    DECLARE_MESSAGE_MAP()
};
