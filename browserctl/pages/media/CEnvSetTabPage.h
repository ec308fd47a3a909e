#pragma once

// The base of the three tab pages of the sensor set dialog (page 78): a
// page-base page whose record is the set selected in the dialog's list
// (borrowed, 264 bytes), never read or written by the page itself. Its
// description's bindings point into that set; with no set it binds nothing.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"
#include "browserctl/pages/engine/PageDescription.h"
#include "browserctl/pages/media/EnvSensorSet.h"

namespace media {
// The record of every tab page: the selected set.
constexpr pages::RecordSpec kSensorSetRecords[] = {
    pages::EngineRecord("sensor set", kCmdSensorSets, kSensorSetBytes)};
}  // namespace media

class KQ410_API CEnvSetTabPage : public CDescribedCfgPage {
public:
    explicit CEnvSetTabPage(const pages::PageDescription& description);

    // The set the page shows and edits from now on (null: none). The
    // bindings of the previous set are dropped; BindFields binds the new one.
    void SetRecord(media::EnvSensorSet* set);
    media::EnvSensorSet* Record() const { return m_set; }

    void InitPage() override;
    // Nothing to read: the set comes from the dialog's list. 0.
    int LoadConfig() override { return 0; }
    // The description's bindings into the set; none without one. 1.
    int BindFields() override;

private:
    media::EnvSensorSet* m_set = nullptr;  // borrowed from the dialog's set buffer
};
