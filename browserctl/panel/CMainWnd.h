#pragma once

// CMainWnd, the visible surface of the control (dialog 201, a child of the
// control's window): 36 play panes into which the engine renders video, a
// title and six small buttons per pane, the layout, talk, audio and fluency
// buttons and the split chooser. Every action is a call into the engine,
// which the panel reaches through its host (the control). Its timers drain
// the login queue and the device messages, guard the processor load and
// show a thermal camera's temperature picture in the first pane.
//
// Threads: the control's UI thread only. Device threads reach the panel by
// the messages below, which it handles in order.

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/panel/CLoadGuard.h"
#include "browserctl/panel/CTrackerCtrl.h"
#include "browserctl/panel/MainWndDrag.h"
#include "browserctl/panel/ThermalPicture.h"
#include "platform/mfc/CButtonST.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CStatic.h"

class CCpuLoadSampler;
class CCtl;
class CSptWnd;
class IMainWndHost;

// The panel's messages (results always 0).
constexpr UINT WM_LOCALPLAY_END = WM_USER + 2;
constexpr UINT WM_PANEL_DEVICE_GONE = WM_USER + 8;
constexpr UINT WM_PANEL_LOGOUT = WM_USER + 9;
constexpr UINT WM_PANEL_PICTURE_VALUES = WM_USER + 15;

class KQ410_API CMainWnd : public CDialog {
public:
    static constexpr UINT kDialogId = 201;
    static constexpr int kPanes = 36;
    // The timers (ids = periods' names of the control).
    static constexpr UINT_PTR kTimerNotices = 556;    // 1000 ms
    static constexpr UINT_PTR kTimerLogins = 558;     // 10 ms
    static constexpr UINT_PTR kTimerThermal = 555;    // 40 ms
    static constexpr UINT_PTR kTimerThermalRead = 1;  // 5000 ms

    CMainWnd();
    ~CMainWnd() override;

    // The control; set before the window is created.
    void SetHost(IMainWndHost* host) { m_host = host; }
    // Creates the panel from dialog 201 as a child of parent.
    BOOL CreatePanel(CWnd* parent);

    // Video in a pane started (1) or stopped (0); other values or panes: nothing.
    void SetPlayButtonState(int pane, int state);
    // Moves the fluency button to the top-right corner of the client area and shows it.
    void PlaceFluencyButton();
    // The drag's feedback on a pane's video surface (nothing while no drag runs).
    void DrawDragFeedback(HDC dc);
    bool IsDragging() const { return m_dragging; }

    // The load sampler (the process's by default; tests hand in their own).
    void SetLoadSampler(CCpuLoadSampler* sampler) { m_sampler = sampler; }

