#pragma once

// Waiting on the UI thread without blocking the workers that send to it.
// The UI thread's waits that serve a worker's SendMessage (and its other
// calls onto the UI thread): its message loops, WaitForSingleObject and
// JoinPumping below. A plain Sleep or std::thread::join serves nothing.

#include <thread>

#include "platform/mfc/MfcExport.h"

namespace mfc {

// Joins t. On the UI thread the join keeps serving messages that t sends to
// windows meanwhile (a plain join would deadlock on such a send); on other
// threads it is a plain join. Nothing happens when t is not joinable.
MFC_API void JoinPumping(std::thread& t);

}  // namespace mfc
