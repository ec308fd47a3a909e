#pragma once

// The MES settings dialog (145, "MES配置"): the web service (address, order,
// station and employee numbers) or the ODBC database (source, name, account,
// password, table) of the station's MES, and the options UidVerify,
// MacPostBack and UidRegex. Opening it loads the [configuration] keys into
// MesSettings and switches the page's MES features on for the run; Save
// writes the current mode's keys back (the database password into the
// secrets file). No OK button: the close box writes nothing. UI thread.

#include "platform/mfc/Mfc.h"

class CDlgMes : public CDialogEx {
public:
    // page: the configuration page whose serial-number box opening enables.
    explicit CDlgMes(CWnd* page = nullptr);

protected:
    BOOL OnInitDialog() override;
    void LoadSettings();
    // Fills the boxes of mode from MesSettings and shows that mode's labels.
    void ShowMode(int mode);
    void SaveSettings();
    void OnUseDatabase();
    void OnTest();
    void OnUidVerify();
    void OnMacPostBack();
    void OnUidRegex();
    void OnCodeLabelClicked();

    CWnd* m_page = nullptr;

    DECLARE_MESSAGE_MAP()
};