    // ---- read back (tests, the control) ----
    bool RecordShown(int pane) const { return m_recordShown[Index(pane)]; }
    bool AlarmShown(int pane) const { return m_alarmShown[Index(pane)]; }
    bool ListenShown(int pane) const { return m_listenShown[Index(pane)]; }
    int TalkLogin() const { return m_talkLogin; }
    bool IsThermal() const { return m_thermal; }
    UINT_PTR Timer555Id() const { return m_timer555Id; }
    UINT_PTR Timer1Id() const { return m_timer1Id; }
    const CLoadGuard& LoadGuard() const { return m_loadGuard; }
    const CThermalPicture& Thermal() const { return m_thermalPicture; }
    const CTrackerCtrl& RegionTrackers() const { return m_regionTrackers; }
    CSptWnd* SplitChooser() const { return m_splitChooser.get(); }
    const CMenu& PaneMenu() const { return m_paneMenu; }
    // The images a pane button shows now (mouse over, otherwise).
    struct Images {
        int over = 0;
        int normal = 0;
    };
    Images PaneImages(int firstId, int pane) const;
    Images ButtonImages(int id) const;
    int DragMode() const { return m_dragMode; }
    const DigitalZoom& Zoom(int pane) const { return m_zoom[Index(pane)]; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape over the panel: nothing (the panel is the control's
    // surface, never ended like a dialog).
    void OnOK() override {}
    void OnCancel() override {}

    enum DragModes { kDragPtz = 0, kDragZoom = 1 };

    // ---- what the control's login queue does to the panel ----
    // A device is being logged out: a running talk stops (talk login 0), the
    // talk check clears, the talk image shows idle, the load guard resets.
    void ResetForLogout();
    // The fluency button shows the default level's text (text 1031).
    void ShowDefaultFluencyText();

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKillFocus(CWnd* next);
    LRESULT OnPaneState(WPARAM wParam, LPARAM lParam);
    LRESULT OnLocalPlayEnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnLangChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceGone(WPARAM wParam, LPARAM lParam);
    LRESULT OnLogoutDevice(WPARAM wParam, LPARAM lParam);
    LRESULT OnPictureValues(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceDisconnected(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceReconnected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct PaneControls;
    static size_t Index(int pane) { return static_cast<size_t>(pane); }
    CCtl& Engine() const;
    int SelectedPane() const;  // 0..35, or -1
    CString Text(int id) const;
    CString KeyText(const char* key) const;
    void SetImages(CButtonST& button, int over, int normal);
    void SetupButtons();
    void SetTooltips();
    CString FluencyText(int level) const;

    // Commands.
    void OnVideoButton(int pane);
    void OnRecordButton(int pane);
    void OnAlarmButton(int pane);
    void OnListenButton(int pane);
    void OnSnapshotButton(int pane);
    void OnDeviceSnapshotButton(int pane);
    void OnAudioButton();
    void OnSplitChooserButton();
    void OnTalkImage();
    void OnTalkCheck();
    void OnFluencyButton();
    void OnFluencyCommand(UINT id);
    void OnTalkFormat(int format);
    void SetTalkImage(bool talking);
    void ToggleThermalTimers();
    void EndDrag();

    // Timers and the thermal picture.
    void RestartTimer(UINT_PTR id, UINT period);
    void StopThermalForGood();
    void OnNoticeTick();
    void OnThermalTick();
    void OnThermalReadTick();
    // Reads both records; false when the matrix read returned nothing.
    bool BuildThermalPicture();
    void PaintThermalPicture();
    void QueueDeviceNotice(uint32_t type, int login);

    IMainWndHost* m_host = nullptr;
    std::array<bool, kPanes> m_recordShown{};
    std::array<bool, kPanes> m_alarmShown{};
    std::array<bool, kPanes> m_listenShown{};
    CMenu m_paneMenu;
    // The drag gesture (nothing starts it; see MainWndDrag.h).
    CPoint m_dragStart;
    CPoint m_dragEnd;
    bool m_dragging = false;
    int m_dragStartPane = -1;
    int m_dropPane = -1;
    HWND m_draggedPane = nullptr;
    std::array<DigitalZoom, kPanes> m_zoom{};
    int m_dragMode = kDragZoom;
    CBrush m_backgroundBrush;
    CBrush m_blackBrush;
    std::unique_ptr<PaneControls> m_paneControls;
    CPoint m_lastMouse;
    CLoadGuard m_loadGuard;
    CCpuLoadSampler* m_sampler = nullptr;
    std::unique_ptr<CSptWnd> m_splitChooser;
    // The thermal picture.
    bool m_thermal = false;
    UINT_PTR m_timer555Id = 0;
    UINT_PTR m_timer1Id = 0;
    CThermalPicture m_thermalPicture;
    CImage m_thermalImage;
    CTrackerCtrl m_regionTrackers;
    // The sixteen top buttons.
    CButtonST m_fullScreen, m_onePane, m_chooserButton, m_talkImage, m_split5, m_split6, m_split8,
        m_split9, m_split13, m_split16, m_split20, m_split25, m_split36, m_fluency, m_talkCheck,
        m_audio;
    int m_talkLogin = 0;
    std::map<int, Images> m_images;  // by control id: what each button shows
};
