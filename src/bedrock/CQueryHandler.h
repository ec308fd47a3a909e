#pragma once

#include "bedrock/BedrockExport.h"

#include <Poco/Event.h>

namespace ORLEX {

// Row sink of one query of the database worker. beforeQuery runs on the
// submitting thread; onRecord, endQuery and notifyQueryFinish run on the
// worker thread. The handler must outlive its query (until the end signal).
class BEDROCK_API CQueryHandler {
public:
    CQueryHandler();
    virtual ~CQueryHandler();

    // Sets the event that wait() waits for.
    virtual void notifyQueryFinish();
    // Called when the query is submitted (also when it is then refused).
    virtual void beforeQuery();
    // One row; a non-zero answer stops the query.
    virtual int onRecord(int columns, char** values, char** names) = 0;
    // Called once at the end of the query (also when it failed or was cancelled).
    virtual void endQuery();

    // True when the query finished within that many seconds.
    bool wait(int seconds);

private:
    Poco::Event m_event;
};

}  // namespace ORLEX
