#pragma once

// The label server's application object ("BarTender.Application"): its
// format collection and Quit. Each client creates its own application and
// quits it after the label, so nothing stays open between labels.

#include <memory>

#include "platform/com/Com.h"

namespace office {

struct LabelSession;

class BarTenderApplication : public com::CDispatchObject {
public:
    BarTenderApplication();
    ~BarTenderApplication() override;

    static const com::CDispatchTable& Table();
    const com::CDispatchTable& GetDispatchTable() const override { return Table(); }

    CComPtr<IDispatch> GetFormats();
    // Closes the open formats (nothing is saved: a template is never
    // changed) and refuses further calls; saveOptions has no effect here.
    void Quit(long saveOptions);

private:
    std::shared_ptr<LabelSession> m_session;
};

}  // namespace office
