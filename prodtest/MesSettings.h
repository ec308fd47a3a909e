#pragma once

// The MES client's process-wide settings and shared flags: written by the
// MES settings dialog (CDlgMes) when it opens and on Save, read by the
// client at each call and by the configuration page. Texts are narrow, in
// the ANSI code page. UI thread only.

#include <string>

namespace QCHELPER {

struct MesSettings {
    // web service
    std::string serviceAddress;  // mesUrl
    std::string orderNo;         // mesProdNo
    std::string stationNo;       // mesStationNo
    std::string userNo;          // mesUserNo
    std::string companyNo = "JQP";
    // database (ODBC)
    std::string dbSource;    // dbUrl
    std::string dbName;      // dbDatabase
    std::string dbAccount;   // dbUid
    std::string dbPassword;  // dbPwd (kept in the secrets file)
    std::string dbTable;
    int mode = 0;  // mesType: 0 web service, 1 database
    int mesType = 2;  // mesManufacturers: 1 JQP, 2 ZLW
    // time-outs ([configuration] mesTimeoutMs, dbLoginTimeout, dbTestLoginTimeout)
    int webTimeoutMs = 5000;
    int loginTimeoutSeconds = 60;
    int testLoginTimeoutSeconds = 10;
    // options read by the configuration page
    bool uidVerify = false;
    bool macPostBack = true;
    bool uidRegex = true;
    bool mesEnabled = false;  // set once the settings dialog has opened in this run
};

MesSettings& GetMesSettings();

bool IsMesEnabled();
bool IsUidVerifyEnabled();
bool IsMacPostBackEnabled();
bool IsUidFilterEnabled();

int GetMesManufacturer();
// Stores type only when it is 1 or 2.
void SetMesManufacturer(int type);
// "JQP" for 1, "ZLW" for 2, "" otherwise.
std::string GetMesManufacturerCode();

}  // namespace QCHELPER
