#pragma once

// CTimerTask: a task that a host timer ticks with its current time value.
// A task is ticked by one timer thread; it takes no lock.

#include <cstdint>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class BEDROCK_API CTimerTask {
public:
    CTimerTask() = default;
    CTimerTask(const CTimerTask&) = default;
    CTimerTask& operator=(const CTimerTask&) = default;
    virtual ~CTimerTask() = default;

    // Called by the host's timer with its current time value; does nothing
    // here.
    virtual void onTimer(int64_t now);

    void enable(bool on) { m_bEnable = on; }
    bool isEnable() const { return m_bEnable; }

private:
    bool m_bEnable = true;
};

}  // namespace ORLEX
