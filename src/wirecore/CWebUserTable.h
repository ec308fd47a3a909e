#pragma once

// The web users in the table localuser of the configuration database. The
// password column holds "ha1:" and the user's Digest HA1 hash (MD5 of
// "user:web:password"), never the password itself. The table is made with
// the user "admin" and no usable password; the administrator's password
// comes from the setting "web.admin.password". Rows of older files that
// still hold a clear password are rewritten in the hashed form, except the
// former factory password of "admin", which is disabled.
// Runs on the host's service thread (start-up).

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
class CSqliteObj;
}

namespace ORLEX {
namespace Net {

class CHTTPAuthentication;

class WIRECORE_API CWebUserTable {
public:
    // Stored form of a clear password of user.
    static std::string storedForm(const std::string& user, const std::string& password);

    // Creates the table when missing, rewrites clear passwords, and sets the
    // administrator's password when adminPassword is not empty. 0, or -1
    // when the table cannot be made.
    static int prepare(ORLEX::CSqliteObj& db, const std::string& adminPassword);
    // Hands every user with a usable hash to auth; returns how many.
    static int load(ORLEX::CSqliteObj& db, CHTTPAuthentication& auth);
};

}  // namespace Net
}  // namespace ORLEX
