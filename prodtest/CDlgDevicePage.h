#pragma once

// The frame the engineering page (141) and the preview page (142) share:
// the tree of the station's devices on the left (from the main dialog), the
// live video of the open device, the PTZ pad and the login fields. At most
// one device is open: the posted command 1037 opens the one preselected in
// the tree once the page is on screen, a double-click on another item
// switches to it, a double-click on the open (red) item closes it. The
// pages always log in on port 9008. The main dialog runs them modally and
// sets g_PageMode first, so the PTZ buttons address the page.
//
// UI thread only; the library calls block it (a login as long as the
// library's login takes).

#include <string>
#include <vector>

#include "platform/mfc/Mfc.h"
#include "prodtest/LangFormat.h"
#include "prodtest/CQelPTZButton.h"
#include "prodtest/DeviceContext.h"

class CDlgDevicePage : public CDialogEx, public IPtzButtonPage {
public:
    CDlgDevicePage(UINT templateId, CWnd* parent);
    ~CDlgDevicePage() override;

    // ---- For the PTZ buttons and the tests ----
    int GetLoginHandle() const override { return m_loginHandle; }
    int GetPtzSpeed() const override;
    int GetPlayHandle() const { return m_playHandle; }
    // The context of the selected tree item; empty when none is selected or
    // its item data is not an index of the device vector.
    QCHELPER::DeviceContextPtr GetSelectedDevice() const;
    // The device tree's contexts, in tree order.
    const QCHELPER::DeviceContexts& Devices() const { return m_devices; }
    // The open device's item (drawn red); null when none.
    HTREEITEM CurrentItem() const { return m_currentItem; }
    // The PTZ button of index 0..13 (construction order).
    CQelPTZButton& PtzButton(int index) { return m_ptzButtons[index]; }

    // In this order: the login fields, the captions, the tree's images, the
    // PTZ pad, the page's own boxes, the handles, the tree, the device
    // buttons off, and the posted open-device command.
    BOOL OnInitDialog() override;
    // Esc and Enter never close the page (EscapePressed is asked first).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Closes the open device (video, login), then the window.
    BOOL DestroyWindow() override;

protected:
    // ---- Start-up steps ----
    // The page's captions (section configuration of a language file).
    virtual void LoadCaptions() = 0;
    // The page's own combo boxes (none on the engineering page).
    virtual void FillModeBoxes() {}
    // Account from [public] UserName, password from the secrets file's device
    // password (masked box); both into 1031 / 1032.
    void ShowLoginFields();
    void InitDeviceTreeImageList();
    // Speed combo "1".."8" with "5" selected, the fourteen PTZ buttons bound.
    void BindPtzButtons();
    void ResetDeviceHandles();
    // The main dialog's contexts (all rows, or the checked ones with
    // [configuration] showAll), one item each; the main list's selected
    // device selected. Nothing when the parent is no main dialog.
    void FillDeviceTree();
    // Posts command 1037: the preselected device opens once the page shows.
    void PostOpenDevice();
    // With a language file chosen: the window title, the PTZ pad's, the
    // network, login and version labels' texts from section configuration,
    // then those of pageCaptions; a key the file lacks keeps the resource text.
    void LoadPageCaptions(const std::vector<LangCaption>& pageCaptions);

    // ---- The open device ----
    // Opens item: logs in with its address and the login fields, then the
    // video. The preview page reads its storage and key after it.
    virtual void OpenDevice(HTREEITEM item);
    // Forgets the current item, stops the video, logs out.
    virtual void CloseDevice();
    // Logs in on port 9008; a failure shows the Login box. A password that
    // logged in becomes the device-password setting. True when logged in.
    bool LoginDevice(const std::string& address, const std::string& account,
                     const std::string& password);
    void Logout();
    void StartVideo();
    void StopVideo();
    // The buttons that work only while logged in (none on the engineering page).
    virtual void EnableDeviceButtons(bool enable);
    // The boxes of the selected device: those of its search record.
    virtual void ShowDevice(const QCHELPER::QELDEVCONTEXT& context);
    // Esc's key-down; the page swallows it in every case.
    virtual void EscapePressed() {}

    // ---- Message handlers ----
    void OnTreeSelChanged(NMHDR* hdr, LRESULT* result);
    // Selects the item under the last press on the tree.
    void DeviceTreeOnClick(NMHDR* hdr, LRESULT* result);
    // Opens the selected item, or closes it when it is the open one.
    void OnTreeDblClk(NMHDR* hdr, LRESULT* result);
    void OnTreeCustomDraw(NMHDR* hdr, LRESULT* result);
    void OnOpenDevice();
    // [public] UserName at every change (the password waits for a login).
    void OnAccountChanged();
    // Asks msgExitConfiguration (Yes / No, No the default); Yes closes.
    void OnClose();

    CTreeCtrl m_treeDevices;  // 1023
    CImageList m_treeImages;
    CComboBox m_comboPtzSpeed;  // 1005
    // Built in the order of the PTZ command table: indexes 0 to 13.
    CQelPTZButton m_ptzButtons[14];
    QCHELPER::DeviceContexts m_devices;  // tree item data = index here
    HTREEITEM m_currentItem = nullptr;
    int m_loginHandle = 0;
    int m_playHandle = 0;
    CPoint m_treeClickPoint;  // where the last press on the tree was (tree pixels)

    DECLARE_MESSAGE_MAP()
};
