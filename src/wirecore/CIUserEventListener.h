#pragma once

// User records and user-change events that a host program reports to the web
// authentication (the host owns the records and keeps its own user store).

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {

// One user of the host. The password is the clear text the user chose; the
// web authentication keeps only its Digest hash.
class WIRECORE_API CIUserRecord {
public:
    virtual const std::string& username() const = 0;
    virtual const std::string& password() const = 0;

protected:
    ~CIUserRecord() = default;
};

// Receiver of the host's user changes; called on the host's thread.
class WIRECORE_API CIUserEventListener {
public:
    // A known user's password changed (unknown users are ignored).
    virtual void onUserModify(const CIUserRecord& user) = 0;
    // A user was added (or its password replaced).
    virtual void onUserAdd(const CIUserRecord& user) = 0;
    // A user was deleted; its next request is refused.
    virtual void onUserDelete(const std::string& name) = 0;
    virtual ~CIUserEventListener() = default;
};

}  // namespace ORLEX
