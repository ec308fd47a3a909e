#include "wirecore/CWebUserTable.h"

#include <vector>

#include "bedrock/CSqliteObj.h"
#include "bedrock/Logging.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/HTTPAuthUtil.h"

namespace ORLEX {
namespace Net {

namespace {

const char kPrefix[] = "ha1:";
// The password older versions created "admin" with; never accepted again.
const char kFormerFactoryPassword[] = "tulvo";

bool isStoredForm(const std::string& v) {
    if (v.size() != 4 + 32 || v.compare(0, 4, kPrefix) != 0) {
        return false;
    }
    for (size_t i = 4; i < v.size(); ++i) {
        const char c = v[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string CWebUserTable::storedForm(const std::string& user, const std::string& password) {
    return kPrefix + digestHA1(user, CHTTPAuthentication::kRealm, password);
}

int CWebUserTable::prepare(ORLEX::CSqliteObj& db, const std::string& adminPassword) {
    if (!db.IsTableExist("localuser")) {
        if (db.Exce("CREATE TABLE [localuser] ([username] varchar(254) NOT NULL PRIMARY KEY, "
                    "[password] varchar(254))") != 0) {
            return -1;
        }
        db.Exce("insert into localuser('username','password') values('admin',NULL)");
    }
    if (db.Query("select * from localuser") == 0) {
        // Rows are copied first: the updates below reuse the connection.
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < db.GetRecodCount(); ++i) {
            rows.emplace_back(db.GetValue(i, "username").convertString(),
                              db.GetValue(i, "password").convertString());
        }
        for (const auto& row : rows) {
            if (row.second.empty() || isStoredForm(row.second)) {
                continue;
            }
            if (row.first == "admin" && row.second == kFormerFactoryPassword) {
                ORLEX_LOG_WARNING(
                    "web user admin still had the former factory password; it is disabled, "
                    "set web.admin.password");
                db.Exce(CData("update localuser set password=NULL where username=?"),
                        {CData(row.first)});
                continue;
            }
            db.Exce(CData("update localuser set password=? where username=?"),
                    {CData(storedForm(row.first, row.second)), CData(row.first)});
        }
    }
    if (!adminPassword.empty()) {
        const CData value(storedForm("admin", adminPassword));
        db.Exce(CData("insert or ignore into localuser('username','password') values('admin',?)"),
                {value});
        db.Exce(CData("update localuser set password=? where username='admin'"), {value});
    }
    return 0;
}

int CWebUserTable::load(ORLEX::CSqliteObj& db, CHTTPAuthentication& auth) {
    if (db.Query("select * from localuser") != 0) {
        return 0;
    }
    int loaded = 0;
    for (int i = 0; i < db.GetRecodCount(); ++i) {
        const std::string name = db.GetValue(i, "username").convertString();
        const std::string stored = db.GetValue(i, "password").convertString();
        if (isStoredForm(stored)) {
            auth.setUserHA1(name, stored.substr(4));
            ++loaded;
        }
    }
    return loaded;
}

}  // namespace Net
}  // namespace ORLEX
