#pragma once

// The MES client of the configuration page. Each operation is decided at
// the call by MesSettings' mode: 0 the web service (one HTTP/1.0 GET per
// call, the fields in the query, JSON or plain-text replies), 1 the
// database (SQL over ODBC on the identity table, CQelMesSystemDb.cpp).
// Results: 0 success, -1 failure, -2 a JSON null reply. The last error and
// last reply texts are process-wide. The object also keeps the PASS/FAIL
// states of the page's scan boxes for its colouring. UI thread only.

#include <map>
#include <string>

#include <Poco/Dynamic/Var.h>

#include "prodtest/CheckState.h"
#include "prodtest/MesSettings.h"

class CWnd;

namespace QCHELPER {

struct MesRouteRecord {
    std::string pcbSeq;
    std::string prodNo;
    std::string stationNo;
    std::string result;  // "PASS" or "FAIL"
    std::string remark;
    std::string testItem;
    std::string userNo;
    std::string packNo;
    std::string rmk1;
    std::string rmk2;
    std::string rmk3;
    std::string rmk4;
};

struct MesUnitRecord {
    std::string prodNo;
    std::string companyNo;
    std::string pcbSeq;   // UID
    std::string wanmac;   // MAC address
    std::string lanmac;   // CMEI
    std::string wifimac;  // Wi-Fi MAC address
    std::string seq;      // serial number
    std::string cst1;     // key
};

using MesFields = std::map<std::string, std::string>;  // in ascending byte order of the names

// The largest reply body read; a longer one fails the call.
constexpr size_t kMaxMesReplyBytes = 1 << 20;
// The largest ODBC connection string.
constexpr size_t kMaxOdbcConnectionString = 1023;

// Percent-encodes a query name or value: the reserved and unsafe
// characters and every byte outside 0x21..0x7E as %XX.
std::string MesPercentEncode(const std::string& text);
// The column of an MES field name: wanmac MAC, lanmac CMEI, cst1 KEY, seq
// SN; any other name as it is.
std::string MesColumnForField(const std::string& fieldName);
// "Driver={SQL Server};Server=..;Database=..;Uid=..;Pwd=..;"; a value
// holding ';', '{', '}' or an outer blank is braced with "}" doubled, so it
// cannot add or change a keyword.
std::string BuildOdbcConnectionString(const std::string& source, const std::string& name,
                                      const std::string& account, const std::string& password);
std::string CurrentOdbcConnectionString();
// The settings dialog's connection test: connects and counts the table.
// A database error is shown in a message box; false then, and when not
// connected.
bool TestDbConnection(const std::string& source, const std::string& name,
                      const std::string& account, const std::string& password,
                      const std::string& table);

class CQelMesSystem {
public:
    CQelMesSystem();
    virtual ~CQelMesSystem();
    CQelMesSystem(const CQelMesSystem&) = delete;
    CQelMesSystem& operator=(const CQelMesSystem&) = delete;

    int createRoute(const MesRouteRecord& record);
    int checkRoute(const std::string& pcbSeq, const std::string& prodNo,
                   const std::string& stationNo, bool retest);
    int getProdField(const std::string& prodNo, const std::string& pcbSeq,
                     const std::string& fieldName);
    int updateField(const std::string& pcbSeq, const std::string& fieldName,
                    const std::string& fieldValue);
    int updateProdField(const std::string& prodNo, const std::string& pcbSeq,
                        const std::string& fieldName, const std::string& fieldValue);
    int getDuplicateValue(const std::string& prodNo, const std::string& fieldName,
                          const std::string& fieldValue);
    int getSnDetail(int quantity, MesUnitRecord& record);
    int clearRoute(const std::string& pcbSeq, const std::string& prodNo,
                   const std::string& stationNo, const std::string& userNo);

    // Mode 0 the service address, mode 1 the connection string, else "".
    std::string GetServiceAddress() const;
    // Mode 0 the order number, mode 1 the database table, else "".
    std::string GetProductNo() const;
    static std::string GetLastErrorText();
    static std::string GetLastReplyText();

    // One web request: the method path with the type's suffix appended to
    // the address's path, the fields as the query. 0 with the body for
    // status 200, the status for another, -1 with errorText otherwise.
    static int SendRequest(const std::string& address, const std::string& methodPath,
                           const MesFields& fields, std::string& body, std::string& errorText);

    // Control states of the page's scan boxes.
    void SetOwner(CWnd* page) { m_owner = page; }
    void SetState(int controlId, bool pass);
    void SetGroupState(int controlId, int secondControlId);
    bool AllPassed() const;
    int GetState(int controlId) const;
    void ShowVerdict(int controlId);
    void ResetStates();
    void RepaintControls();

private:
    int CallMethod(const std::string& methodPath, const MesFields& fields, std::string& body,
                   std::string& errorText) const;
    // The request, its body parsed: 0, or -1 / -2 (JSON null) with the last error text.
    int JsonReply(const std::string& methodPath, const MesFields& fields, std::string& body,
                  Poco::Dynamic::Var& root) const;
    int MsgIdReply(const std::string& methodPath, const MesFields& fields);
    int ValueReply(const std::string& methodPath, const MesFields& fields);

    // Database mode (CQelMesSystemDb.cpp).
    int DbGetProdField(const std::string& table, const std::string& uid,
                       const std::string& fieldName);
    int DbUpdateProdField(const std::string& table, const std::string& uid,
                          const std::string& fieldName, const std::string& value);
    int DbGetDuplicateValue(const std::string& table, const std::string& fieldName,
                            const std::string& value);
    int DbGetSnDetail(MesUnitRecord& record);

    CWnd* m_owner = nullptr;
    std::map<int, int> m_states;
};

// Poco's ODBC connector (counted: each register needs its unregister).
void RegisterMesOdbcConnector();
void UnregisterMesOdbcConnector();

// The process-wide texts (for the database part of the client).
void SetMesLastErrorText(const std::string& text);
void SetMesLastReplyText(const std::string& text);

}  // namespace QCHELPER
