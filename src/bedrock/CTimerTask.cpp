#include "bedrock/CTimerTask.h"

namespace ORLEX {

void CTimerTask::onTimer(int64_t /*now*/) {}

}  // namespace ORLEX
