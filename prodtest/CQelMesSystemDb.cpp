// Database mode of the MES client: the identity table over ODBC (Poco
// Data). Every value is a bound parameter; table and column names must be
// plain identifiers and are written in brackets. A row is handed out by an
// update that stamps it only while its DATE is still empty, so two stations
// never take the same row.

#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/UUIDGenerator.h>

#include <ctime>
#include <regex>
#include <vector>

#include "platform/mfc/Mfc.h"
#include "prodtest/CQelMesSystem.h"

namespace QCHELPER {

using namespace Poco::Data::Keywords;

namespace {

// Free rows read per try, and tries before "no free row".
constexpr size_t kCandidatesPerTry = 8;
constexpr int kTakeTries = 4;

// value as a connection-string value: a value holding ';', '{', '}' or
// an outer blank goes in braces with "}" doubled (ODBC's quoting, which
// SQL Server's drivers read); any other as it is (not every driver takes
// braces).
std::string Braced(const std::string& value) {
    const bool plain = value.find_first_of(";{}") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) {
        return value;
    }
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}') {
            out += '}';
        }
    }
    return out + "}";
}

bool IsIdentifier(const std::string& name) {
    static const std::regex kIdentifier("^[A-Za-z_][A-Za-z0-9_]*$");
    return std::regex_match(name, kIdentifier);
}

// Checks the identifiers; false with the last error text naming the first
// bad one.
bool CheckIdentifiers(std::initializer_list<const std::string*> names) {
    for (const std::string* name : names) {
        if (!IsIdentifier(*name)) {
            SetMesLastErrorText("invalid database identifier: \"" + *name + "\"");
            return false;
        }
    }
    return true;
}

std::string NowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The common frame: the connection string and table checked, a session
// opened with the login time-out, work run on it. Database errors become
// the last error text.
template <typename Work>
int WithSession(const std::string& table, Work work) {
    const std::string connection = CurrentOdbcConnectionString();
    if (connection.empty() || table.empty()) {
        return -1;
    }
    if (connection.size() > kMaxOdbcConnectionString) {
        SetMesLastErrorText("database connection string too long");
        return -1;
    }
    try {
        Poco::Data::Session session(
            "ODBC", connection, static_cast<size_t>(GetMesSettings().loginTimeoutSeconds));
        if (!session.isConnected()) {
            return -1;
        }
        const int result = work(session);
        session.close();
        return result;
    } catch (const Poco::Exception& e) {
        SetMesLastErrorText(e.displayText());
    } catch (const std::exception& e) {
        SetMesLastErrorText(e.what());
    }
    return -1;
}

// Takes the row of uid when its DATE is still empty: marks it with a token
// of this call only while it is empty, reads the mark back (drivers do not
// all report the rows an update changed), then puts the time in its place.
bool Claim(Poco::Data::Session& session, const std::string& table, const std::string& uid) {
    std::string token = "claim " + Poco::UUIDGenerator::defaultGenerator().createRandom().toString();
    std::string key = uid;
    session << "UPDATE [" + table +
                   "] SET [DATE] = ? WHERE UID = ? AND ([DATE] IS NULL OR [DATE] = '')",
        use(token), use(key), now;
    std::string mark;
    session << "SELECT [DATE] FROM [" + table + "] WHERE UID = ?", into(mark), use(key),
        limit(1), now;
    if (mark != token) {
        return false;
    }
    std::string stamp = NowStamp();
    session << "UPDATE [" + table + "] SET [DATE] = ? WHERE UID = ? AND [DATE] = ?", use(stamp),
        use(key), use(token), now;
    return true;
}

}  // namespace

std::string MesColumnForField(const std::string& fieldName) {
    if (fieldName == "wanmac") {
        return "MAC";
    }
    if (fieldName == "lanmac") {
        return "CMEI";
    }
    if (fieldName == "cst1") {
        return "KEY";
    }
    if (fieldName == "seq") {
        return "SN";
    }
    return fieldName;
}

std::string BuildOdbcConnectionString(const std::string& source, const std::string& name,
                                      const std::string& account, const std::string& password) {
    return "Driver={SQL Server};Server=" + Braced(source) + ";Database=" + Braced(name) +
           ";Uid=" + Braced(account) + ";Pwd=" + Braced(password) + ";";
}

