#pragma once

// The label server's format collection: opening a label template (.btw).

#include <memory>
#include <string>

#include "platform/com/Com.h"

namespace office {

struct LabelSession;

class BarTenderFormats : public com::CDispatchObject {
public:
    explicit BarTenderFormats(std::shared_ptr<LabelSession> session);

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    // Opens the template file; an error when it cannot be read or parsed.
    // printer names the CUPS queue for this format (empty: the template's,
    // else the settings', else the default queue); closeOthers (true) closes
    // the formats open before.
    CComPtr<IDispatch> Open(const std::string& fileName, bool closeOthers,
                            const std::string& printer);

private:
    std::shared_ptr<LabelSession> m_session;
};

}  // namespace office