std::string CurrentOdbcConnectionString() {
    const MesSettings& s = GetMesSettings();
    return BuildOdbcConnectionString(s.dbSource, s.dbName, s.dbAccount, s.dbPassword);
}

int CQelMesSystem::DbGetProdField(const std::string& table, const std::string& uid,
                                  const std::string& fieldName) {
    const std::string column = MesColumnForField(fieldName);
    if (!table.empty() && !CheckIdentifiers({&table, &column})) {
        return -1;
    }
    return WithSession(table, [&](Poco::Data::Session& session) {
        std::string value;
        std::string key = uid;
        session << "SELECT [" + column + "] FROM [" + table + "] WHERE UID = ?", into(value),
            use(key), limit(1), now;
        SetMesLastReplyText(value);
        return 0;
    });
}

int CQelMesSystem::DbUpdateProdField(const std::string& table, const std::string& uid,
                                     const std::string& fieldName, const std::string& value) {
    const std::string column = MesColumnForField(fieldName);
    if (!table.empty() && !CheckIdentifiers({&table, &column})) {
        return -1;
    }
    return WithSession(table, [&](Poco::Data::Session& session) {
        std::string newValue = value;
        std::string key = uid;
        session << "UPDATE [" + table + "] SET [" + column + "] = ? WHERE UID = ?",
            use(newValue), use(key), now;
        return 0;
    });
}

int CQelMesSystem::DbGetDuplicateValue(const std::string& table, const std::string& fieldName,
                                       const std::string& value) {
    const std::string column = MesColumnForField(fieldName);
    if (!table.empty() && !CheckIdentifiers({&table, &column})) {
        return -1;
    }
    return WithSession(table, [&](Poco::Data::Session& session) {
        std::string uid;
        std::string held = value;
        session << "SELECT UID FROM [" + table + "] WHERE [" + column + "] = ?", into(uid),
            use(held), limit(1), now;
        SetMesLastReplyText(uid);
        return 0;
    });
}

int CQelMesSystem::DbGetSnDetail(MesUnitRecord& record) {
    const std::string table = record.prodNo;
    if (!table.empty() && !CheckIdentifiers({&table})) {
        return -1;
    }
    return WithSession(table, [&](Poco::Data::Session& session) {
        for (int attempt = 0; attempt < kTakeTries; ++attempt) {
            std::vector<std::string> uids;
            std::vector<std::string> cmeis;
            std::vector<std::string> keys;
            std::vector<std::string> sns;
            std::vector<std::string> macs;
            std::vector<std::string> dates;
            session << "SELECT UID, CMEI, [KEY], SN, MAC, [DATE] FROM [" + table +
                           "] WHERE ([DATE] IS NULL OR [DATE] = '')",
                into(uids), into(cmeis), into(keys), into(sns), into(macs), into(dates),
                limit(kCandidatesPerTry), now;
            if (uids.empty()) {
                return 0;  // every row handed out: the record stays empty
            }
            for (size_t i = 0; i < uids.size(); ++i) {
                if (Claim(session, table, uids[i])) {
                    record.pcbSeq = uids[i];
                    record.lanmac = cmeis[i];
                    record.cst1 = keys[i];
                    record.seq = sns[i];
                    record.wanmac = macs[i];
                    return 0;
                }
            }
        }
        SetMesLastErrorText("no free row");
        return -1;
    });
}

bool TestDbConnection(const std::string& source, const std::string& name,
                      const std::string& account, const std::string& password,
                      const std::string& table) {
    RegisterMesOdbcConnector();
    bool result = false;
    std::string error;
    const std::string connection = BuildOdbcConnectionString(source, name, account, password);
    if (connection.size() > kMaxOdbcConnectionString) {
        error = "database connection string too long";
    } else if (!IsIdentifier(table)) {
        error = "invalid database identifier: \"" + table + "\"";
    } else {
        try {
            Poco::Data::Session session(
                "ODBC", connection,
                static_cast<size_t>(GetMesSettings().testLoginTimeoutSeconds));
            if (session.isConnected()) {
                int count = 0;
                session << "SELECT COUNT(*) FROM [" + table + "]", into(count), now;
                session.close();
                result = true;
            }
        } catch (const Poco::Exception& e) {
            error = e.displayText();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!error.empty()) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONERROR);
    }
    UnregisterMesOdbcConnector();
    return result;
}

}  // namespace QCHELPER
